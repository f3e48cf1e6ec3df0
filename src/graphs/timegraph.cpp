/*
 * Turns one probe's analysis into a fixed number of equal time steps and draws them. timeGraph
 * keeps the lowest and highest reading of each step with a join flag, places each rolling VEZ
 * window at the step where it ends, and sizes the temperature axis to everything drawn. timeTicks
 * picks wall-clock marks in the probe's zone, and timeX and degreeY map a time and a temperature
 * into the frame. drawTimeGraph then paints, in order, the grid, limit band, readings, rolling
 * line, worst-window bar, excursions and frame, so later layers lie over earlier ones.
 */
#include "graphs/timegraph.h"

#include "engine/formula.h"
#include "engine/localzone.h"
#include "engine/numbertext.h"
#include "engine/rowtimes.h"
#include "graphs/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace plot {

namespace {

// The frame's edges: 560 units wide and 270 high.
constexpr double kLeft = 60, kRight = 620, kTop = 30, kBottom = 300;
// Colours are 0x00BBGGRR, so 0x0000FF is red and 0xC00000 is a dark blue.
constexpr uint32_t kBlack = 0x000000, kGrey = 0xC0C0C0, kGreen = 0x008000, kRed = 0x0000FF, kBlue = 0xC00000;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Fixed-point text with the given number of decimals; 21.26 with one decimal gives "21.3".
std::string degrees(double x, int decimals = 1)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    return text;
}

} // namespace

TimeGraph timeGraph(const vez::ProbeAnalysis &a, const std::optional<vez::Limits> &limits, const vez::LocalZone &zone,
                    size_t steps)
{
    TimeGraph g;
    const vez::TimedSeries &s = a.series;
    // An empty series or zero steps returns a default graph with no steps and no ticks.
    if (s.empty() || steps == 0)
        return g;
    g.from = s.time.front();
    // The axis ends where the last reading's weight runs out, and it spans at least one second, so
    // step is never zero.
    g.to = std::max(s.time.back() + s.weight.back(), g.from + 1);
    const double step = (g.to - g.from) / double(steps);
    // Maps a time to its step, clamped to 0..steps-1. With from 0, to 5600 and 560 steps (step
    // 10), t 25 falls in step 2 and t 5600 in step 559.
    auto slot = [&](double t) { return std::min(steps - 1, size_t(std::max(0.0, (t - g.from) / step))); };
    g.lowest.assign(steps, kNaN);
    g.highest.assign(steps, kNaN);
    g.joined.assign(steps, 0);
    // The running range of everything that will be drawn; it starts empty, so the first value sets
    // both ends.
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t k = slot(s.time[i]);
        const double x = s.value[i];
        // NaN marks a step that has no reading yet, so the first reading of a step sets it.
        g.lowest[k] = std::isnan(g.lowest[k]) ? x : std::min(g.lowest[k], x);
        g.highest[k] = std::isnan(g.highest[k]) ? x : std::max(g.highest[k], x);
        // The step's last reading decides whether the line goes on to the next readings.
        g.joined[k] = i + 1 < s.size() && !(i < s.breakAfter.size() && s.breakAfter[i]);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    const vez::RollingVez &r = a.rolling;
    g.rolling.assign(steps, kNaN);
    for (size_t w = 0; w < r.end.size(); ++w) {
        const double c = r.celsius(w);
        // When several windows end in the same step, the last one written stays.
        g.rolling[slot(r.end[w])] = c;
        low = std::min(low, c);
        high = std::max(high, c);
    }
    // The window marked above the frame takes its start, end and value from the rolling result.
    if (!r.empty()) {
        g.worstWindow = true;
        g.worstStart = r.bestAfter;
        g.worstEnd = r.bestEnd;
        g.worstCelsius = r.bestCelsius;
    }
    // The band is used only when the analysis has limit results and the caller passed limits; its
    // ends widen the axis range.
    if (a.limits && limits) {
        g.limits = limits;
        low = std::min(low, g.limits->low);
        high = std::max(high, g.limits->high);
        for (const vez::Excursion &e : a.limits->excursions)
            g.excursions.emplace_back(e.start, e.end);
    }
    // Whole degrees around everything drawn, at least one apart.
    g.low = std::floor(low) - 1;
    // For example, readings from 2.3 to 7.8 give low 1 and high 9, and a flat 5.0 gives low 4 and
    // high 6.
    g.high = std::max(std::ceil(high) + 1, g.low + 2);
    g.ticks = timeTicks(g.from, g.to, zone);
    return g;
}

