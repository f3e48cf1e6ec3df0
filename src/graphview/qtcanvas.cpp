#include "graphview/qtcanvas.h"

#include "graphview/bgrcolor.h"
#include "graphs/plotgeometry.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineF>
#include <QPainter>
#include <QPen>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// A reading far outside the picture (a logger's -9999) still has to reach the rasteriser as a
// line that leaves the picture, not as a coordinate it cannot hold.
constexpr double pixelLimit = 1.0e5;

double clampPixel(double v) { return std::clamp(v, -pixelLimit, pixelLimit); }

// floor and round for the per-reading loops: the library calls cost more than the rest of
// the loop. Callers pass finite values; they are clamped so the integer conversion holds.
inline double floorFast(double v)
{
    v = std::clamp(v, -1.0e15, 1.0e15);
    const double t = double(int64_t(v));
    return t > v ? t - 1 : t;
}

inline double roundFast(double v) { return floorFast(v + 0.5); }

// The pixel column of evenly spaced readings, floor or round of (x0 + i * dx) * sx, worked out
// once per run of readings that share a column. With dx > 0 the column only grows with i, so
// the run ends where the spacing says, checked with the very same sum at its ends: each
// reading's column is exactly what working it out alone gives. Other spacings work out every
// reading's column.
template <bool Round>
class PixelColumns {
public:
    PixelColumns(double x0, double dx, double sx, std::size_t count) : m_x0(x0), m_dx(dx), m_sx(sx), m_count(count) {}
    double at(std::size_t i)
    {
        if (i >= m_end || i < m_start)
            start(i);
        return m_column;
    }

private:
    double exact(std::size_t i) const
    {
        const double x = (m_x0 + double(i) * m_dx) * m_sx;
        return Round ? roundFast(x) : floorFast(x);
    }
    void start(std::size_t i)
    {
        m_start = i;
        m_column = exact(i);
        std::size_t end = i + 1;
        if (m_dx > 0) {
            // Where the next column begins, near enough; then exactly.
            const double next = std::ceil(((m_column + (Round ? 0.5 : 1.0)) / m_sx - m_x0) / m_dx);
            if (next > double(end))
                end = next < double(m_count) ? std::size_t(next) : m_count;
            while (end > i + 1 && exact(end - 1) != m_column)
                --end;
            while (end < m_count && exact(end) == m_column)
                ++end;
        }
        m_end = end;
    }
    double m_x0, m_dx, m_sx;
    std::size_t m_count;
    std::size_t m_start = 0, m_end = 0;  // readings m_start .. m_end - 1 lie in m_column
    double m_column = 0;
};

// Thin lines get their end pixel as well; wide ones round ends so the pieces of a reduced
// line join without notches.
// Widths are logical pixels; a picture of `ratio` device pixels per logical one draws them
// that much wider.
int deviceWidth(int width, double ratio) { return std::max(1, int(std::lround(width * ratio))); }

QPen penFor(QRgb color, int width, double ratio)
{
    const int w = deviceWidth(width, ratio);
    return QPen(QColor::fromRgb(color), w, Qt::SolidLine, w <= 1 ? Qt::SquareCap : Qt::RoundCap, Qt::RoundJoin);
}

QFont fontFor(double pointSize, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    return font;
}

void setDpi(QImage &image, double dpi)
{
    const int dotsPerMeter = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

QImage whiteImage(QSize size, double dpi)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    setDpi(image, dpi);
    return image;
}

} // namespace

std::size_t QtCanvas::UprightHash::operator()(const Upright &u) const noexcept
{
    std::uint64_t bits[3];
    std::memcpy(&bits[0], &u.column, sizeof(double));
    std::memcpy(&bits[1], &u.y1, sizeof(double));
    std::memcpy(&bits[2], &u.y2, sizeof(double));
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint64_t b : bits)
        h = (h ^ b) * 1099511628211ull;
    return std::size_t(h);
}

QtCanvas::QtCanvas(QSize pixels, double dpi, double pixelRatio)
    : m_ratio(pixelRatio > 0 && std::isfinite(pixelRatio) ? pixelRatio : 1.0),
      m_logicalSize(std::max(1, pixels.width()), std::max(1, pixels.height())),
      m_size(std::max(1, int(std::lround(m_logicalSize.width() * m_ratio))),
             std::max(1, int(std::lround(m_logicalSize.height() * m_ratio)))),
      m_dpi(dpi > 0 ? dpi : screenDpi())
{
}

