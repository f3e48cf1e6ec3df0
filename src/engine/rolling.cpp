#include "engine/rolling.h"

#include "engine/formula.h"
#include "engine/timeweights.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vez {

namespace {

// Neumaier's compensated sum: what rounding drops from s is kept in c.
struct Sum {
    double s = 0, c = 0;
    void add(double x)
    {
        const double t = s + x;
        if (std::abs(s) >= std::abs(x))
            c += (s - t) + x;
        else
            c += (x - t) + s;
        s = t;
    }
    double value() const { return s + c; }
};

// Sums over a window that slides forward through a series. Each step adds the readings that
// enter and takes off those that leave, with compensated sums; the sums are computed afresh
// once every reading that was in the window at the last fresh start has left, so rounding
// never builds up over more than two windows' worth of steps. `terms` and `weights` per
// reading; the window's mean is weighted by the weights when `Weighted`, else it is the sum
// over the count. The weights' sum is the window's known time. A window lives in the loop that
// moves it: its sums stay in registers.
template <bool Weighted>
class SlidingWindow {
public:
    SlidingWindow(const double *time, const double *terms, const double *weights, double length)
        : m_time(time), m_terms(terms), m_weights(weights), m_length(length)
    {
    }
    // Moves the window to end at reading `last` (never backwards) and returns its mean term.
    double meanEndingAt(size_t last)
    {
        const double start = m_time[last] - m_length;
        for (; m_end <= last; ++m_end) {
            m_sum.add(term(m_end));
            m_weightSum.add(m_weights[m_end]);
        }
        for (; m_first < last && m_time[m_first] <= start; ++m_first) {
            m_sum.add(-term(m_first));
            m_weightSum.add(-m_weights[m_first]);
        }
        if (m_first >= m_freshEnd)
            restart();
        // Without weights the count is exact; it needs no sum.
        return m_sum.value() / (Weighted ? m_weightSum.value() : double(m_end - m_first));
    }
    double knownTime() const { return m_weightSum.value(); }

private:
    double term(size_t i) const
    {
        if constexpr (Weighted)
            return m_weights[i] * m_terms[i];
        else
            return m_terms[i];
    }
    void restart()
    {
        m_sum = {};
        m_weightSum = {};
        for (size_t i = m_first; i < m_end; ++i) {
            m_sum.add(term(i));
            m_weightSum.add(m_weights[i]);
        }
        m_freshEnd = m_end;
    }

    const double *m_time, *m_terms, *m_weights;
    double m_length;
    size_t m_first = 0, m_end = 0;  // readings m_first .. m_end-1 are in the window
    size_t m_freshEnd = 0;           // the window's end at the last fresh start
    Sum m_sum, m_weightSum;
};

// The windows of rollingVez, weighted or not.
template <bool Weighted>
RollingVez rollingWindows(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, double length,
                          bool keepWindows)
{
    RollingVez r;
    r.eOverRValue = eOverRValue;
    r.length = length;
    SlidingWindow<Weighted> window(s.time.data(), terms.data(), s.weight.data(), length);
    const double needed = kWindowCoverage * length;
    double bestCoverage = 0;
    bool counted = false;
    double bestMean = 0;
    const size_t n = s.size();
    const double *time = s.time.data();
    for (size_t i = 0; i < n; ++i) {
        if (i + 1 < n && time[i + 1] == time[i])
            continue;  // the window ends after every reading at this time
        const double mean = window.meanEndingAt(i);
        const double known = window.knownTime();
        const double coverage = std::min(1.0, known / length);
        if (known < needed) {
            bestCoverage = std::max(bestCoverage, coverage);
            continue;
        }
        if (!counted || mean > bestMean) {
            r.best = r.end.size();
            r.bestCoverage = coverage;
            r.bestEnd = time[i];
            bestMean = mean;
        }
        counted = true;
        if (keepWindows) {
            r.end.push_back(time[i]);
            r.meanTerm.push_back(mean);
        }
    }
    if (!counted) {
        r.shortSpan = true;
        r.bestCoverage = bestCoverage;
        return r;
    }
    r.bestCelsius = vezFromMean(eOverRValue, bestMean, Plausibility::Skip).celsius;
    r.bestAfter = r.bestEnd - length;
    return r;
}

} // namespace

double RollingVez::celsius(size_t k) const
{
    return vezFromMean(eOverRValue, meanTerm[k], Plausibility::Skip).celsius;
}

RollingVez rollingVez(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, double length,
                      bool timeWeighted, bool keepWindows)
{
    if (s.empty() || !(length > 0)) {
        RollingVez r;
        r.eOverRValue = eOverRValue;
        r.length = length;
        return r;
    }
    return timeWeighted ? rollingWindows<true>(s, terms, eOverRValue, length, keepWindows)
                        : rollingWindows<false>(s, terms, eOverRValue, length, keepWindows);
}

namespace {

int localDay(double local) { return static_cast<int>(std::floor(local / 86400)); }

int calendarKey(int day, CalendarUnit unit)
{
    if (unit == CalendarUnit::Day)
        return day;
    const date::year_month_day ymd{date::sys_days{date::days{day}}};
    return int(ymd.year()) * 12 + int(unsigned(ymd.month()));
}

std::string calendarLabel(int day, CalendarUnit unit)
{
    const date::year_month_day ymd{date::sys_days{date::days{day}}};
    char text[16];
    const int y = int(ymd.year()), m = int(unsigned(ymd.month())), d = int(unsigned(ymd.day()));
    if (unit == CalendarUnit::Month)
        std::snprintf(text, sizeof text, "%04d-%02d", y, m);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", y, m, d);
    return text;
}

} // namespace

std::vector<CalendarVez> calendarVez(const TimedSeries &s, double eOverRValue, bool timeWeighted, CalendarUnit unit,
                                     const UtcOffset &offset)
{
    std::vector<CalendarVez> out;
    const std::vector<double> terms = seriesTerms(s, eOverRValue);
    size_t first = 0;
    int firstDay = 0, key = 0;
    for (size_t i = 0; i <= s.size(); ++i) {
        int day = 0, k = 0;
        if (i < s.size()) {
            day = localDay(s.time[i] + (offset ? offset(s.time[i]) : 0.0));
            k = calendarKey(day, unit);
            if (i > first && k == key)
                continue;
        }
        if (i > first) {
            const double mean = stepMeanTerm(s, terms, first, i, timeWeighted);
            out.push_back({calendarLabel(firstDay, unit), i - first,
                           vezFromMean(eOverRValue, mean, Plausibility::Skip).celsius});
        }
        first = i;
        firstDay = day;
        key = k;
    }
    return out;
}

} // namespace vez