std::vector<TimeTick> timeTicks(double from, double to, const vez::LocalZone &zone, size_t most)
{
    std::vector<TimeTick> ticks;
    // An empty or reversed span, or most of zero, gives no ticks.
    if (!(to > from) || most == 0)
        return ticks;
    constexpr double kHour = 3600, kDay = 86400;
    static const double steps[] = {60, 300, 600, 1800, kHour, 2 * kHour, 3 * kHour, 6 * kHour, 12 * kHour, kDay,
                                   2 * kDay, 7 * kDay, 14 * kDay, 28 * kDay, 56 * kDay, 91 * kDay, 182 * kDay, 364 * kDay};
    // Under three days the labels carry the time and steps under a day are allowed; from three
    // days on, only whole-day steps are tried.
    const bool withTime = to - from < 3 * kDay;
    // The coarsest step is the fallback when even that gives more than most intervals.
    double step = steps[std::size(steps) - 1];
    for (double s : steps) {
        if (!withTime && s < kDay)
            continue;
        // Takes the finest step giving at most `most` intervals. Over 10 hours with most 7, 1 hour
        // gives 10 intervals but 2 hours gives 5, so the step is 2 hours.
        if ((to - from) / s <= double(most)) {
            step = s;
            break;
        }
    }
    // Whole steps of the wall clock (whole days for a day or more), found in wall-clock time and
    // turned back into UTC by the zone's rules.
    const double localFrom = from + zone.offsetAt(from), localTo = to + zone.offsetAt(to);
    double previous = -std::numeric_limits<double>::infinity();
    // Marks fall on multiples of step counted in local seconds, so day steps land on local
    // midnights.
    for (double local = std::ceil(localFrom / step) * step; local <= localTo && ticks.size() < most + 1; local += step) {
        // toUtc gets the previous mark, and any time outside from..to or not after that mark is
        // dropped, so the marks keep rising across clock changes.
        const double t = zone.toUtc(local, previous);
        if (t < from || t > to || t <= previous)
            continue;
        // The label is the timestamp text cut to 16 characters with time or 10 without, and a
        // label equal to the one before is skipped.
        std::string label = vez::timestampText(t, zone).substr(0, withTime ? 16 : 10);
        if (!ticks.empty() && ticks.back().label == label)
            continue;
        ticks.push_back({t, std::move(label)});
        previous = t;
    }
    return ticks;
}

double timeX(const TimeGraph &g, double t)
{
    // A linear map: with from 0 and to 1000, t 500 gives 60 + 0.5 × 560 = 340.
    return kLeft + (t - g.from) / (g.to - g.from) * (kRight - kLeft);
}

double degreeY(const TimeGraph &g, double celsius)
{
    // Higher degrees go up the frame: with low 0 and high 10, 2.5 gives 300 - 0.25 × 270 = 232.5.
    return kBottom - (celsius - g.low) / (g.high - g.low) * (kBottom - kTop);
}