double QtCanvas::screenDpi()
{
    const QScreen *screen = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

void QtCanvas::changed()
{
    if (m_changed)
        m_changed();
}

void QtCanvas::clear()
{
    m_ops.clear();
    m_ops.shrink_to_fit();
    m_uprights.clear();
    m_uprightsOp = std::size_t(-1);
    m_rendered = 0;
    if (!m_image.isNull())
        m_image.fill(Qt::white);
    changed();
}

void QtCanvas::setForeColor(uint32_t color) { m_color = rgbFromBgr(color); }

void QtCanvas::setLineWidth(int width) { m_width = std::max(1, width); }

void QtCanvas::setFont(double pointSize, bool bold)
{
    m_pointSize = pointSize;
    m_bold = bold;
}

// Drawing that follows drawing of the same kind and style joins the last operation, as long
// as that one has not been put into the pixels yet.
QtCanvas::Lines &QtCanvas::linesToAppend()
{
    if (!m_ops.empty() && m_ops.size() > m_rendered) {
        if (auto *last = std::get_if<Lines>(&m_ops.back()); last && last->color == m_color && last->width == m_width)
            return *last;
    }
    return std::get<Lines>(m_ops.emplace_back(Lines{m_color, m_width, {}}));
}

QtCanvas::Stamps &QtCanvas::stampsToAppend(double radius)
{
    if (!m_ops.empty() && m_ops.size() > m_rendered) {
        if (auto *last = std::get_if<Stamps>(&m_ops.back());
            last && last->color == m_color && last->width == m_width && last->radius == float(radius))
            return *last;
    }
    return std::get<Stamps>(m_ops.emplace_back(Stamps{m_color, m_width, float(radius), {}}));
}

void QtCanvas::line(double x1, double y1, double x2, double y2)
{
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2))
        return;
    Lines &op = linesToAppend();
    if (x1 == x2) {
        const std::optional<double> x = uprightColumn(x1, y1, y2);
        if (!x)
            return;  // the same pixels are already in this run of lines
        x1 = x2 = *x;
    }
    op.segments.push_back({x1, y1, x2, y2});
    changed();
}

// A find on a year of readings marks every reading it found: half a million upright lines
// on 640-odd pixel columns. Within one run of lines of a colour and width (the last
// operation), an upright line with the same ends in a pixel column already marked adds no
// ink. The line kept stands on its column exactly (the rasteriser puts x on the pixel
// ceil(x - 0.5)), so the picture is the one every line would give. Nothing when it is there.
std::optional<double> QtCanvas::uprightColumn(double x, double y1, double y2)
{
    const std::size_t op = m_ops.size() - 1;
    if (op != m_uprightsOp) {
        m_uprights.clear();
        m_uprightsOp = op;
    }
    const double sx = m_size.width() / plot::kUserWidth;
    const double column = std::ceil(clampPixel(x * sx) - 0.5);
    if (!m_uprights.insert(Upright{column, y1, y2}).second)
        return std::nullopt;
    return column / sx;
}

namespace {

// Pieces of a series as its reductions read them: small enough to stay in the cache.
constexpr std::size_t kPiece = 8192;

// Hands readings 0 .. ys.count - 1 to take(i, y), a piece at a time.
template <class Take>
void readPieces(const SeriesPieces &ys, Take &&take)
{
    std::vector<double> piece(std::min(ys.count, kPiece));
    for (std::size_t from = 0; from < ys.count; from += kPiece) {
        const std::span<double> part = std::span<double>(piece).first(std::min(kPiece, ys.count - from));
        ys.fill(from, part);
        for (std::size_t k = 0; k < part.size(); ++k)
            take(from + k, part[k]);
    }
}

} // namespace

// Per pixel column the line keeps the first, lowest, highest and last reading of each unbroken
// stretch, joined in reading order: what a column of pixels can show of the readings in it.
template <class Feed>
void QtCanvas::reduceLine(double x0, double dx, std::size_t count, Feed &&feed)
{
    if (count < 2 || !std::isfinite(x0) || !std::isfinite(dx))
        return;
    struct Kept {
        std::size_t i;
        double y;
    };
    const double sx = m_size.width() / plot::kUserWidth;
    std::vector<Segment> segments;
    bool havePrevious = false;
    Point previous{};
    auto keep = [&](const Kept &k) {
        const Point p{x0 + double(k.i) * dx, k.y};
        if (havePrevious)
            segments.push_back({previous.x, previous.y, p.x, p.y});
        previous = p;
        havePrevious = true;
    };

    PixelColumns<false> columns(x0, dx, sx, count);
    bool open = false;
    double column = 0;
    Kept first{}, low{}, high{}, last{};
    auto flush = [&] {
        if (!open)
            return;
        open = false;
        keep(first);
        const Kept &a = low.i < high.i ? low : high;
        const Kept &b = low.i < high.i ? high : low;
        if (a.i != first.i && a.i != last.i)
            keep(a);
        if (b.i != a.i && b.i != first.i && b.i != last.i)
            keep(b);
        if (last.i != first.i)
            keep(last);
    };

    feed([&](std::size_t i, double y) {
        if (!std::isfinite(y)) {
            flush();
            havePrevious = false;
            return;
        }
        const double col = columns.at(i);
        if (open && col != column)
            flush();
        if (!open) {
            open = true;
            column = col;
            first = low = high = last = {i, y};
            return;
        }
        if (y < low.y)
            low = {i, y};
        if (y > high.y)
            high = {i, y};
        last = {i, y};
    });
    flush();

    if (segments.empty())
        return;
    Lines &op = linesToAppend();
    op.segments.insert(op.segments.end(), segments.begin(), segments.end());
    changed();
}

