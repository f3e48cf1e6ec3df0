#include "graphs/timegraph.h"

#include "engine/numbertext.h"
#include "graphs/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace plot {

namespace {

constexpr double kLeft = 60, kRight = 620, kTop = 30, kBottom = 300;
constexpr uint32_t kBlack = 0x000000, kGrey = 0xC0C0C0, kGreen = 0x008000, kRed = 0x0000FF, kBlue = 0xC00000;
const double kNaN = std::numeric_limits<double>::quiet_NaN();

std::string degrees(double x)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", x);
    return text;
}

} // namespace

TimeGraph timeGraph(const vez::ProbeAnalysis &a, const std::optional<vez::Limits> &limits, size_t steps)
{
    TimeGraph g;
    const vez::TimedSeries &s = a.series;
    if (s.empty() || steps == 0)
        return g;
    g.from = s.time.front();
    g.to = std::max(s.time.back() + s.weight.back(), g.from + 1);
    const double step = (g.to - g.from) / double(steps);
    auto slot = [&](double t) { return std::min(steps - 1, size_t(std::max(0.0, (t - g.from) / step))); };
    g.lowest.assign(steps, kNaN);
    g.highest.assign(steps, kNaN);
    double low = std::numeric_limits<double>::infinity(), high = -low;
    for (size_t i = 0; i < s.size(); ++i) {
        const size_t k = slot(s.time[i]);
        const double x = s.value[i];
        g.lowest[k] = std::isnan(g.lowest[k]) ? x : std::min(g.lowest[k], x);
        g.highest[k] = std::isnan(g.highest[k]) ? x : std::max(g.highest[k], x);
        low = std::min(low, x);
        high = std::max(high, x);
    }
    const vez::RollingVez &r = a.rolling;
    g.rolling.assign(steps, kNaN);
    for (size_t w = 0; w < r.end.size(); ++w) {
        const double c = r.celsius(w);
        g.rolling[slot(r.end[w])] = c;
        low = std::min(low, c);
        high = std::max(high, c);
    }
    if (!r.empty()) {
        g.worstWindow = true;
        g.worstStart = r.bestAfter;
        g.worstEnd = r.bestEnd;
        g.worstCelsius = r.bestCelsius;
    }
    if (a.limits && limits) {
        g.limits = limits;
        low = std::min(low, g.limits->low);
        high = std::max(high, g.limits->high);
        for (const vez::Excursion &e : a.limits->excursions)
            g.excursions.emplace_back(e.start, e.end);
    }
    // Whole degrees around everything drawn, at least one apart.
    g.low = std::floor(low) - 1;
    g.high = std::max(std::ceil(high) + 1, g.low + 2);
    return g;
}

double timeX(const TimeGraph &g, double t)
{
    return kLeft + (t - g.from) / (g.to - g.from) * (kRight - kLeft);
}

double degreeY(const TimeGraph &g, double celsius)
{
    return kBottom - (celsius - g.low) / (g.high - g.low) * (kBottom - kTop);
}

void drawTimeGraph(Canvas &c, const TimeGraph &g)
{
    c.clear();
    c.setFont(8, false);
    c.setLineWidth(1);
    // Temperature grid and labels: about eight lines.
    const double span = g.high - g.low;
    const double every = span <= 8 ? 1 : span <= 16 ? 2 : span <= 40 ? 5 : 10;
    for (double y = std::ceil(g.low / every) * every; y <= g.high; y += every) {
        c.setForeColor(kGrey);
        c.line(kLeft, degreeY(g, y), kRight, degreeY(g, y));
        c.setForeColor(kBlack);
        c.print(kLeft - 40, degreeY(g, y) - 6, degrees(y));
    }
    // Date grid: six steps of the span, labelled by the caller's date text.
    for (int k = 0; k <= 6; ++k) {
        const double t = g.from + (g.to - g.from) * k / 6;
        const double x = timeX(g, t);
        c.setForeColor(kGrey);
        c.line(x, kTop, x, kBottom);
        c.setForeColor(kBlack);
        if (g.dateText)
            c.print(std::min(x - 28, kRight - 56), kBottom + 16, g.dateText(t));
    }
    // The limit band.
    if (g.limits) {
        c.setForeColor(kGreen);
        c.setLineWidth(2);
        c.line(kLeft, degreeY(g, g.limits->low), kRight, degreeY(g, g.limits->low));
        c.line(kLeft, degreeY(g, g.limits->high), kRight, degreeY(g, g.limits->high));
    }
    // The readings, then the rolling VEZ.
    const size_t n = g.lowest.size();
    const double dx = n > 0 ? (kRight - kLeft) / double(n) : 0;
    std::vector<double> ys(n);
    c.setLineWidth(1);
    c.setForeColor(kBlack);
    for (const std::vector<double> *line : {&g.lowest, &g.highest}) {
        for (size_t k = 0; k < n; ++k)
            ys[k] = std::isnan((*line)[k]) ? kNaN : degreeY(g, (*line)[k]);
        c.polyline(kLeft + dx / 2, dx, ys);
    }
    // The rolling line joins its windows across steps that hold none.
    std::vector<double> rolling(n, kNaN);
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
        const double x1 = std::max(kLeft, timeX(g, g.worstStart)), x2 = std::min(kRight, timeX(g, g.worstEnd));
        c.setLineWidth(3);
        c.line(x1, kTop - 6, x2, kTop - 6);
        c.setLineWidth(1);
        c.line(x1, kTop - 10, x1, kBottom);
        c.line(x2, kTop - 10, x2, kBottom);
        c.print(kLeft, 2, "highest rolling VEZ " + degrees(g.worstCelsius) + " \xC2\xB0" "C");
    }
    // Excursions: red bars under the frame.
    c.setForeColor(kRed);
    c.setLineWidth(3);
    for (const auto &[start, end] : g.excursions)
        c.line(timeX(g, start), kBottom + 6, std::max(timeX(g, end), timeX(g, start) + 1), kBottom + 6);
    // The frame and the title.
    c.setLineWidth(1);
    c.setForeColor(kBlack);
    c.line(kLeft, kTop, kRight, kTop);
    c.line(kRight, kTop, kRight, kBottom);
    c.line(kRight, kBottom, kLeft, kBottom);
    c.line(kLeft, kBottom, kLeft, kTop);
    c.setFont(9, true);
    c.print(360, 2, g.title);
}

} // namespace plot
