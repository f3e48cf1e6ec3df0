#include "engine/excursions.h"

#include "engine/formula.h"
#include "engine/rolling.h"
#include "engine/timeweights.h"

#include <algorithm>
#include <cmath>

namespace vez {

namespace {

std::optional<Side> sideOf(double x, const Limits &limits)
{
    if (x < limits.low)
        return Side::Below;
    if (x > limits.high)
        return Side::Above;
    return std::nullopt;
}

void summarise(LimitAnalysis &a)
{
    for (size_t i = 0; i < a.excursions.size(); ++i) {
        const Excursion &e = a.excursions[i];
        SideSummary &side = e.side == Side::Below ? a.below : a.above;
        side.seconds += e.seconds;
        ++side.count;
        if (!side.longest || e.seconds > a.excursions[*side.longest].seconds)
            side.longest = i;
        if (!side.worst || e.degreeHours > a.excursions[*side.worst].degreeHours)
            side.worst = i;
    }
    for (SideSummary *side : {&a.below, &a.above})
        side->share = a.totalSeconds > 0 ? side->seconds / a.totalSeconds : 0;
}

} // namespace

LimitAnalysis analyseLimits(const TimedSeries &s, const Limits &limits)
{
    LimitAnalysis a;
    a.totalSeconds = s.totalWeight();
    bool open = false;
    for (size_t i = 0; i < s.size(); ++i) {
        const std::optional<Side> side = sideOf(s.value[i], limits);
        if (!side) {
            open = false;
            continue;
        }
        const bool joins = open && a.excursions.back().side == *side && !s.breakAfter[i - 1];
        if (!joins) {
            a.excursions.push_back({});
            Excursion &e = a.excursions.back();
            e.side = *side;
            e.first = i;
            e.start = s.time[i];
            e.peak = s.value[i];
        }
        Excursion &e = a.excursions.back();
        const double limit = *side == Side::Below ? limits.low : limits.high;
        e.last = i;
        e.end = s.time[i] + s.weight[i];
        e.seconds += s.weight[i];
        e.peak = *side == Side::Below ? std::min(e.peak, s.value[i]) : std::max(e.peak, s.value[i]);
        e.degreeHours += std::abs(s.value[i] - limit) * s.weight[i] / 3600;
        open = true;
    }
    summarise(a);
    return a;
}

StorageClass controlledRoomTemperature()
{
    return {"CRT", {20, 25}, Limits{15, 30}, 40.0, 24 * 3600.0, 30 * 86400.0, 25};
}

StorageClass controlledColdTemperature() { return {"CCT", {2, 8}, std::nullopt, std::nullopt, 0, 24 * 3600.0, 8}; }

namespace {

// The mean term of the window (t - L, t] ending at every reading, and the highest of any run of
// them: a maximum per block of readings answers a run by its whole blocks and the two ends.
class WindowMeans {
public:
    WindowMeans(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted, double length)
    {
        SlidingWindow window(s.time, terms, timeWeighted ? &s.weight : nullptr, length);
        m_mean.resize(s.size());
        for (size_t i = 0; i < s.size(); ++i)
            m_mean[i] = window.meanEndingAt(i);
        for (size_t b = 0; b < s.size(); b += kBlock)
            m_blockBest.push_back(scan(b, std::min(b + kBlock, s.size())));
    }
    // The earliest of the highest windows ending at readings first .. last-1 (first < last).
    size_t best(size_t first, size_t last) const
    {
        if (last - first <= 2 * kBlock)
            return scan(first, last);
        const size_t firstBlock = (first + kBlock - 1) / kBlock, lastBlock = last / kBlock;
        size_t b = scan(first, firstBlock * kBlock);
        for (size_t k = firstBlock; k < lastBlock; ++k)
            b = better(b, m_blockBest[k]);
        return better(b, scan(lastBlock * kBlock, last));
    }
    double mean(size_t i) const { return m_mean[i]; }

private:
    static constexpr size_t kBlock = 512;
    size_t better(size_t a, size_t b) const { return m_mean[b] > m_mean[a] ? b : a; }
    size_t scan(size_t first, size_t last) const
    {
        size_t b = first;
        for (size_t i = first + 1; i < last; ++i)
            b = better(b, i);
        return b;
    }
    std::vector<double> m_mean;
    std::vector<size_t> m_blockBest;
};

// The highest VEZ among the class's windows that hold the whole excursion; when the excursion
// is longer than a window, among those that hold any of it. Windows near the start of the data
// reach back as far as the data go.
void worstWindow(const TimedSeries &s, const WindowMeans &means, double eOverRValue, double length,
                 ExcursionVerdict &v)
{
    const Excursion &e = v.excursion;
    auto endsBefore = [&](double t) {
        return size_t(std::lower_bound(s.time.begin(), s.time.end(), t + length) - s.time.begin());
    };
    size_t firstEnd = e.last, lastEnd = endsBefore(s.time[e.first]);  // one past the last end
    if (lastEnd <= firstEnd) {
        firstEnd = e.first;
        lastEnd = endsBefore(s.time[e.last]);
    }
    const size_t i = means.best(firstEnd, lastEnd);
    v.windowStart = std::max(s.time[i] - length, s.time.front());
    v.windowEnd = s.time[i];
    v.windowCelsius = vezFromMean(eOverRValue, means.mean(i), Plausibility::Skip).celsius;
}

} // namespace

std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, double eOverRValue, bool timeWeighted,
                                            const StorageClass &cls)
{
    return evaluateClass(s, seriesTerms(s, eOverRValue), eOverRValue, timeWeighted, cls);
}

std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue,
                                            bool timeWeighted, const StorageClass &cls)
{
    const LimitAnalysis limits = analyseLimits(s, cls.range);
    std::vector<ExcursionVerdict> out;
    if (limits.excursions.empty())
        return out;
    const WindowMeans means(s, terms, timeWeighted, cls.windowSeconds);
    for (const Excursion &e : limits.excursions) {
        ExcursionVerdict v;
        v.excursion = e;
        const bool above = e.side == Side::Above;
        if (cls.allowed) {
            const bool inRange = above ? e.peak <= cls.allowed->high : e.peak >= cls.allowed->low;
            v.peakAllowed = inRange || (above && cls.spikeMax && e.peak <= *cls.spikeMax);
            if (above && cls.spikeMax) {
                double spike = 0;
                for (size_t i = e.first; i <= e.last; ++i)
                    if (s.value[i] > cls.allowed->high)
                        spike += s.weight[i];
                v.spikeAllowed = spike <= cls.spikeSeconds;
            }
        }
        worstWindow(s, means, eOverRValue, cls.windowSeconds, v);
        v.vezWithin = v.windowCelsius <= cls.vezLimit;
        const bool within = v.peakAllowed.value_or(true) && v.spikeAllowed.value_or(true) && v.vezWithin;
        v.verdict = within ? "within the class" : "outside the class: evaluate";
        out.push_back(v);
    }
    return out;
}

} // namespace vez