void QtCanvas::polyline(double x0, double dx, std::span<const double> ys)
{
    reduceLine(x0, dx, ys.size(), [&](auto &&take) {
        for (std::size_t i = 0; i < ys.size(); ++i)
            take(i, ys[i]);
    });
}

void QtCanvas::polylinePieces(double x0, double dx, const SeriesPieces &ys)
{
    reduceLine(x0, dx, ys.count, [&](auto &&take) { readPieces(ys, take); });
}

void QtCanvas::circle(double x, double y, double radius)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(radius) || radius < 0)
        return;
    const double sx = m_size.width() / plot::kUserWidth;
    const double sy = m_size.height() / plot::kUserHeight;
    const double cx = roundFast(clampPixel(x * sx));
    const double cy = roundFast(clampPixel(y * sy));
    stampsToAppend(radius).centres.push_back({float(cx / sx), float(cy / sy)});
    changed();
}

// Circles that land on the same pixel look the same: each position is kept once. Readings
// are evenly spaced, so the positions of one pixel column come one after another and a
// column's worth of flags is enough. Keeping a column's extremes only, its lowest and highest
// circle stand for the rest: every circle has the same shape, so in any pixel column the
// topmost ink of a centre column's circles is its highest circle's and the lowest ink its
// lowest circle's.
template <class Feed>
void QtCanvas::reduceCircles(double x0, double dx, std::size_t count, double radius, Feed &&feed)
{
    if (count == 0 || !std::isfinite(x0) || !std::isfinite(dx) || !std::isfinite(radius) || radius < 0)
        return;
    const int w = m_size.width();
    const int h = m_size.height();
    const double sx = w / plot::kUserWidth;
    const double sy = h / plot::kUserHeight;
    // Centres a little outside the picture still put ink on its edge.
    const int margin = int(std::ceil(radius * sx)) + deviceWidth(m_width, m_ratio) + 1;
    const bool extremes = m_circleKeep == CircleKeep::ColumnExtremes;
    std::vector<uint8_t> seen(extremes ? 0 : std::size_t(h + 2 * margin));
    std::vector<int> marked;
    PixelColumns<true> columns(x0, dx, sx, count);
    double column = std::numeric_limits<double>::quiet_NaN();
    std::vector<Centre> centres;
    const auto keep = [&](double px, double py) { centres.push_back({float(px / sx), float(py / sy)}); };
    const auto inside = [&](double py) { return py >= -margin && py < h + margin; };
    // Keeping the extremes, a column's readings that land in the picture lie between its
    // highest and its lowest such reading (a pixel row only grows with the height): only a
    // reading beyond them is worked out in pixels.
    double highest = 0, lowest = 0;
    const auto closeColumn = [&] {
        if (!extremes || std::isnan(column))
            return;
        const double top = roundFast(highest * sy), bottom = roundFast(lowest * sy);
        keep(column, top);
        if (bottom != top)
            keep(column, bottom);
    };
    feed([&](std::size_t i, double y) {
        if (!std::isfinite(y))
            return;
        const double px = columns.at(i);
        if (!(px >= -margin && px < w + margin))
            return;
        if (extremes) {
            if (px == column) {
                if (y < highest) {
                    if (inside(roundFast(y * sy)))
                        highest = y;
                } else if (y > lowest) {
                    if (inside(roundFast(y * sy)))
                        lowest = y;
                }
                return;
            }
            if (!inside(roundFast(y * sy)))
                return;
            closeColumn();
            column = px;
            highest = lowest = y;
            return;
        }
        const double py = roundFast(y * sy);
        if (!inside(py))
            return;
        if (px != column) {
            for (int k : marked)
                seen[std::size_t(k)] = 0;
            marked.clear();
            column = px;
        }
        const int key = int(py) + margin;
        if (seen[std::size_t(key)])
            return;
        seen[std::size_t(key)] = 1;
        marked.push_back(key);
        keep(px, py);
    });
    closeColumn();
    if (centres.empty())
        return;
    Stamps &op = stampsToAppend(radius);
    op.centres.insert(op.centres.end(), centres.begin(), centres.end());
    changed();
}

