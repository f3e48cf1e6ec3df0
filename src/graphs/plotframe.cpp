/*
 * Draws the shared graph parts onto a Canvas in the fixed user scale, each call setting the font,
 * colour and width it needs; several set black or width 1 again before returning. heights() turns
 * readings into y values through Axis::y in three forms: a fresh vector, a reused vector, or
 * pieces. drawSeriesBody and drawOverlay are where series get drawn here.
 */
#include "graphs/plotframe.h"

#include <cmath>

namespace plot {

void drawGrid(Canvas &c, const Axis &axis, const vez::NumberLocale &locale)
{
    // Colour and width are set for every line because a labelled line leaves the colour black.
    for (const GridLine &g : gridLines(axis, locale)) {
        c.setForeColor(kGridGrey);
        c.setLineWidth(1);
        c.line(kLeft, g.y, kRight, g.y);
        if (g.labelled) {
            c.setFont(10, false);
            c.setForeColor(kBlack);
            c.print(g.labelX, g.labelY, g.label);
        }
    }
}

void drawFrameLines(Canvas &c)
{
    c.setForeColor(kBlack);
    c.setLineWidth(1);
    c.line(kLeft, kTop, kLeft, kBottom);
    c.line(kLeft, kBottom, kRight, kBottom);
    c.line(kRight, kTop, kRight, kBottom);
    c.line(kLeft, kTop, kRight, kTop);
}

void drawBoundLabels(Canvas &c, const Axis &axis)
{
    c.setFont(10, true);
    c.setForeColor(kBlack);
    // Both labels sit at x 40, raised 3 x kKy above the frame edge they name.
    c.print(40, kBottom - 3 * kKy, axis.bottomLabel);
    c.print(40, kTop - 3 * kKy, axis.topLabel);
}

void drawVezLine(Canvas &c, const Axis &axis, double vez)
{
    const double y = axis.y(vez);
    c.setLineWidth(2);
    c.setForeColor(kLightRed);
    c.line(kLeft, y, kRight, y);
    c.setLineWidth(1);
    c.setForeColor(kBlack);
}

void drawVezLabel(Canvas &c, const Axis &axis, double vez, const vez::NumberLocale &locale)
{
    c.setForeColor(kLightRed);
    c.print(40, axis.y(vez) - 3 * kKy, vez::formatGeneral(vez, locale));
    c.setForeColor(kBlack);
}

namespace {

// Captions and titles: size 10 bold, black, top-left at (x, y).
void printBold(Canvas &c, double x, double y, const std::string &text)
{
    c.setFont(10, true);
    c.setForeColor(kBlack);
    c.print(x, y, text);
}

} // namespace

void drawCaptionLine1(Canvas &c, const Captions &t) { printBold(c, 85, 1, t.line1); }
void drawCaptionLine2(Canvas &c, const Captions &t) { printBold(c, 85, 11, t.line2); }
void drawHorizontalTitle(Canvas &c, const Captions &t) { printBold(c, 250, 322, t.horizontalTitle); }

void drawVerticalTitle(Canvas &c, const Captions &t)
{
    // One character per row, 11 units apart from kTop + 101 - 3 x kKy; "Degree C" takes 8 rows,
    // the last at kTop + 178 - 3 x kKy.
    for (size_t k = 1; k <= t.verticalTitle.size(); ++k)
        printBold(c, 20, kTop + 90 + 11 * double(k) - 3 * kKy, t.verticalTitle.substr(k - 1, 1));
}

void drawVezFrame(Canvas &c, const Axis &axis, double vez, const vez::NumberLocale &locale)
{
    c.setForeColor(kBlack);
    c.setFont(10, true);
    drawVezLine(c, axis, vez);
    drawFrameLines(c);
    drawBoundLabels(c, axis);
    drawVezLabel(c, axis, vez, locale);
}

void drawCaptionTail(Canvas &c, const Captions &t, double versionY)
{
    c.setForeColor(kBlack);
    c.setFont(9, false);
    c.print(85, versionY, versionLine());
    c.print(85, 58, "");
    c.setFont(8, false);
    c.print(455, 322, t.dateLine);
    if (t.dataLine)
        c.print(85, 322, *t.dataLine);
}

void heights(const Axis &axis, std::span<const double> values, std::vector<double> &ys)
{
    // Shrinking keeps the vector's capacity, so memory from a longer earlier column serves again.
    ys.resize(values.size());
    for (size_t i = 0; i < values.size(); ++i)
        ys[i] = axis.y(values[i]);  // NaN stays NaN
}

std::vector<double> heights(const Axis &axis, std::span<const double> values)
{
    std::vector<double> ys;
    heights(axis, values, ys);
    return ys;
}

SeriesPieces heights(const Axis &axis, const SeriesPieces &values)
{
    // The pieces keep references to `axis` and `values`, so both must outlive every fill call.
    // Each piece is filled first and then converted in place.
    return {values.count, [&axis, &values](size_t from, std::span<double> out) {
                values.fill(from, out);
                for (double &v : out)
                    v = axis.y(v);
            }};
}

namespace {

std::span<const double> part(const std::vector<double> &v, size_t first, size_t last)
{
    // first..last must lie inside v: the span holds last - first + 1 items.
    return std::span<const double>(v).subspan(first, last - first + 1);
}

} // namespace

void drawSeriesBody(Canvas &c, const SeriesBody &b, const vez::NumberLocale &locale)
{
    const Axis &axis = *b.axis;
    const Captions &t = *b.captions;
    // The grid goes first here, so the frame, texts and series draw over it.
    drawGrid(c, axis, locale);

    drawVezFrame(c, axis, b.vez, locale);

    if (b.titleFirst)
        drawHorizontalTitle(c, t);
    drawCaptionLine1(c, t);
    drawCaptionLine2(c, t);
    if (!b.titleFirst)
        drawHorizontalTitle(c, t);
    drawVerticalTitle(c, t);

    // Each series turned into heights once, for its points and its lines.
    const SeriesValues &v = *b.values;
    // Each series is converted once and reused for circles and lines; highs stay empty without
    // pairs.
    const std::vector<double> lows = heights(axis, part(v.low, b.first, b.last));
    const std::vector<double> highs = v.pairs() ? heights(axis, part(v.high, b.first, b.last)) : std::vector<double>();
    c.setForeColor(kBlack);
    c.circles(kLeft, b.scale, lows, 2);
    if (v.pairs()) {
        c.setForeColor(kLightBlue);
        c.circles(kLeft, b.scale, highs, 2);
        c.setForeColor(kBlack);
    }
    if (b.pointsOnly)
        return;
    c.setLineWidth(1);
    c.setForeColor(kBlack);
    c.polyline(kLeft, b.scale, lows);
    if (v.pairs()) {
        c.setForeColor(kLightBlue);
        c.polyline(kLeft, b.scale, highs);
        c.setForeColor(kBlack);
    }
}

void drawLegendMarker(Canvas &c, double y, uint32_t color)
{
    c.setFont(8, true);
    c.setForeColor(color);
    c.print(kLegendX, y, "-o-o- ");
}

void drawOverlay(Canvas &c, const Axis &axis, std::span<const double> averages, double scale, size_t positions)
{
    c.setLineWidth(3);
    c.setForeColor(kLightRed);
    // A long file's averages are read a piece at a time where they lie.
    const size_t n = std::min(averages.size(), positions);
    if (n >= 2)
        c.polylinePieces(kLeft, scale, {n, [&](size_t from, std::span<double> out) {
                                            for (size_t i = 0; i < out.size(); ++i)
                                                out[i] = axis.y(averages[from + i]);
                                        }});
    // The legend sample is a 15-unit line at y 16, in the overlay's width and colour.
    c.line(kLegendX, 16, kLegendX + 15, 16);
    c.setFont(8, false);
    c.setForeColor(kBlack);
    c.print(kLegendTextX, 10, "Row Avg");
    c.setLineWidth(1);
}

void drawRowHighLowLegends(Canvas &c)
{
    // The colours match drawSeriesBody: light blue for highs, black for lows.
    drawLegendMarker(c, 28, kLightBlue);
    c.setFont(8, false);
    c.setForeColor(kBlack);
    c.print(kLegendTextX, 28, "Row High");
    drawLegendMarker(c, 40, kBlack);
    c.setFont(8, false);
    c.setForeColor(kBlack);
    c.print(kLegendTextX, 40, "Row Low");
}

void drawMarker(Canvas &c, double x, uint32_t color)
{
    c.setForeColor(color);
    c.line(x, kBottom, x, kMarkerTop);
    c.setForeColor(kBlack);
}

void drawBlockMarker(Canvas &c, double x) { drawMarker(c, x, kLightRed); }

} // namespace plot
