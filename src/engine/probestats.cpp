/*
 * Reduces one probe's timed series to its summary figures: one pass for the count, extremes and
 * plain and weighted sums, a second pass over the deviations for the spread. The VEZ comes from
 * the series' mean term under the given terms and weighting, and the gap figures add outages and
 * probe gaps together.
 */
#include "engine/probestats.h"

#include <cmath>

namespace vez {

ProbeStats probeStats(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, bool timeWeighted)
{
    ProbeStats p;
    const size_t n = s.size();
    p.readings = n;
    // front() and back() need at least one reading, which is why the header asks for a series that
    // has readings.
    p.firstTime = s.time.front();
    p.lastTime = s.time.back();
    p.min = p.max = s.value.front();
    p.minTime = p.maxTime = p.firstTime;
    double sum = 0, weighted = 0;
    for (size_t i = 0; i < n; ++i) {
        const double x = s.value[i];
        if (x < p.min) {
            p.min = x;
            p.minTime = s.time[i];
        }
        if (x > p.max) {
            p.max = x;
            p.maxTime = s.time[i];
        }
        sum += x;
        weighted += x * s.weight[i];
    }
    p.mean = sum / double(n);
    const double total = s.totalWeight();
    // With no known weight (a total of 0), the time-weighted mean falls back to the plain mean.
    p.timeWeightedMean = total > 0 ? weighted / total : p.mean;
    // Two passes: the squares of the deviations, not of the readings, keep the digits.
    double squares = 0;
    for (double x : s.value)
        squares += (x - p.mean) * (x - p.mean);
    p.sd = n > 1 ? std::sqrt(squares / double(n - 1)) : std::nan("");
    // Plausibility::Skip lets a finished series always yield a VEZ instead of stopping on the
    // check.
    p.vez = vezFromMean(eOverRValue, seriesMeanTerm(s, terms, timeWeighted), Plausibility::Skip);
    p.gaps = s.outages.size() + s.probeGaps.size();
    for (const auto *list : {&s.outages, &s.probeGaps})
        for (const TimeSpan &g : *list)
            p.gapSeconds += g.length();
    p.timeWeighted = timeWeighted;
    p.knownSeconds = total;
    p.unknownSeconds = s.unknownSeconds;
    return p;
}

} // namespace vez