void QtCanvas::circles(double x0, double dx, std::span<const double> ys, double radius)
{
    reduceCircles(x0, dx, ys.size(), radius, [&](auto &&take) {
        for (std::size_t i = 0; i < ys.size(); ++i)
            take(i, ys[i]);
    });
}

void QtCanvas::circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius)
{
    reduceCircles(x0, dx, ys.count, radius, [&](auto &&take) { readPieces(ys, take); });
}

void QtCanvas::print(double x, double y, const std::string &text)
{
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    m_ops.emplace_back(Text{m_color, float(m_pointSize), m_bold, float(x), float(y), QString::fromStdString(text)});
    changed();
}

const QImage &QtCanvas::image() const
{
    if (m_image.size() != m_size) {
        m_image = whiteImage(m_size, pictureDpi());
        m_rendered = 0;
    }
    if (m_rendered < m_ops.size()) {
        render(m_image, m_rendered);
        m_rendered = m_ops.size();
    }
    return m_image;
}

QImage QtCanvas::imageAt(QSize pixels) const
{
    if (pixels == m_size)
        return image();
    QImage picture = whiteImage(pixels.expandedTo(QSize(1, 1)), pictureDpi());
    render(picture, 0);
    return picture;
}

QImage QtCanvas::imageAtRatio(double ratio) const
{
    if (!(ratio > 0) || !std::isfinite(ratio) || ratio == m_ratio)
        return image();
    const QSize pixels(std::max(1, int(std::lround(m_logicalSize.width() * ratio))),
                       std::max(1, int(std::lround(m_logicalSize.height() * ratio))));
    QImage picture = whiteImage(pixels, m_dpi * ratio);
    renderAt(picture, 0, ratio);
    return picture;
}

void QtCanvas::render(QImage &target, std::size_t from) const { renderAt(target, from, m_ratio); }

void QtCanvas::renderAt(QImage &target, std::size_t from, double ratio) const
{
    const double sx = target.width() / plot::kUserWidth;
    const double sy = target.height() / plot::kUserHeight;
    QPainter painter;
    for (std::size_t i = from; i < m_ops.size(); ++i) {
        if (const auto *stamps = std::get_if<Stamps>(&m_ops[i])) {
            if (painter.isActive())
                painter.end();
            stamp(target, *stamps, sx, sy, ratio);
            continue;
        }
        if (!painter.isActive()) {
            painter.begin(&target);
            painter.setRenderHint(QPainter::Antialiasing, false);
        }
        if (const auto *lines = std::get_if<Lines>(&m_ops[i]))
            drawLines(painter, *lines, sx, sy, ratio);
        else
            drawText(painter, std::get<Text>(m_ops[i]), sx, sy);
    }
}

void QtCanvas::paint(QPainter &painter) const
{
    const double sx = m_size.width() / plot::kUserWidth;
    const double sy = m_size.height() / plot::kUserHeight;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRect(QPoint(0, 0), m_size), Qt::white);
    for (const Operation &op : m_ops) {
        if (const auto *lines = std::get_if<Lines>(&op))
            drawLines(painter, *lines, sx, sy, m_ratio);
        else if (const auto *stamps = std::get_if<Stamps>(&op))
            drawCircles(painter, *stamps, sx, sy, m_ratio);
        else
            drawText(painter, std::get<Text>(op), sx, sy);
    }
    painter.restore();
}

void QtCanvas::replay(Canvas &target) const
{
    const auto bgr = [](QRgb c) { return plot::rgb(qRed(c), qGreen(c), qBlue(c)); };
    for (const Operation &op : m_ops) {
        if (const auto *lines = std::get_if<Lines>(&op)) {
            target.setForeColor(bgr(lines->color));
            target.setLineWidth(lines->width);
            for (const Segment &s : lines->segments)
                target.line(s.x1, s.y1, s.x2, s.y2);
        } else if (const auto *stamps = std::get_if<Stamps>(&op)) {
            target.setForeColor(bgr(stamps->color));
            target.setLineWidth(stamps->width);
            for (const Centre &c : stamps->centres)
                target.circle(c.x, c.y, stamps->radius);
        } else {
            const Text &t = std::get<Text>(op);
            target.setForeColor(bgr(t.color));
            target.setFont(t.pointSize, t.bold);
            target.print(t.x, t.y, t.text.toStdString());
        }
    }
}

