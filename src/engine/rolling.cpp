#include "engine/rolling.h"

#include "engine/formula.h"
#include "engine/timeweights.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vez {

void SlidingWindow::Sum::add(double x)
{
    // Neumaier's compensated sum: what rounding drops from s is kept in c.
    const double t = s + x;
    if (std::abs(s) >= std::abs(x))
        c += (s - t) + x;
    else
        c += (x - t) + s;
    s = t;
}

SlidingWindow::SlidingWindow(const std::vector<double> &time, const std::vector<double> &terms,
                             const std::vector<double> &weights, bool weighted, double length)
    : m_time(time), m_terms(terms), m_weights(weights), m_weighted(weighted), m_length(length)
{
}

double SlidingWindow::mean() const
{
    // Without weights the count is exact; it needs no sum.
    return m_sum.value() / (m_weighted ? m_weightSum.value() : double(m_end - m_first));
}

void SlidingWindow::restart()
{
    m_sum = {};
    m_weightSum = {};
    for (size_t i = m_first; i < m_end; ++i) {
        m_sum.add(term(i));
        m_weightSum.add(m_weights[i]);
    }
    m_freshEnd = m_end;
}

double SlidingWindow::meanEndingAt(size_t last)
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
    return mean();
}

double RollingVez::celsius(size_t k) const
{
    return vezFromMean(eOverRValue, meanTerm[k], Plausibility::Skip).celsius;
}

RollingVez rollingVez(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue, double length,
                      bool timeWeighted, bool keepWindows)
{
    RollingVez r;
    r.eOverRValue = eOverRValue;
    r.length = length;
    if (s.empty() || !(length > 0))
        return r;
    SlidingWindow window(s.time, terms, s.weight, timeWeighted, length);
    const double needed = kWindowCoverage * length;
    double bestCoverage = 0;
    bool counted = false;
    double bestMean = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (i + 1 < s.size() && s.time[i + 1] == s.time[i])
            continue;  // the window ends after every reading at this time
        const double mean = window.meanEndingAt(i);
        const double coverage = std::min(1.0, window.knownTime() / length);
        if (window.knownTime() < needed) {
            bestCoverage = std::max(bestCoverage, coverage);
            continue;
        }
        if (!counted || mean > bestMean) {
            r.best = r.end.size();
            r.bestCoverage = coverage;
            r.bestEnd = s.time[i];
            bestMean = mean;
        }
        counted = true;
        if (keepWindows) {
            r.end.push_back(s.time[i]);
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
