#pragma once
// Trailing VEZ windows: at each reading time t, the readings with time in (t - L, t].
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace vez {

// A window counts when its known time covers at least this share of its length.
constexpr double kWindowCoverage = 0.9;

struct RollingVez {
    double eOverRValue = 0;
    double length = 0;
    std::vector<double> end;       // each counted window's end time t; it covers (t - L, t]
    std::vector<double> meanTerm;  // its mean term; the VEZ rises with it
    bool shortSpan = false;        // no window covers 90 %: no highest rolling VEZ
    size_t best = 0;               // the highest (the earliest of equals), when the windows are kept
    double bestCelsius = std::numeric_limits<double>::quiet_NaN();
    double bestAfter = 0, bestEnd = 0;  // the highest window (bestAfter, bestEnd]
    double bestCoverage = 0;  // its known time over its length; with shortSpan, the best any window reached
    bool empty() const { return end.empty(); }
    double celsius(size_t k) const;  // window k's VEZ, unrounded
};

// The windows (t - L, t] ending at each reading time t (after all the readings at t), weighted
// as the series' rule weighs them when `timeWeighted`; a window counts when its known time is at
// least 90 % of L. Without `keepWindows` only the highest is kept (`end` and `meanTerm` stay
// empty): a year of minute readings then needs no array per window.
RollingVez rollingVez(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, double length,
                      bool timeWeighted, bool keepWindows = true);
inline RollingVez rollingVez(const TimedSeries &s, double eOverRValue, double length, bool timeWeighted)
{
    return rollingVez(s, seriesTerms(s, eOverRValue), eOverRValue, length, timeWeighted);
}

enum class CalendarUnit { Day, Month };

struct CalendarVez {
    std::string label;  // "2026-01-31" or "2026-01", in local time
    size_t readings = 0;
    double celsius = 0;
};

// Seconds to add to a UTC time to get the local wall-clock time there.
using UtcOffset = std::function<double(double utc)>;

// The VEZ of each calendar day or month that holds readings.
std::vector<CalendarVez> calendarVez(const TimedSeries &s, double eOverRValue, bool timeWeighted, CalendarUnit unit,
                                     const UtcOffset &offset = {});

} // namespace vez