// Wide lines in batches: one drawLines call costs about what one drawLine does.
void QtCanvas::drawLines(QPainter &painter, const Lines &op, double sx, double sy, double ratio)
{
    painter.setPen(penFor(op.color, op.width, ratio));
    constexpr std::size_t batch = 4096;
    std::vector<QLineF> lines;
    lines.reserve(std::min(batch, op.segments.size()));
    for (std::size_t start = 0; start < op.segments.size(); start += batch) {
        lines.clear();
        const std::size_t end = std::min(op.segments.size(), start + batch);
        for (std::size_t i = start; i < end; ++i) {
            const Segment &s = op.segments[i];
            lines.emplace_back(clampPixel(s.x1 * sx), clampPixel(s.y1 * sy), clampPixel(s.x2 * sx),
                               clampPixel(s.y2 * sy));
        }
        painter.drawLines(lines.data(), int(lines.size()));
    }
}

void QtCanvas::drawText(QPainter &painter, const Text &op, double sx, double sy)
{
    const QFont font = fontFor(op.pointSize, op.bold);
    painter.setFont(font);
    painter.setPen(QColor::fromRgb(op.color));
    const QFontMetricsF metrics(font, painter.device());
    painter.drawText(QPointF(clampPixel(op.x * sx), clampPixel(op.y * sy) + metrics.ascent()), op.text);
}

void QtCanvas::drawCircles(QPainter &painter, const Stamps &op, double sx, double sy, double ratio)
{
    painter.setPen(penFor(op.color, op.width, ratio));
    painter.setBrush(Qt::NoBrush);
    const double r = op.radius * sx;
    for (const Centre &c : op.centres)
        painter.drawEllipse(QPointF(roundFast(c.x * sx), roundFast(c.y * sy)), r, r);
}

// The circle is drawn once into a small sprite; every centre then copies its ink pixels,
// which is what drawing the same circle there would give, at a fraction of the cost.
void QtCanvas::stamp(QImage &target, const Stamps &op, double sx, double sy, double ratio)
{
    const double r = op.radius * sx;
    const int reach = int(std::ceil(r)) + deviceWidth(op.width, ratio) + 1;
    const int side = 2 * reach + 1;
    QImage sprite(side, side, QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(penFor(op.color, op.width, ratio));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QPointF(reach, reach), r, r);
    }
    struct Ink {
        int dx, dy;
    };
    std::vector<Ink> ink;
    for (int y = 0; y < side; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(sprite.constScanLine(y));
        for (int x = 0; x < side; ++x)
            if (qAlpha(row[x]) != 0)
                ink.push_back({x - reach, y - reach});
    }
    if (ink.empty())
        return;

    const int w = target.width();
    const int h = target.height();
    const qsizetype stride = target.bytesPerLine() / qsizetype(sizeof(QRgb));
    std::vector<qsizetype> offsets;
    offsets.reserve(ink.size());
    for (const Ink &k : ink)
        offsets.push_back(qsizetype(k.dy) * stride + k.dx);
    auto *pixels = reinterpret_cast<QRgb *>(target.bits());
    const QRgb color = op.color | 0xFF000000u;
    for (const Centre &c : op.centres) {
        const double fx = roundFast(c.x * sx);
        const double fy = roundFast(c.y * sy);
        if (!(fx > -reach - 1 && fx < w + reach + 1 && fy > -reach - 1 && fy < h + reach + 1))
            continue;
        const int cx = int(fx);
        const int cy = int(fy);
        if (cx >= reach && cx < w - reach && cy >= reach && cy < h - reach) {
            QRgb *centre = pixels + qsizetype(cy) * stride + cx;
            for (qsizetype off : offsets)
                centre[off] = color;
            continue;
        }
        for (const Ink &k : ink) {
            const int x = cx + k.dx;
            const int y = cy + k.dy;
            if (x >= 0 && x < w && y >= 0 && y < h)
                pixels[qsizetype(y) * stride + x] = color;
        }
    }
}

std::size_t QtCanvas::retainedBytes() const
{
    std::size_t bytes = m_ops.capacity() * sizeof(Operation);
    for (const Operation &op : m_ops) {
        if (const auto *lines = std::get_if<Lines>(&op))
            bytes += lines->segments.capacity() * sizeof(Segment);
        else if (const auto *stamps = std::get_if<Stamps>(&op))
            bytes += stamps->centres.capacity() * sizeof(Centre);
        else
            bytes += std::size_t(std::get<Text>(op).text.capacity()) * sizeof(QChar);
    }
    return bytes;
}
