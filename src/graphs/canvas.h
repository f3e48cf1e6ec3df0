#pragma once
// What every graph draws onto, in the fixed 640 x 350 user scale (y grows downward). The Qt
// canvas paints a retained image; a recording canvas lets tests check positions, colours and
// texts exactly.
//
// Series of readings are evenly spaced: reading i sits at x0 + i * dx. A y that is NaN marks a
// reading that is missing: no circle there, and no line into or out of it. The Qt canvas may
// reduce a long series to what its pixels can show; a recording canvas keeps every reading.
#include <cstdint>
#include <span>
#include <string>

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
};
