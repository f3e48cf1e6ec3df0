#include "graphs/allcolumnsgraph.h"

#include <cmath>
#include <limits>

namespace plot {

namespace {

// Readings first..last of a column, NaN where the column has ended.
std::vector<double> blockOf(const std::vector<double> &values, size_t first, size_t last)
{
    std::vector<double> out(last - first + 1, std::numeric_limits<double>::quiet_NaN());
    for (size_t i = first; i <= last && i < values.size(); ++i)
        out[i - first] = values[i];
    return out;
}

} // namespace

AllColumnsResult drawAllColumns(Canvas &c, const AllColumnsGraph &g, const vez::NumberLocale &locale)
{
    AllColumnsResult r;
    c.setFont(10, true);
    c.setForeColor(kBlack);
    c.setLineWidth(1);
    drawBoundLabels(c, g.axis);
    drawCaptionLine2(c, g.captions);
    drawHorizontalTitle(c, g.captions);
    drawVerticalTitle(c, g.captions);
    drawCaptionTail(c, g.captions, 28);

    std::vector<double> values, ys;  // each column's, in the memory of the one before
    for (int d = 1; d <= g.columns; ++d) {
        values.clear();
        g.series(d, values);
        r.lastCount = long(values.size());
        if (g.block) {
            r.scale = xScale(double(g.block->second - g.block->first + 1));
            heights(g.axis, blockOf(values, g.block->first, g.block->second), ys);
        } else {
            if (values.empty()) {
                r.scale = -kFrameWidth;  // a column without readings draws nothing
                continue;
            }
            r.scale = xScale(double(values.size()));
            heights(g.axis, values, ys);
        }
        c.setForeColor(columnColor(d));
        c.circles(kLeft, r.scale, ys, 2);
        if (!g.pointsOnly) {
            c.setLineWidth(1);
            c.polyline(kLeft, r.scale, ys);
        }
    }

    std::vector<double>().swap(values);  // the overlay makes its own
    std::vector<double>().swap(ys);
    for (int d = 1; d <= g.columns; ++d) {
        const double y = kTop + 12 * (d - 1);
        drawLegendMarker(c, y, columnColor(d));
        c.setFont(8, false);
        c.setForeColor(kBlack);
        c.print(kLegendTextX, y, d - 1 < int(g.headers.size()) ? g.headers[size_t(d - 1)] : std::string());
    }

    if (!g.averages.empty()) {
        std::span<const double> averages = g.averages;
        size_t positions = size_t(std::max(0L, r.lastCount));
        if (g.block) {
            const size_t first = std::min(g.block->first, averages.size());
            averages = averages.subspan(first);
            positions = g.block->second - g.block->first + 1;
        }
        drawOverlay(c, g.axis, averages, r.scale, positions);
    }
    if (g.rowHighLowLegends)
        drawRowHighLowLegends(c);
    if (g.afterBody)
        g.afterBody(c, r.scale);

    c.setForeColor(kBlack);
    Captions line1 = g.captions;
    line1.line1 = g.line1(r.lastCount);
    drawCaptionLine1(c, line1);
    drawFrameLines(c);
    drawGrid(c, g.axis, locale);
    return r;
}

} // namespace plot
