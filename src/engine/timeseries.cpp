#include "engine/timeseries.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
    return std::all_of(weight.begin(), weight.end(), [&](double w) { return w == weight.front(); });
}

double nominalInterval(const std::vector<double> &rowTimes)
{
    // A logger's steps are nearly all the same, so the table stays a handful of entries long.
    std::unordered_map<double, size_t> counts;
    double last = rowTimes.empty() ? 0 : rowTimes.front();
    for (size_t i = 1; i < rowTimes.size(); ++i) {
        const double step = rowTimes[i] - last;
        if (step < 0)
            continue;
        last = rowTimes[i];
        if (step > 0)
            ++counts[step];
    }
    double best = 0;
    size_t bestCount = 0;
    for (const auto &[step, count] : counts)
        if (count > bestCount || (count == bestCount && step < best)) {
            best = step;
            bestCount = count;
        }
    return best;
}

namespace {

// The accepted rows' distinct times, each with the mean of the series' readings at that time
// (NaN when every cell there is empty). Rows whose times only ever rise are these already.
struct DistinctTimes {
    std::vector<double> time, value;
    std::vector<size_t> row;
    std::vector<int> readings;
};

bool strictlyRising(const std::vector<double> &t)
{
    for (size_t i = 1; i < t.size(); ++i)
        if (!(t[i] > t[i - 1]))
            return false;
    return true;
}

// Walks the rows in order; a time below an earlier accepted time is refused (the row is named)
// or skipped and listed.
bool distinctTimes(const std::vector<double> &rowTimes, const std::vector<double> &values, BadTimeRule rule,
                   DistinctTimes &out, TimedSeries &series)
{
    out.time.reserve(rowTimes.size());
    out.value.reserve(rowTimes.size());
    out.row.reserve(rowTimes.size());
    out.readings.reserve(rowTimes.size());
    double sum = 0;
    for (size_t i = 0; i < rowTimes.size(); ++i) {
        const double t = rowTimes[i];
        if (!out.time.empty() && t < out.time.back()) {
            if (rule == BadTimeRule::Refuse) {
                series.backwardsRow = i + 1;
                return false;
            }
            series.skippedRows.push_back(i + 1);
            continue;
        }
        const double v = i < values.size() ? values[i] : std::nan("");
        if (out.time.empty() || t != out.time.back()) {
            out.time.push_back(t);
            out.value.push_back(v);
            out.row.push_back(i + 1);
            out.readings.push_back(std::isnan(v) ? 0 : 1);
            sum = std::isnan(v) ? 0 : v;
            continue;
        }
        if (std::isnan(v))
            continue;
        const int n = ++out.readings.back();
        sum = n == 1 ? v : sum + v;
        out.value.back() = n == 1 ? v : sum / n;
    }
    return true;
}

void addProbeGap(TimedSeries &s, TimeSpan gap)
{
    if (gap.end <= gap.start)
        return;
    if (!s.probeGaps.empty() && s.probeGaps.back().end == gap.start)
        s.probeGaps.back().end = gap.end;
    else
        s.probeGaps.push_back(gap);
    if (!s.breakAfter.empty())
        s.breakAfter.back() = 1;
}

} // namespace

TimedSeries timedSeries(const std::vector<double> &rowTimes, const std::vector<double> &values,
                        const TimedSeriesOptions &options)
{
    TimedSeries s;
    DistinctTimes d;
    const bool rising = strictlyRising(rowTimes);
    if (!rising && !distinctTimes(rowTimes, values, options.badTimes, d, s))
        return s;
    const std::vector<double> &times = rising ? rowTimes : d.time;
    const size_t n = times.size();
    auto valueAt = [&](size_t j) { return rising ? (j < values.size() ? values[j] : std::nan("")) : d.value[j]; };
    s.nominal = options.nominal > 0 ? options.nominal : nominalInterval(times);
    const TimePeriod &p = options.period;
    s.time.reserve(n);
    s.value.reserve(n);
    s.weight.reserve(n);
    s.row.reserve(n);
    s.breakAfter.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const double t = times[j];
        const bool hasNext = j + 1 < n;
        const double next = hasNext ? times[j + 1] : t + s.nominal;
        const bool outage = hasNext && next - t > 2 * s.nominal;
        // The time this row stands for: to the next row, one nominal interval before an outage
        // and at the end, never past the period.
        const double end = std::min(outage ? t + s.nominal : next, p.to);
        if (outage) {
            const TimeSpan gap{std::max(t + s.nominal, p.from), std::min(next, p.to)};
            if (gap.end > gap.start)
                s.outages.push_back(gap);
        }
        if (!p.contains(t))
            continue;
        const double v = valueAt(j);
        if (std::isnan(v)) {
            addProbeGap(s, {t, end});
            continue;
        }
        if (!rising && d.readings[j] > 1)
            s.merged.push_back({t, d.row[j], d.readings[j]});
        s.time.push_back(t);
        s.value.push_back(v);
        s.weight.push_back(end - t);
        s.row.push_back(rising ? j + 1 : d.row[j]);
        s.breakAfter.push_back(outage ? 1 : 0);
    }
    return s;
}

} // namespace vez
