#pragma once
// A canvas that keeps every call, in order, with the state it was made in: what the tests of
// the graphs look at. Series calls keep every reading.
#include "graphs/canvas.h"

#include <string>
#include <vector>

class RecordingCanvas : public Canvas {
public:
    enum class Kind { Clear, Line, Polyline, Circle, Circles, Print };
    struct Op {
        Kind kind = Kind::Clear;
        uint32_t color = 0;
        int width = 1;
        double fontSize = 0;
        bool bold = false;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // line ends; circle centre and radius in x1, y1, x2
        std::vector<double> ys;                // series: x0 in x1, dx in x2, radius in y2
        std::string text;
        double x(size_t i) const { return x1 + double(i) * x2; }
    };

    void clear() override;
    void setForeColor(uint32_t color) override { m_color = color; }
    void setLineWidth(int width) override { m_width = width; }
    void setFont(double pointSize, bool bold) override
    {
        m_size = pointSize;
        m_bold = bold;
    }
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(double x0, double dx, std::span<const double> ys) override;
    void circle(double x, double y, double radius) override;
    void circles(double x0, double dx, std::span<const double> ys, double radius) override;
    void print(double x, double y, const std::string &text) override;

    std::vector<Op> ops;
    // The calls of one kind, and the printed texts, for short assertions.
    std::vector<const Op *> of(Kind kind) const;
    std::vector<std::string> texts() const;
    const Op *findText(const std::string &text) const;

private:
    Op make(Kind kind) const;
    uint32_t m_color = 0;
    int m_width = 1;
    double m_size = 8.25;
    bool m_bold = false;
};
