#pragma once
// A graph laid out for the printed page. The window's graphs keep their screen layout, in which
// the legend stands on the right axis's numbers, the caption lines run into each other and
// into the frame, and the data line runs into the axis title. On paper the same drawing gets
// room: a band above the frame for the caption lines, one under one, a column right of the
// numbers for the legend, its names shortened with an ellipsis (a unit in brackets kept
// whole), and the data line a row lower; the degree sign is the report's. Everything else is
// drawn as it is, scaled to fit.
#include "graphs/canvas.h"

#include <span>
#include <string>
#include <vector>

class GraphPageLayout : public Canvas {
public:
    explicit GraphPageLayout(Canvas &to) : m_to(to) {}

    void clear() override { m_to.clear(); }
    void setForeColor(uint32_t color) override { m_to.setForeColor(color); }
    void setLineWidth(int width) override { m_to.setLineWidth(width); }
    void setFont(double pointSize, bool bold) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(double x0, double dx, std::span<const double> ys) override;
    void circle(double x, double y, double radius) override;
    void circles(double x0, double dx, std::span<const double> ys, double radius) override;
    void print(double x, double y, const std::string &text) override;
    void polylinePieces(double x0, double dx, const SeriesPieces &ys) override;
    void circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius) override;

    // A legend name of at most `chars` characters: "Humidity in the…" or "Fridge…  [°C]".
    static std::string shortened(const std::string &name, size_t chars);

private:
    double x(double x) const;
    double y(double y) const;
    // The heights on the page, in one array that serves every series in turn.
    std::span<const double> moved(std::span<const double> ys);
    // The same, a piece at a time (valid while `ys` is).
    SeriesPieces moved(const SeriesPieces &ys) const;
    Canvas &m_to;
    std::vector<double> m_moved;
};
