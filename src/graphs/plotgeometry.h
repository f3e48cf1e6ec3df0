#pragma once
// The fixed geometry of every graph (a 640 x 350 user scale, the plot frame inside it), the
// temperature axis and its grid, the colours, and the block-selection arithmetic of the plot
// window, as plain functions that tests call with numbers.
#include "engine/numbertext.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace plot {

constexpr double kUserWidth = 640, kUserHeight = 350;
constexpr double kKy = 1.75;                      // vertical scale factor; the horizontal one is 1
constexpr double kLeft = 80, kRight = 559;        // frame sides
constexpr double kTop = 16 * kKy, kBottom = 175 * kKy;  // 28 and 306.25
constexpr double kFrameWidth = kRight - kLeft;    // 479
constexpr double kFrameHeight = kBottom - kTop;   // 278.25
constexpr double kMarkerTop = kTop + 10;          // block markers run from the bottom up to 38
constexpr double kLegendX = kRight + 15;          // 574: the legend's marker column
constexpr double kLegendTextX = kLegendX + 20;    // 594

// Colours as 0x00BBGGRR.
constexpr uint32_t rgb(int r, int g, int b) { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16; }
constexpr uint32_t kBlack = rgb(0, 0, 0);
constexpr uint32_t kLightBlue = rgb(0, 0, 255);   // palette 9
constexpr uint32_t kLightRed = rgb(255, 0, 0);    // palette 12
constexpr uint32_t kGridGrey = rgb(207, 207, 207);
// The standard 16-colour palette, numbers 0 to 15.
uint32_t paletteColor(int number);
// The colour of graphed column d (from 1): 14 colours that repeat every 14 columns.
uint32_t columnColor(int d);
// The palette numbers behind columnColor, entries 1 to 14 (entry 0 unused), as the main
// window's shared table holds them.
extern const int kColumnPalette[15];

// The temperature range of the data and its caption texts.
struct ReadingRange {
    double max = 0, min = 0;
    std::string maxText, minText;
};
// The caption text of a range end: its general format, cut to four decimals first when the
// readings came in degrees F.
std::string rangeText(double value, bool dataInF, const vez::NumberLocale &locale);
ReadingRange makeRange(double max, double min, bool dataInF, const vez::NumberLocale &locale);

// The temperature axis: 7 % beyond the readings, cut to two decimals. Raises division by zero
// (error 11) for an axis of no height and overflow (error 6) for one that is not finite.
struct Axis {
    double top = 0, min = 0;
    double yScale = 0;  // plot units per degree
    std::string bottomLabel, topLabel;
    double y(double v) const { return kBottom - (v - min) * yScale; }
};
Axis axisRange(double readingMax, double readingMin, const vez::NumberLocale &locale);

// Plot units per reading step for `positions` reading positions; division by zero (error 11)
// for fewer than two.
double xScale(double positions);
// The step between readings the mouse and the block markers use for a list of n readings:
// reading i stands at 80 + scale x i. One reading has no scale (0): its marker stands at the
// frame's left edge. Written as the plain quotient, which xScale's form does not always equal.
inline double readingScale(size_t n) { return n >= 2 ? kFrameWidth / double(n - 1) : 0.0; }

// The grey lines of the temperature grid and the labels beside them.
struct GridLine {
    double value = 0;      // the degree
    double y = 0;          // the line's height
    bool labelled = false;
    double labelX = 0, labelY = 0;
    std::string label;     // the degree as a number: a leading blank when not negative
};
// Every integer degree strictly inside the axis gets a line; multiples of the step (5, 2 or 1
// by the span) are labelled. When there are more lines than the frame has units of height,
// only the labelled ones are kept, and these are thinned to a multiple of the step when they
// too are too many, so an absurd range still draws a bounded grid.
std::vector<GridLine> gridLines(const Axis &axis, const vez::NumberLocale &locale);
// A number printed as a number: one leading blank in place of the sign when not negative.
std::string numberLabel(double value, const vez::NumberLocale &locale);

// The VEZ value of the text of txtVEZ: the number up to its first blank. A text without a blank
// or whose first word is no number raises a type mismatch.
double vezValue(const std::string &vezText, const vez::NumberLocale &locale);

// Caption texts.
std::string vezCaption(const std::string &vezText, const std::string &fahrenheitText, long readings,
                       const ReadingRange &range, const vez::NumberLocale &locale);
std::string energyCaption(const std::string &energyText, const std::string &fileName);
std::string allColumnsCaption(long readings, const ReadingRange &range, const vez::NumberLocale &locale);
std::string blockCaption(const ReadingRange &range);  // the all-columns caption of a block
std::string dataLine(const std::string &selection, const std::string &dataSet);
std::string versionLine();

// ---- The plot window's block selection ----
// Inside the frame, edges included.
bool inFrame(double x, double y);
// The reading position under a pointer at x.
inline double positionAt(double x, double scale) { return (x - kLeft) / scale; }
// The nearest integer, halves to the even neighbour (a position 2.5 is reading 2).
long roundHalfEven(double x);
// The first run of selected entries: first = the lowest selected, last = the entry before the
// next unselected one (or the last entry). False when nothing is selected.
struct Run {
    long first = 0, last = -1;
    long size() const { return last - first + 1; }
};
bool firstSelectedRun(long count, const std::function<bool(long)> &selected, Run &run);

} // namespace plot
