#include "graphs/allcolumnsgraph.h"

#include "engine/series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace plot {

namespace {

// Readings first..last of a column, NaN where the column has ended.
std::vector<double> blockOf(const std::vector<double> &values, size_t first, size_t last)
{
    // Positions past the column's end stay NaN: first 10, last 14 over 12 values gives two
    // readings, then three NaN.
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
    SeriesPieces readings, shown;    // a long column's readings in pieces; the heights drawn
    for (int d = 1; d <= g.columns; ++d) {
        // The heights read through `readings` by reference, so it is declared outside the loop to
        // last until both draw calls are done.
        if (g.pieces && !g.block) {
            readings = g.pieces(d);
            r.lastCount = long(readings.count);
            shown = heights(g.axis, readings);
        } else {
            values.clear();
            if (g.pieces) {
                readings = g.pieces(d);
                values.resize(readings.count);
                if (!values.empty())
                    readings.fill(0, values);
            } else {
                g.series(d, values);
            }
            r.lastCount = long(values.size());
            if (g.block)
                heights(g.axis, blockOf(values, g.block->first, g.block->second), ys);
            else
                heights(g.axis, values, ys);
            // The copy reads `ys` by reference, so `ys` must not change before both draw calls
            // below.
            shown = {ys.size(), [&ys](size_t from, std::span<double> out) {
                         std::copy_n(ys.begin() + std::ptrdiff_t(from), out.size(), out.begin());
                     }};
        }
        // With a block every column shares one scale from the block length, so rows 100..199 give
        // xScale(100). Otherwise each column spans the frame by its own count, and a column of one
        // reading makes xScale raise its division-by-zero error.
        if (g.block) {
            r.scale = xScale(double(g.block->second - g.block->first + 1));
        } else if (shown.count == 0) {
            r.scale = -kFrameWidth;  // a column without readings draws nothing
            continue;
        } else {
            r.scale = xScale(double(shown.count));
        }
        c.setForeColor(columnColor(d));
        c.circlesPieces(kLeft, r.scale, shown, 2);
        if (!g.pointsOnly) {
            c.setLineWidth(1);
            c.polylinePieces(kLeft, r.scale, shown);
        }
    }

    // Swapping with an empty vector gives back the memory, not just the size.
    std::vector<double>().swap(values);  // the overlay makes its own
    std::vector<double>().swap(ys);
    for (int d = 1; d <= g.columns; ++d) {
        // One legend row every 12 units: column 3 sits at kTop + 24, and a column without a header
        // gets an empty text.
        const double y = kTop + 12 * (d - 1);
        drawLegendMarker(c, y, columnColor(d));
        c.setFont(8, false);
        c.setForeColor(kBlack);
        c.print(kLegendTextX, y, d - 1 < int(g.headers.size()) ? g.headers[size_t(d - 1)] : std::string());
    }

    if (!g.averages.empty()) {
        std::span<const double> averages = g.averages;
        // Without a block the overlay covers as many positions as the last column has entries, at
        // that column's scale. With a block it starts at the block's first row and spans the
        // block's length.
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

// Counts the non-NaN readings at rows step, 2 x step, and so on below the column's size; a step of
// 0 counts as 1. The returned fill keeps `this`, so this object must outlive it.
SeriesPieces ColumnPieces::of(const vez::PlotColumn &column, size_t step)
{
    m_column = &column;
    m_step = std::max<size_t>(1, step);
    size_t count = 0;
    for (size_t r = m_step; r < column.size(); r += m_step)
        count += !std::isnan(column.value(r));
    m_next = 0;
    m_row = m_step;
    return {count, [this](size_t from, std::span<double> out) { fill(from, out); }};
}

void ColumnPieces::fill(size_t from, std::span<double> out)
{
    // A read that does not continue where the last one ended rescans from row `step`.
    if (from != m_next) {  // read again from the first
        m_next = 0;
        m_row = m_step;
        skipTo(from);
    }
    for (double &v : out) {
        while (std::isnan(m_column->value(m_row)))
            m_row += m_step;
        v = double(m_column->value(m_row));
        m_row += m_step;
    }
    m_next = from + out.size();
}

void ColumnPieces::skipTo(size_t reading)
{
    // Non-NaN rows advance the reading count, NaN rows only the row. With step 2, row 2 NaN and
    // row 4 = 5, skipTo(1) stops with m_row at 6.
    for (; m_next < reading; m_row += m_step)
        m_next += !std::isnan(m_column->value(m_row));
}

} // namespace plot
