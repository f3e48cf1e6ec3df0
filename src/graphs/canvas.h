#pragma once
// What every graph draws onto, in the fixed 640 x 350 user scale. The Qt canvas paints a
// retained image; a recording canvas lets tests check positions, colours and texts exactly.
#include <cstdint>
#include <string>

class Canvas {
public:
    virtual ~Canvas();
    virtual void clear() = 0;
    virtual void setForeColor(uint32_t color) = 0;  // 0x00BBGGRR
    virtual void setLineWidth(int width) = 0;
    virtual void setFont(double pointSize, bool bold) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void circle(double x, double y, double radius) = 0;
    virtual void print(double x, double y, const std::string &text) = 0;
};
