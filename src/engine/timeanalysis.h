#pragma once
// The time analysis of one probe: its timed series, statistics, rolling VEZ, and, when asked,
// its limits and excursions and their evaluation by a storage class.
#include "engine/excursions.h"
#include "engine/probestats.h"
#include "engine/rolling.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <optional>
#include <span>
#include <vector>

namespace vez {

struct TimeAnalysisOptions {
    double eOverR = 0;
    bool timeWeighted = false;  // the VEZ weighted by time (durations always are)
    TimeRule rule = TimeRule::Steps;
    TimedSeriesOptions series;  // its rule is `rule`; without a nominal interval it is taken from the row times
    double rollingSeconds = 30 * 86400.0;
    std::optional<Limits> limits;
    std::optional<StorageClass> storageClass;
    bool keepWindows = true;  // every rolling window, for drawing; else only the highest
};

struct ProbeAnalysis {
    TimedSeries series;
    ProbeStats stats;  // only when the series has readings
    RollingVez rolling;
    std::optional<LimitAnalysis> limits;
    std::vector<ExcursionVerdict> verdicts;
    bool hasReadings() const { return !series.empty(); }
};

// `values` by row (NaN: empty cell), row i of the vectors being grid row i + 1. A refused series
// (a time going backwards) comes back with nothing but its series.
ProbeAnalysis analyseProbe(const std::vector<double> &rowTimes, std::span<const double> values,
                           const TimeAnalysisOptions &options);
// The series options of `options`: its series' with its rule.
TimedSeriesOptions seriesOptions(const TimeAnalysisOptions &options);
// The analysis of a series made with seriesOptions(options), so the cells it came from can go first;
// its terms are worked out in `terms` (memory used again from one series to the next).
ProbeAnalysis analyseSeries(TimedSeries series, const TimeAnalysisOptions &options);
ProbeAnalysis analyseSeries(TimedSeries series, const TimeAnalysisOptions &options, std::vector<double> &terms);

} // namespace vez
