#pragma once
// The VEZ of readings with times: each Arrhenius term weighted by the time its reading stands
// for, or the trapezoidal rule over the reading times for unequally spaced data.
#include "engine/formula.h"
#include "engine/timeseries.h"

#include <cstddef>
#include <vector>

namespace vez {

enum class TimeRule {
    Steps,      // each reading to the next: (sum of t x w) / (sum of t)
    Trapezoid,  // sum of (t[i+1] - t[i]) (w[i] + w[i+1]) / (2 (t[n] - t[1]))
};

// The mean term of readings first..last-1 of a series. Unweighted, or weighted when all weights
// are equal, it is the plain (sum of w) / N in reading order, so such a result is the very
// number the untimed formula gives.
double stepMeanTerm(const TimedSeries &s, const std::vector<double> &terms, size_t first, size_t last,
                    bool timeWeighted);
double trapezoidMeanTerm(const TimedSeries &s, const std::vector<double> &terms);

// The Arrhenius terms of the series' readings for one energy.
std::vector<double> seriesTerms(const TimedSeries &s, double eOverRValue);

// The mean term of the whole series under a rule, unweighted when `timeWeighted` is false.
double seriesMeanTerm(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted, TimeRule rule);

VezResult timedVez(const TimedSeries &s, double eOverRValue, bool timeWeighted, TimeRule rule,
                   Plausibility check = Plausibility::Unrounded);

} // namespace vez
