#include "engine/timeanalysis.h"

namespace vez {

ProbeAnalysis analyseProbe(const std::vector<double> &rowTimes, const std::vector<double> &values,
                           const TimeAnalysisOptions &options)
{
    ProbeAnalysis a;
    a.series = timedSeries(rowTimes, values, options.series);
    if (a.series.empty())
        return a;
    const std::vector<double> terms = seriesTerms(a.series, options.eOverR);
    a.stats = probeStats(a.series, terms, options.eOverR, options.timeWeighted, options.rule);
    a.rolling = rollingVez(a.series, terms, options.eOverR, options.rollingSeconds, options.timeWeighted);
    if (options.limits)
        a.limits = analyseLimits(a.series, *options.limits);
    if (options.storageClass)
        a.verdicts = evaluateClass(a.series, terms, options.eOverR, options.timeWeighted, *options.storageClass);
    return a;
}

} // namespace vez
