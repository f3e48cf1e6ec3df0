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
// (NaN when every cell there is empty).
struct DistinctTimes {
    std::vector<double> time, value;
    std::vector<size_t> row;
    std::vector<int> readings;
};

// Walks the rows in order; a time below an earlier accepted time is refused (the row is named)
// or skipped and listed.
bool distinctTimes(const std::vector<double> &rowTimes, const std::vector<double> &values, BadTimeRule rule,
                   DistinctTimes &out, TimedSeries &series)
{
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
    if (!distinctTimes(rowTimes, values, options.badTimes, d, s))
        return s;
    s.nominal = options.nominal > 0 ? options.nominal : nominalInterval(d.time);
    const TimePeriod &p = options.period;
    const size_t n = d.time.size();
    s.time.reserve(n);
    s.value.reserve(n);
    s.weight.reserve(n);
    s.row.reserve(n);
    s.breakAfter.reserve(n);
    for (size_t j = 0; j < n; ++j) {
        const double t = d.time[j];
        const bool hasNext = j + 1 < n;
        const double next = hasNext ? d.time[j + 1] : t + s.nominal;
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
        if (std::isnan(d.value[j])) {
            addProbeGap(s, {t, end});
            continue;
        }
        if (d.readings[j] > 1)
            s.merged.push_back({t, d.row[j], d.readings[j]});
        s.time.push_back(t);
        s.value.push_back(d.value[j]);
        s.weight.push_back(end - t);
        s.row.push_back(d.row[j]);
        s.breakAfter.push_back(outage ? 1 : 0);
    }
    return s;
}

} // namespace vez
