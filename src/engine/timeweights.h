#pragma once
// The VEZ of readings with times: each Arrhenius term weighted by the time its reading stands
// for under the series' time rule (see TimedSeries), or unweighted.
#include "engine/formula.h"
#include "engine/timeseries.h"

#include <cstddef>
#include <vector>

namespace vez {

// The mean term of readings first..last-1 of a series. Unweighted, or weighted when all weights
// are equal, it is the plain (sum of w) / N in reading order, so such a result is the very
// number the untimed formula gives. Readings at one time share its weight, so their terms are
// averaged, never their temperatures. Where the readings stand for no time at all (a lone
// reading under the trapezoid rule), the plain mean holds.
double stepMeanTerm(const TimedSeries &s, const std::vector<double> &terms, size_t first, size_t last,
                    bool timeWeighted);

// The Arrhenius terms of the series' readings for one energy.
std::vector<double> seriesTerms(const TimedSeries &s, double eOverRValue);

// The mean term of the whole series, unweighted when `timeWeighted` is false.
double seriesMeanTerm(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted);
// The same for one energy, each term worked out as it is summed (no array of them).
double seriesMeanTerm(const TimedSeries &s, double eOverRValue, bool timeWeighted);

VezResult timedVez(const TimedSeries &s, double eOverRValue, bool timeWeighted,
                   Plausibility check = Plausibility::Unrounded);

} // namespace vez
