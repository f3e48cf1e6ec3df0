#pragma once
// The canvas the graph windows show. It keeps a retained picture: the list of what was drawn,
// in user units, already reduced to what its pixels can show. The window repaints and rescales
// from that list and the export writes PNG, SVG and PDF from the same list, so every output
// shows the same drawing.
//
// Pixels: x * W / 640 and y * H / 350 by hand (no painter transform), W and H in device pixels:
// on a screen of 1.5 or 2 device pixels per logical one the picture has that many more pixels
// and is as sharp as the rest of the window. Pens of 1, 2 or 3 logical pixels, scaled to the
// device; circles round (radius in x-scale pixels); geometry without antialiasing; text
// top-left anchored at fixed point sizes in Arial, the picture's DPI following the screen's
// logical DPI times the ratio.
//
// Texts come in UTF-8 (the degree sign "º" as two bytes).
//
// A year of readings is 525,600 points a series, and a graph may hold a dozen series or more:
// a polyline keeps per pixel column its first, lowest, highest and last point (between
// missing readings), and a batch of circles keeps each distinct pixel position once. Upright
// lines (the markers a find puts on every found reading) are kept once per pixel column and
// ends in a run of the same colour and width.
#include "graphs/canvas.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_set>
#include <variant>
#include <vector>

class QPainter;

class QtCanvas : public Canvas {
public:
    // A white picture of `pixels` logical pixels at `pixelRatio` device pixels each; `dpi` sets
    // the size of the text (0: the screen's logical DPI).
    explicit QtCanvas(QSize pixels, double dpi = 0, double pixelRatio = 1);

    static double screenDpi();
    // The picture in device pixels, and in logical ones (the window's).
    QSize size() const { return m_size; }
    QSize logicalSize() const { return m_logicalSize; }
    double pixelRatio() const { return m_ratio; }
    double dpi() const { return m_dpi; }
    // The DPI of the device pixels: what a saved picture states, so it prints at its size.
    double pictureDpi() const { return m_dpi * m_ratio; }

    void clear() override;
    void setForeColor(uint32_t color) override;
    void setLineWidth(int width) override;
    void setFont(double pointSize, bool bold) override;
    void line(double x1, double y1, double x2, double y2) override;
    void polyline(double x0, double dx, std::span<const double> ys) override;
    void circle(double x, double y, double radius) override;
    void circles(double x0, double dx, std::span<const double> ys, double radius) override;
    void print(double x, double y, const std::string &text) override;
    // Each piece is reduced as it comes.
    void polylinePieces(double x0, double dx, const SeriesPieces &ys) override;
    void circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius) override;

    // The picture at its own size, brought up to date with what was drawn since the last call.
    const QImage &image() const;
    // The picture drawn afresh at another size in device pixels (a window that was resized).
    QImage imageAt(QSize pixels) const;
    // The picture drawn afresh at another number of device pixels per logical one (a saved
    // picture at a chosen resolution): pens and text scaled alike.
    QImage imageAtRatio(double ratio) const;
    // Replays the picture onto any painter whose device is size() pixels (SVG, PDF).
    void paint(QPainter &painter) const;
    // Draws what the picture holds onto another canvas, in user units (a report redraws a
    // window's graph at its own size and resolution).
    void replay(Canvas &target) const;

    // Which circles of a long series the picture keeps: every distinct pixel position (the
    // window's picture, the same pixels as every circle), or in each pixel column only the
    // lowest and the highest (a printed page: the same extent of ink in every pixel column,
    // while a year of dense readings at 300 dpi is not hundreds of thousands of vector
    // circles).
    enum class CircleKeep { EveryPosition, ColumnExtremes };
    void setCircleKeep(CircleKeep keep) { m_circleKeep = keep; }

    // Runs after every change of the picture (the window schedules a repaint).
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

    // What the picture holds: operations and the bytes they keep (for tests and the benchmark).
    std::size_t operationCount() const { return m_ops.size(); }
    std::size_t retainedBytes() const;

private:
    // Doubles: a reduced line's points must stay in the pixel column they were kept for.
    struct Segment {
        double x1, y1, x2, y2;
    };
    struct Point {
        double x, y;
    };
    struct Centre {
        float x, y;
    };
    struct Lines {
        QRgb color;
        int width;
        std::vector<Segment> segments;
    };
    // Circles of one radius, colour and pen; centres snapped to the pixel they land on.
    struct Stamps {
        QRgb color;
        int width;
        float radius;
        std::vector<Centre> centres;
    };
    struct Text {
        QRgb color;
        float pointSize;
        bool bold;
        float x, y;
        QString text;
    };
    using Operation = std::variant<Lines, Stamps, Text>;

    // The reductions of polyline and circles over readings 0 .. count - 1, which `feed(take)`
    // hands to take(i, y) in order: the whole series or its pieces alike.
    template <class Feed>
    void reduceLine(double x0, double dx, std::size_t count, Feed &&feed);
    template <class Feed>
    void reduceCircles(double x0, double dx, std::size_t count, double radius, Feed &&feed);

    Lines &linesToAppend();
    Stamps &stampsToAppend(double radius);
    std::optional<double> uprightColumn(double x, double y1, double y2);
    void changed();

    void render(QImage &target, std::size_t from) const;
    void renderAt(QImage &target, std::size_t from, double ratio) const;
    static void drawLines(QPainter &painter, const Lines &op, double sx, double sy, double ratio);
    static void drawText(QPainter &painter, const Text &op, double sx, double sy);
    static void drawCircles(QPainter &painter, const Stamps &op, double sx, double sy, double ratio);
    static void stamp(QImage &target, const Stamps &op, double sx, double sy, double ratio);

    double m_ratio;
    QSize m_logicalSize;
    QSize m_size;
    double m_dpi;
    QRgb m_color = qRgb(0, 0, 0);
    int m_width = 1;  // logical pixels
    double m_pointSize = 10;
    bool m_bold = false;
    CircleKeep m_circleKeep = CircleKeep::EveryPosition;
    std::vector<Operation> m_ops;
    std::function<void()> m_changed;
    // The upright lines of the last Lines operation, by pixel column and ends.
    struct Upright {
        double column, y1, y2;
        bool operator==(const Upright &) const = default;
    };
    struct UprightHash {
        std::size_t operator()(const Upright &u) const noexcept;
    };
    std::unordered_set<Upright, UprightHash> m_uprights;
    std::size_t m_uprightsOp = std::size_t(-1);

    // The picture in pixels at m_size; operations before m_rendered are in it.
    mutable QImage m_image;
    mutable std::size_t m_rendered = 0;
};
