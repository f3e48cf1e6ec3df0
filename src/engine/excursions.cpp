/*
 * Finds excursions of a timed series outside a temperature range and judges each against a storage
 * class. analyseLimits walks the readings once, opening an excursion at the first reading outside
 * the limits and extending it while readings stay on the same side, tracking covered time, end,
 * peak, degree-hours and outage gaps; summarise then totals each side. evaluateClass runs that
 * analysis on the class range, then checks each excursion's peak, its span beyond the allowed
 * range, and the mean temperature over a window picked by classWindow, from per-reading terms
 * built once per series. The named classes are fixed parameter sets looked up by lowercase name.
 */
#include "engine/excursions.h"

#include "engine/formula.h"
#include "engine/numbertext.h"
#include "engine/timeweights.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vez {

namespace {

// Values equal to a limit count as within; only strictly lower or higher values open an excursion.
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
    // Ties keep the earlier excursion, since only a strictly longer or worse one replaces the
    // index.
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
    // Each side's share of the total weighted time; 0 for a series with no weight.
    for (SideSummary *side : {&a.below, &a.above})
        side->share = a.totalSeconds > 0 ? side->seconds / a.totalSeconds : 0;
}

// Where reading i's weight ends: readings at one time follow each other from its start, each
// for its share.
double coverEnd(const TimedSeries &s, size_t i)
{
    // Adds the weights of the earlier readings that share reading i's time, then i's own; with
    // three readings at one time weighing 10, 20 and 30, the third ends 60 after coverStart.
    double end = s.coverStart(i);
    for (size_t k = i; k > 0 && s.time[k - 1] == s.time[i]; --k)
        end += s.weight[k - 1];
    return end + s.weight[i];
}

} // namespace

LimitAnalysis analyseLimits(const TimedSeries &s, const Limits &limits)
{
    LimitAnalysis a;
    a.totalSeconds = s.totalWeight();
    // open is true while the previous reading lay outside the limits; a reading within closes the
    // excursion, while a switch straight from below to above starts a new one.
    bool open = false;
    double groupTime = 0, groupStart = 0, groupWeight = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const std::optional<Side> side = sideOf(s.value[i], limits);
        if (!side) {
            open = false;
            continue;
        }
        const bool joins = open && a.excursions.back().side == *side;
        if (!joins) {
            a.excursions.push_back({});
            Excursion &e = a.excursions.back();
            e.side = *side;
            e.first = i;
            e.start = s.coverStart(i);
            e.peak = s.value[i];
        }
        Excursion &e = a.excursions.back();
        // groupStart and groupWeight follow the readings sharing one time, so the end is that
        // time's cover start plus the weight seen so far at it.
        if (!joins || s.time[i] != groupTime) {
            // A reading at a later time; the time it starts after the last one's end is unknown.
            const double from = s.coverStart(i);
            // Only after a reading marked with a break is the gap from the last end to this cover
            // start counted as outage, never negative; it is not added to seconds.
            if (joins && s.breakAfter[i - 1])
                e.outageSeconds += std::max(0.0, from - e.end);
            groupTime = s.time[i];
            groupStart = from;
            groupWeight = 0;
        }
        const double limit = *side == Side::Below ? limits.low : limits.high;
        groupWeight += s.weight[i];
        e.last = i;
        e.end = groupStart + groupWeight;
        e.seconds += s.weight[i];
        e.peak = *side == Side::Below ? std::min(e.peak, s.value[i]) : std::max(e.peak, s.value[i]);
        // Example: 2 degrees past the limit for 1800 s adds 1 degree-hour.
        e.degreeHours += std::abs(s.value[i] - limit) * s.weight[i] / 3600;
        open = true;
    }
    summarise(a);
    return a;
}

std::string StorageClass::text() const
{
    auto range = [](const Limits &l) { return formatGeneral(l.low) + "\xE2\x80\x93" + formatGeneral(l.high) + " \xC2\xB0" "C"; };
    std::string t = name + ": range " + range(this->range) + ", excursions allowed " + range(allowed) + ", ";
    // A class without spikeMax reads as allowing no spikes.
    t += spikeMax ? "spikes up to " + formatGeneral(*spikeMax) + " \xC2\xB0" "C for at most " + durationText(spikeSeconds)
                        + " each"
                  : std::string("no spikes");
    return t + ", VEZ of " + durationText(windowSeconds) + " at most " + formatGeneral(vezLimit) + " \xC2\xB0" "C";
}

StorageClass controlledRoomTemperature()
{
    return {"CRT", {20, 25}, {15, 30}, 40.0, 24 * 3600.0, 30 * 86400.0, 25};
}

StorageClass controlledColdTemperature() { return {"CCT", {2, 8}, {0, 15}, std::nullopt, 0, 24 * 3600.0, 8}; }

StorageClass controlledColdTemperatureSpikes()
{
    StorageClass c = controlledColdTemperature();
    c.name = "CCT with spikes";
    c.spikeMax = 25;
    c.spikeSeconds = 24 * 3600.0;
    return c;
}

