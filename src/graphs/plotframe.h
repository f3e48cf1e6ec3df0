#pragma once
// The pieces every graph is drawn from: grid and labels, frame, VEZ line, titles, the caption
// block, legends, the row-average overlay and the block markers. Each graph puts them onto the
// canvas in its own order.
#include "graphs/canvas.h"
#include "graphs/plotgeometry.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace plot {

// The texts around the frame.
struct Captions {
    std::string line1, line2;
    std::string horizontalTitle = "Temperature Reading Sequence";
    std::string verticalTitle = "Degree C";
    std::string dateLine;                 // today in the long date format
    std::optional<std::string> dataLine;  // CSV sources only
};

// Readings of one graph in degrees: a single value per entry, or a low and a high.
struct SeriesValues {
    std::vector<double> low;
    std::vector<double> high;  // empty unless the entries are low/high pairs
    bool pairs() const { return !high.empty(); }
    size_t size() const { return low.size(); }
};

void drawGrid(Canvas &c, const Axis &axis, const vez::NumberLocale &locale);
void drawFrameLines(Canvas &c);
void drawBoundLabels(Canvas &c, const Axis &axis);
// The VEZ as a light red line of width 2 across the frame, then width 1.
void drawVezLine(Canvas &c, const Axis &axis, double vez);
void drawVezLabel(Canvas &c, const Axis &axis, double vez, const vez::NumberLocale &locale);
// The VEZ line, the frame with its bound labels and the VEZ label, in that order (the profile
// and the selected-range graph).
void drawVezFrame(Canvas &c, const Axis &axis, double vez, const vez::NumberLocale &locale);
void drawCaptionLine1(Canvas &c, const Captions &t);
void drawCaptionLine2(Canvas &c, const Captions &t);
void drawHorizontalTitle(Canvas &c, const Captions &t);
void drawVerticalTitle(Canvas &c, const Captions &t);
// The version line at (85, versionY), the empty text, the date line and the data line.
void drawCaptionTail(Canvas &c, const Captions &t, double versionY);

// The body the profile and the selected-range graph share: the grid, the VEZ line with the
// frame, the captions and titles (the horizontal title first or after caption line 2), then
// the points and, unless points only, the joining lines of readings first..last (indices into
// the values) at x = 80 + (i - first) x scale: black lows (or single values), light blue highs.
struct SeriesBody {
    const SeriesValues *values = nullptr;
    size_t first = 0, last = 0;
    double scale = 0;
    const Axis *axis = nullptr;
    double vez = 0;
    const Captions *captions = nullptr;
    bool titleFirst = false;
    bool pointsOnly = false;
};
void drawSeriesBody(Canvas &c, const SeriesBody &b, const vez::NumberLocale &locale);
// Readings as heights in the user scale (NaN stays NaN).
std::vector<double> heights(const Axis &axis, std::span<const double> values);
// The same into `ys`, whose memory serves again (a long series' columns one after another).
void heights(const Axis &axis, std::span<const double> values, std::vector<double> &ys);
// The same a piece at a time (valid while `values` is).
SeriesPieces heights(const Axis &axis, const SeriesPieces &values);

void drawLegendMarker(Canvas &c, double y, uint32_t color);
// The row-average overlay through averages first..last (clipped to `positions` reading
// positions of the graph) and its "Row Avg" legend; line width 1 again afterwards.
void drawOverlay(Canvas &c, const Axis &axis, std::span<const double> averages, double scale, size_t positions);
void drawRowHighLowLegends(Canvas &c);
// A marker: a vertical line at x in `color` from the frame's bottom up to 38; black again after.
void drawMarker(Canvas &c, double x, uint32_t color);
// A block marker: a light red marker.
void drawBlockMarker(Canvas &c, double x);

} // namespace plot
