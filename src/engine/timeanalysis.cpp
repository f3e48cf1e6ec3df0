#include "engine/timeanalysis.h"

namespace vez {

ProbeAnalysis analyseProbe(const std::vector<double> &rowTimes, const std::vector<double> &values,
                           const TimeAnalysisOptions &options)
{
    ProbeAnalysis a;
    TimedSeriesOptions series = options.series;
    series.rule = options.rule;
    a.series = timedSeries(rowTimes, values, series);
    if (a.series.empty())
        return a;
    const std::vector<double> terms = seriesTerms(a.series, options.eOverR);
    a.stats = probeStats(a.series, terms, options.eOverR, options.timeWeighted);
    a.rolling = rollingVez(a.series, terms, options.eOverR, options.rollingSeconds, options.timeWeighted);
    if (options.limits)
        a.limits = analyseLimits(a.series, *options.limits);
    if (options.storageClass)
        a.verdicts = evaluateClass(a.series, options.timeWeighted, *options.storageClass);
    return a;
}

} // namespace vez