// Names match exactly; any other name or capitalisation gives nullopt.
std::optional<StorageClass> storageClassNamed(const std::string &name)
{
    if (name == "crt")
        return controlledRoomTemperature();
    if (name == "cct")
        return controlledColdTemperature();
    if (name == "cct-spikes")
        return controlledColdTemperatureSpikes();
    return std::nullopt;
}

namespace {

struct ClassWindow {
    double start = 0, end = 0;
    size_t first = 0, last = 0;  // readings first .. last-1
    std::string note;
};

// The class window of an excursion: the window of the class's length ending where it ends; the
// record's first full window where the record starts later; the whole record where it is shorter.
ClassWindow classWindow(const TimedSeries &s, const Excursion &e, double length)
{
    ClassWindow w;
    const double recordStart = s.coverStart(0), recordEnd = coverEnd(s, s.size() - 1);
    // lower_bound needs s.time ascending; it gives the first reading at or after t, so a reading
    // whose cover starts before the window start but reaches into it is left out.
    auto firstAt = [&](double t) { return size_t(std::lower_bound(s.time.begin(), s.time.end(), t) - s.time.begin()); };
    // Three cases: a record shorter than the window is taken whole; an excursion ending less than
    // one window after the record's start gets the record's first full window; otherwise the
    // window ends at the excursion's end.
    if (recordEnd - recordStart < length) {
        w = {recordStart, recordEnd, 0, s.size(), "record shorter than " + durationText(length)};
    } else if (e.end - length < recordStart) {
        w = {recordStart, recordStart + length, 0, firstAt(recordStart + length), "the record's first full window"};
    } else {
        // last is extended over the readings sharing the excursion's last time, so the whole group
        // counted in its end falls in the window.
        size_t last = e.last + 1;
        while (last < s.size() && s.time[last] == s.time[e.last])
            ++last;
        w = {e.end - length, e.end, firstAt(e.end - length), last, {}};
    }
    return w;
}

} // namespace

std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, bool timeWeighted, const StorageClass &cls)
{
    const LimitAnalysis limits = analyseLimits(s, cls.range);
    std::vector<ExcursionVerdict> out;
    // The early return also keeps classWindow from reading an empty series.
    if (limits.excursions.empty())
        return out;
    const double eor = eOverR(kClassEnergyKJ);
    // The terms are built once and shared by every excursion's window mean.
    const std::vector<double> terms = seriesTerms(s, eor);
    for (const Excursion &e : limits.excursions) {
        ExcursionVerdict v;
        v.excursion = e;
        const bool above = e.side == Side::Above;
        // An excursion above is held to spikeMax when the class has one, else to the allowed high;
        // one below to the allowed low.
        v.peakAllowed = above ? e.peak <= cls.spikeMax.value_or(cls.allowed.high) : e.peak >= cls.allowed.low;
        if (above) {
            std::optional<size_t> from, to;
            // The spike is the span from the cover start of the first reading above the allowed
            // high to the cover end of the last, readings between them that fell back included.
            for (size_t i = e.first; i <= e.last; ++i)
                if (s.value[i] > cls.allowed.high) {
                    from = from.value_or(i);
                    to = i;
                }
            if (from)
                v.spikeSeconds = coverEnd(s, *to) - s.coverStart(*from);
        }
        // A class without spikeMax allows no spike time at all.
        v.spikeAllowed = v.spikeSeconds == 0 || (cls.spikeMax && v.spikeSeconds <= cls.spikeSeconds);
        const ClassWindow w = classWindow(s, e, cls.windowSeconds);
        v.windowStart = w.start;
        v.windowEnd = w.end;
        double known = 0;
        for (size_t i = w.first; i < w.last; ++i)
            known += s.weight[i];
        // Coverage is the weighted time of the window's readings over its length, capped at 1;
        // below kClassCoverage the note gets the percentage cut to one decimal, so 0.8567 shows as
        // 85.6.
        v.windowCoverage = w.end > w.start ? std::min(1.0, known / (w.end - w.start)) : 0;
        v.windowNote = w.note;
        if (v.windowCoverage < kClassCoverage)
            v.windowNote += (v.windowNote.empty() ? "" : "; ") + std::string("window coverage ")
                            + formatGeneral(std::floor(v.windowCoverage * 1000) / 10) + " %";
        // A window without readings gives NaN, which fails the comparison below, so the excursion
        // is judged outside the class.
        v.windowCelsius = w.last > w.first
                              ? vezFromMean(eor, stepMeanTerm(s, terms, w.first, w.last, timeWeighted),
                                            Plausibility::Skip)
                                    .celsius
                              : std::numeric_limits<double>::quiet_NaN();
        v.vezWithin = v.windowCelsius <= cls.vezLimit;
        const bool within = v.peakAllowed && v.spikeAllowed && v.vezWithin;
        v.verdict = within ? "within the class" : "outside the class: evaluate";
        out.push_back(v);
    }
    return out;
}

} // namespace vez
