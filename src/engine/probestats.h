#pragma once
// What a probe's series holds: count, span, extremes, means, spread, VEZ and gaps.
#include "engine/formula.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <cstddef>
#include <vector>

namespace vez {

struct ProbeStats {
    size_t readings = 0;
    double firstTime = 0, lastTime = 0;
    double min = 0, minTime = 0, max = 0, maxTime = 0;  // times of the first occurrence
    double mean = 0, timeWeightedMean = 0;
    double sd = 0;  // sample standard deviation (n - 1); NaN for one reading
    VezResult vez;  // unrounded and rounded, no plausibility stop
    bool timeWeighted = false;  // the VEZ weighted by time, or each reading equally
    size_t gaps = 0;  // outages and probe gaps
    double gapSeconds = 0;
    double knownSeconds = 0, unknownSeconds = 0;  // as the series' rule counts them
};

// Statistics of a series that has readings.
// Every reading counts as itself in the count, extremes and means, readings at one time each
// with its share of the time.
ProbeStats probeStats(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, bool timeWeighted);
inline ProbeStats probeStats(const TimedSeries &s, double eOverRValue, bool timeWeighted)
{
    return probeStats(s, seriesTerms(s, eOverRValue), eOverRValue, timeWeighted);
}

} // namespace vez
