#pragma once
// What every graph draws onto, in the fixed 640 x 350 user scale (y grows downward). The Qt
// canvas paints a retained image; a recording canvas lets tests check positions, colours and
// texts exactly.
//
// Series of readings are evenly spaced: reading i sits at x0 + i * dx. A y that is NaN marks a
// reading that is missing: no circle there, and no line into or out of it. The Qt canvas may
// reduce a long series to what its pixels can show; a recording canvas keeps every reading.
//
// A series of millions of readings may also come a piece at a time (SeriesPieces): a canvas
// that reduces it reads each piece while it is in the cache, and the series never stands
// whole in memory as heights.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

// `count` values handed over in pieces: fill(from, out) writes values from .. from +
// out.size() - 1 into `out`. A reader asks for the pieces in order from the first, and may
// read the series again from the first.
struct SeriesPieces {
    std::size_t count = 0;
    std::function<void(std::size_t from, std::span<double> out)> fill;
};

class Canvas {
public:
    virtual ~Canvas();
    virtual void clear() = 0;
    virtual void setForeColor(uint32_t color) = 0;  // 0x00BBGGRR
    virtual void setLineWidth(int width) = 0;       // 1, 2 or 3 device pixels
    virtual void setFont(double pointSize, bool bold) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    // Lines joining consecutive readings that both exist, in the fore colour and line width.
    virtual void polyline(double x0, double dx, std::span<const double> ys) = 0;
    virtual void circle(double x, double y, double radius) = 0;
    // A circle of `radius` at every reading that exists, in the fore colour.
    virtual void circles(double x0, double dx, std::span<const double> ys, double radius) = 0;
    // Text with its top-left corner at (x, y), in the fore colour and font.
    virtual void print(double x, double y, const std::string &text) = 0;
    // polyline and circles of heights handed over in pieces; what they draw is what the whole
    // series would draw. Unless a canvas reads the pieces as they come, they are put together
    // and drawn as one.
    virtual void polylinePieces(double x0, double dx, const SeriesPieces &ys);
    virtual void circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius);
};