void drawTimeGraph(Canvas &c, const TimeGraph &g)
{
    c.clear();
    c.setFont(8, false);
    c.setLineWidth(1);
    // Temperature grid and labels: about eight lines.
    const double span = g.high - g.low;
    // With a span of 12 the step is 2, so lines fall on each even degree.
    const double every = span <= 8 ? 1 : span <= 16 ? 2 : span <= 40 ? 5 : 10;
    for (double y = std::ceil(g.low / every) * every; y <= g.high; y += every) {
        c.setForeColor(kGrey);
        c.line(kLeft, degreeY(g, y), kRight, degreeY(g, y));
        c.setForeColor(kBlack);
        c.print(kLeft - 40, degreeY(g, y) - 6, degrees(y));
    }
    // Date grid at the ticks, each label centred on its line and kept inside the frame.
    const double labelWidth = g.ticks.empty() || g.ticks.front().label.size() > 10 ? 84 : 52;
    for (const TimeTick &tick : g.ticks) {
        const double x = timeX(g, tick.time);
        c.setForeColor(kGrey);
        c.line(x, kTop, x, kBottom);
        c.setForeColor(kBlack);
        c.print(std::clamp(x - labelWidth / 2, kLeft - 20, kRight + 20 - labelWidth), kBottom + 16, tick.label);
    }
    // The limit band.
    if (g.limits) {
        c.setForeColor(kGreen);
        c.setLineWidth(2);
        c.line(kLeft, degreeY(g, g.limits->low), kRight, degreeY(g, g.limits->low));
        c.line(kLeft, degreeY(g, g.limits->high), kRight, degreeY(g, g.limits->high));
    }
    // The readings: in each step a stroke from its lowest to its highest reading, joined to
    // the next step's readings unless an outage or an empty stretch lies between.
    const size_t n = g.lowest.size();
    // Each step is a column dx wide, drawn at its centre: with 560 steps dx is 1, and step k lies
    // at 60.5 + k.
    const double dx = n > 0 ? (kRight - kLeft) / double(n) : 0;
    c.setLineWidth(1);
    c.setForeColor(kBlack);
    bool joinedIn = false;
    for (size_t k = 0; k < n; ++k) {
        if (std::isnan(g.lowest[k]))
            continue;
        const double x = kLeft + dx * (double(k) + 0.5);
        const double yLow = degreeY(g, g.lowest[k]), yHigh = degreeY(g, g.highest[k]);
        if (yLow != yHigh)
            c.line(x, yLow, x, yHigh);
        // Skips empty steps, so a join reaches the next step that holds readings.
        size_t next = k + 1;
        while (next < n && std::isnan(g.lowest[next]))
            ++next;
        const bool joinsOut = k < g.joined.size() && g.joined[k] && next < n;
        if (joinsOut) {
            const double x2 = kLeft + dx * (double(next) + 0.5);
            c.line(x, yLow, x2, degreeY(g, g.lowest[next]));
            // The upper join is drawn only when one of the two steps has a spread; otherwise it
            // would lie on the lower one.
            if (g.highest[next] != g.lowest[next] || yHigh != yLow)
                c.line(x, yHigh, x2, degreeY(g, g.highest[next]));
        } else if (!joinedIn && yLow == yHigh) {
            c.circle(x, yLow, 1.5);  // a reading alone between outages
        }
        // Carries to the next drawn step whether a line came into it.
        joinedIn = joinsOut;
    }
    // The rolling line joins its windows across steps that hold none.
    std::vector<double> rolling(n, kNaN);
    // Each step carries the latest window value forward; steps before the first window stay NaN.
    double last = kNaN;
    for (size_t k = 0; k < g.rolling.size() && k < n; ++k) {
        if (!std::isnan(g.rolling[k]))
            last = g.rolling[k];
        rolling[k] = std::isnan(last) ? kNaN : degreeY(g, last);
    }
    c.setForeColor(kBlue);
    c.setLineWidth(2);
    c.polyline(kLeft + dx / 2, dx, rolling);
    // The highest rolling window: a bar above the frame.
    if (g.worstWindow) {
        // The bar's ends are clamped to the frame's sides.
        const double x1 = std::max(kLeft, timeX(g, g.worstStart)), x2 = std::min(kRight, timeX(g, g.worstEnd));
        c.setLineWidth(3);
        c.line(x1, kTop - 6, x2, kTop - 6);
        c.setLineWidth(1);
        c.line(x1, kTop - 10, x1, kBottom);
        c.line(x2, kTop - 10, x2, kBottom);
        // The value is rounded half-up and then printed with two decimals.
        c.print(kLeft, 2, "highest rolling VEZ " + degrees(vez::roundHalfUp(g.worstCelsius), 2) + " \xC2\xB0" "C");
    }
    // Excursions: red bars under the frame.
    c.setForeColor(kRed);
    c.setLineWidth(3);
    for (const auto &[start, end] : g.excursions)
        c.line(timeX(g, start), kBottom + 6, std::max(timeX(g, end), timeX(g, start) + 1), kBottom + 6);
    // The frame and the title.
    c.setLineWidth(1);
    c.setForeColor(kBlack);
    // The frame is drawn after the data, so it lies over any line that reaches an edge.
    c.line(kLeft, kTop, kRight, kTop);
    c.line(kRight, kTop, kRight, kBottom);
    c.line(kRight, kBottom, kLeft, kBottom);
    c.line(kLeft, kBottom, kLeft, kTop);
    c.setFont(9, true);
    c.print(360, 2, g.title);
}

} // namespace plot
