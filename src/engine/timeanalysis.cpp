/*
 * Builds one probe's analysis. analyseProbe makes the timed series from row times and values,
 * using the options' series settings with the options' rule put in their place, and hands it to
 * analyseSeries. analyseSeries works out the Arrhenius terms once into a buffer the caller can
 * reuse, and both the statistics and the rolling VEZ read them. Limits and class verdicts are
 * added only when the options carry them.
 */
#include "engine/timeanalysis.h"

#include <utility>

namespace vez {

TimedSeriesOptions seriesOptions(const TimeAnalysisOptions &options)
{
    TimedSeriesOptions series = options.series;
    series.rule = options.rule;
    return series;
}

ProbeAnalysis analyseSeries(TimedSeries series, const TimeAnalysisOptions &options)
{
    std::vector<double> terms;
    return analyseSeries(std::move(series), options, terms);
}

ProbeAnalysis analyseSeries(TimedSeries series, const TimeAnalysisOptions &options, std::vector<double> &terms)
{
    ProbeAnalysis a;
    a.series = std::move(series);
    // An empty series comes back with nothing but its series, which is also how a refused series
    // returns.
    if (a.series.empty())
        return a;
    // Terms must be filled before probeStats and rollingVez, since both read them for the same
    // readings.
    seriesTerms(a.series, options.eOverR, terms);
    a.stats = probeStats(a.series, terms, options.eOverR, options.timeWeighted);
    a.rolling = rollingVez(a.series, terms, options.eOverR, options.rollingSeconds, options.timeWeighted,
                           options.keepWindows);
    if (options.limits)
        a.limits = analyseLimits(a.series, *options.limits);
    if (options.storageClass)
        a.verdicts = evaluateClass(a.series, options.timeWeighted, *options.storageClass);
    return a;
}

ProbeAnalysis analyseProbe(const std::vector<double> &rowTimes, std::span<const double> values,
                           const TimeAnalysisOptions &options)
{
    return analyseSeries(timedSeries(rowTimes, values, seriesOptions(options)), options);
}

} // namespace vez
