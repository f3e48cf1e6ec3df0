/*
 * Turns row times and per-row readings into a timed series. acceptRows chooses the rows that take
 * part and refuses or skips rows whose time is NaN or falls. nominalInterval finds the usual step,
 * and the outage threshold follows from it. seriesOf then walks groups of rows sharing one time,
 * weighting each reading by the time it stands for and noting outages and rows without readings as
 * unknown time. Under the trapezoid rule, trapezoidWeights then replaces those weights.
 */
#include "engine/timeseries.h"

#include "engine/columnreadings.h"

#include <algorithm>
#include <cmath>

namespace vez {

double TimedSeries::totalWeight() const
{
    double s = 0;
    for (double w : weight)
        s += w;
    return s;
}

bool TimedSeries::equalWeights() const
{
    // An empty series counts as equal weights, because all_of over no elements never calls front.
    return std::all_of(weight.begin(), weight.end(), [&](double w) { return w == weight.front(); });
}

// Under the trapezoid rule a reading's cover starts halfway back to the previous distinct time.
// With times 0, 60, 60, coverStart(2) walks p back to 1 and returns 60 - 30 = 30. It starts at the
// reading's own time when there is no earlier time or that step is broken.
double TimedSeries::coverStart(size_t i) const
{
    if (rule == TimeRule::Steps)
        return time[i];
    size_t p = i;
    while (p > 0 && time[p - 1] == time[i])
        --p;
    if (p == 0 || breakAfter[p - 1])
        return time[i];
    return time[i] - (time[i] - time[p - 1]) / 2;
}

void StepTally::add(double step)
{
    // A repeated step lengthens the current run. Checking this first is fine, since a run only
    // ever holds a positive step.
    if (m_run > 0 && step == m_runStep) {
        ++m_run;
        return;
    }
    // Zero, negative and NaN steps, such as rows sharing a time, are ignored without ending the
    // current run.
    if (!(step > 0))
        return;
    // A finished run is tallied under its step rounded to whole seconds.
    if (m_run > 0)
        m_counts[std::llround(m_runStep)] += m_run;
    m_runStep = step;
    m_run = 1;
}

double StepTally::nominal() const
{
    // The open run is counted on a copy, so nominal stays const and later adds continue the same
    // run.
    std::map<long long, size_t> counts = m_counts;
    if (m_run > 0)
        counts[std::llround(m_runStep)] += m_run;
    long long best = 0;
    double bestTime = 0;
    for (const auto &[step, count] : counts) {
        const double total = double(step) * double(count);
        // The step covering the most time wins, and it needs at least three occurrences. With 60 s
        // ten times (600) against 300 s three times (900), the result is 300. A tie keeps the
        // smaller step because the comparison is strict. The result is 0 when no step qualifies.
        if (count >= 3 && step > 0 && total > bestTime) {  // the map runs from the smaller step
            best = step;
            bestTime = total;
        }
    }
    return double(best);
}

double nominalInterval(const std::vector<double> &rowTimes)
{
    StepTally tally;
    double last = std::nan("");
    for (const double t : rowTimes) {
        // NaN and backward times are passed over without moving `last`, so the next step is
        // measured from the last time kept.
        if (std::isnan(t) || t < last)
            continue;
        if (!std::isnan(last))
            tally.add(t - last);
        last = t;
    }
    return tally.nominal();
}

std::string durationText(double seconds)
{
    const long long s = std::llround(seconds);
    // Seconds that are not whole are printed by to_string with its fixed decimals.
    if (double(s) != seconds)
        return std::to_string(seconds) + " s";
    // Days are used only from two days up, so 86400 prints "24 h" and 172800 prints "2 days". Zero
    // prints "0 s".
    if (s >= 2 * 86400 && s % 86400 == 0)
        return std::to_string(s / 86400) + " days";
    if (s % 3600 == 0 && s > 0)
        return std::to_string(s / 3600) + " h";
    if (s % 60 == 0 && s > 0)
        return std::to_string(s / 60) + " min";
    return std::to_string(s) + " s";
}

std::string stepsText(double nominal, double maxGap)
{
    std::string text = nominal > 0 ? durationText(nominal) + " steps" : "irregular steps";
    const double threshold = outageThreshold(nominal, maxGap);
    if (threshold > 0)
        text += ", outage above " + durationText(threshold);
    return text;
}

namespace {

// The rows that take part, in order: every row when the times never fall and none is NaN, else
// the listed ones. A time below an earlier accepted time is refused (the row is named) or
// skipped and listed.
struct AcceptedRows {
    bool all = true;
    std::vector<size_t> list;
    // `rows` is passed in because the list stays empty when every row takes part.
    size_t size(size_t rows) const { return all ? rows : list.size(); }
    size_t at(size_t k) const { return all ? k : list[k]; }
};

bool acceptRows(const std::vector<double> &rowTimes, BadTimeRule rule, AcceptedRows &out, TimedSeries &series)
{
    // The first pass only checks for the common case, so no list is built when every time is
    // present and none falls.
    bool plain = true;
    for (size_t i = 0; i < rowTimes.size() && plain; ++i)
        plain = !std::isnan(rowTimes[i]) && (i == 0 || rowTimes[i] >= rowTimes[i - 1]);
    if (plain)
        return true;
    out.all = false;
    out.list.reserve(rowTimes.size());
    // Starting from minus infinity, the first non-NaN row is always accepted. Reported rows are
    // grid rows, i + 1.
    double last = -std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < rowTimes.size(); ++i) {
        const double t = rowTimes[i];
        if (std::isnan(t)) {
            series.skippedRows.push_back(i + 1);
            continue;
        }
        if (t < last) {
            if (rule == BadTimeRule::Refuse) {
                series.backwardsRow = i + 1;
                // On refusal the series keeps whatever skipped rows were noted so far, and the
                // caller stops there.
                return false;
            }
            series.skippedRows.push_back(i + 1);
            continue;
        }
        out.list.push_back(i);
        last = t;
    }
    return true;
}

void addProbeGap(TimedSeries &s, TimeSpan gap)
{
    // The last kept reading is marked as broken even when the gap is empty, so trapezoid weights
    // never span a group without readings.
    if (!s.breakAfter.empty())
        s.breakAfter.back() = 1;
    if (gap.end <= gap.start)
        return;
    // A gap starting where the previous one ended lengthens it instead of adding another.
    if (!s.probeGaps.empty() && s.probeGaps.back().end == gap.start)
        s.probeGaps.back().end = gap.end;
    else
        s.probeGaps.push_back(gap);
}

// Trapezoid weights: each time of the series takes half of each step beside it that no outage
// or probe gap breaks, shared by its readings. The broken steps are the unknown time, with the
// empty cells before the first reading and after the last.
void trapezoidWeights(TimedSeries &s)
{
    const size_t n = s.size();
    double unknown = 0;
    for (size_t a = 0, previous = 0; a < n;) {
        size_t b = a + 1;
        while (b < n && s.time[b] == s.time[a])
            ++b;
        double w = 0;
        // `previous` is the first index of the earlier time group. With times 0, 60, 120 and no
        // breaks, the weights come out as 30, 60 and 30.
        if (a > 0 && !s.breakAfter[a - 1])
            w += (s.time[a] - s.time[previous]) / 2;
        else if (a > 0)
            unknown += s.time[a] - s.time[previous];
        if (b < n && !s.breakAfter[b - 1])
            w += (s.time[b] - s.time[a]) / 2;
        for (size_t i = a; i < b; ++i)
            s.weight[i] = w / double(b - a);
        previous = a;
        a = b;
    }
    // Gaps inside the readings' span are not added here, because the broken step around them was
    // already counted above.
    for (const auto *list : {&s.outages, &s.probeGaps})
        for (const TimeSpan &g : *list)
            if (n == 0 || g.end <= s.time.front() || g.start >= s.time.back())
                unknown += g.length();
    s.unknownSeconds = unknown;
}

// The time a reading before an outage, or the last one, stands for under the step rule: the
// nominal interval, or in a record of irregular steps their median length.
double standInStep(const std::vector<double> &rowTimes, const AcceptedRows &rows, double nominal, double threshold)
{
    if (nominal > 0)
        return nominal;
    std::vector<double> steps;
    const size_t n = rows.size(rowTimes.size());
    for (size_t k = 1; k < n; ++k) {
        const double step = rowTimes[rows.at(k)] - rowTimes[rows.at(k - 1)];
        if (step > 0 && (threshold <= 0 || step <= threshold))
            steps.push_back(step);
    }
    if (steps.empty())
        return 0;
    // The middle is taken by nth_element, which for an even count gives the upper one. With steps
    // 60, 60, 120, 600 and a threshold of 300, 600 is dropped and the result is 60.
    const auto middle = steps.begin() + std::ptrdiff_t(steps.size() / 2);
    std::nth_element(steps.begin(), middle, steps.end());
    return *middle;
}

// An array of an earlier series, emptied, its memory kept.
template <class T>
void reuse(std::vector<T> &array, std::vector<T> &earlier)
{
    array = std::move(earlier);
    array.clear();
}

// The series of the readings `byRow(r)` gives for row index r (grid row r + 1; NaN: none).
template <class ByRow>
TimedSeries seriesOf(const std::vector<double> &rowTimes, ByRow byRow, const TimedSeriesOptions &options,
                     TimedSeries room = {})
{
    // The room's arrays are moved in and cleared, so their memory serves this series.
    TimedSeries s;
    reuse(s.time, room.time);
    reuse(s.value, room.value);
    reuse(s.weight, room.weight);
    reuse(s.row, room.row);
    reuse(s.breakAfter, room.breakAfter);
    s.rule = options.rule;
    AcceptedRows rows;
    if (!acceptRows(rowTimes, options.badTimes, rows, s))
        return s;
    const size_t n = rows.size(rowTimes.size());
    auto timeAt = [&](size_t k) { return rowTimes[rows.at(k)]; };
    auto valueAt = [&](size_t k) { return byRow(rows.at(k)); };
    // An explicit nominal wins. Otherwise every row's times are used, or, when some rows were left
    // out, a copy of the accepted times only.
    if (options.nominal) {
        s.nominal = *options.nominal;
    } else if (rows.all) {
        s.nominal = nominalInterval(rowTimes);
    } else {
        std::vector<double> kept(n);
        for (size_t k = 0; k < n; ++k)
            kept[k] = timeAt(k);
        s.nominal = nominalInterval(kept);
    }
    s.outageAbove = outageThreshold(s.nominal, options.maxGap);
    const double standIn = standInStep(rowTimes, rows, s.nominal, s.outageAbove);
    const TimePeriod &p = options.period;
    // Times are kept unless only weights were asked for, but the trapezoid rule always needs them.
    const bool times = !options.weightsOnly || s.rule == TimeRule::Trapezoid;
    const bool rowsKept = !options.weightsOnly && options.keepRows;
    s.value.reserve(n);
    s.weight.reserve(n);
    if (times) {
        s.time.reserve(n);
        s.breakAfter.reserve(n);
    }
    if (rowsKept)
        s.row.reserve(n);
    for (size_t a = 0; a < n;) {
        const double t = timeAt(a);
        size_t b = a + 1;
        while (b < n && timeAt(b) == t)
            ++b;
        const bool hasNext = b < n;
        const double next = hasNext ? timeAt(b) : t + standIn;
        const bool outage = hasNext && s.outageAbove > 0 && next - t > s.outageAbove;
        // The time this row's time stands for: to the next row, one nominal interval before an
        // outage and at the end, never past the period.
        const double end = std::min(outage ? std::min(t + standIn, next) : next, p.to);
        if (outage) {
            // The outage is clipped to the period, and one ending before it starts is dropped.
            const TimeSpan gap{std::max(std::min(t + standIn, next), p.from), std::min(next, p.to)};
            if (gap.end > gap.start)
                s.outages.push_back(gap);
        }
        const size_t first = a;
        a = b;
        // Outages are recorded even for times outside the period; `a` has already moved on before
        // the skip.
        if (!p.contains(t))
            continue;
        int count = 0;
        for (size_t k = first; k < b; ++k)
            count += !std::isnan(valueAt(k));
        // A group with no readings becomes a probe gap from t to end.
        if (count == 0) {
            addProbeGap(s, {t, end});
            continue;
        }
        if (count > 1)
            s.shared.push_back({t, rows.at(first) + 1, count});
        for (size_t k = first; k < b; ++k) {
            const double v = valueAt(k);
            if (std::isnan(v))
                continue;
            s.value.push_back(v);
            // Readings sharing a time split that time's span equally.
            s.weight.push_back((end - t) / count);
            if (times) {
                s.time.push_back(t);
                s.breakAfter.push_back(0);
            }
            if (rowsKept)
                s.row.push_back(uint32_t(rows.at(k) + 1));
        }
        if (times)
            s.breakAfter.back() = outage ? 1 : 0;
    }
    if (s.rule == TimeRule::Trapezoid) {
        trapezoidWeights(s);
    } else {
        // Under the step rule, every outage and probe gap counts fully as unknown time.
        for (const auto *list : {&s.outages, &s.probeGaps})
            for (const TimeSpan &g : *list)
                s.unknownSeconds += g.length();
    }
    return s;
}

} // namespace

TimedSeries timedSeries(const std::vector<double> &rowTimes, std::span<const double> values,
                        const TimedSeriesOptions &options)
{
    // Rows past the end of `values` read as NaN, which means no reading.
    return seriesOf(rowTimes, [&](size_t r) { return r < values.size() ? values[r] : std::nan(""); }, options);
}

TimedSeries timedSeries(const std::vector<double> &rowTimes, const ColumnReadings &column,
                        const TimedSeriesOptions &options, TimedSeries room)
{
    // Row index r is grid row r + 1 of the column, and rows beyond the column read as NaN.
    return seriesOf(rowTimes, [&](size_t r) { return r + 1 < column.size() ? column.value(r + 1) : std::nan(""); },
                    options, std::move(room));
}

} // namespace vez
