#include "report/graphlayout.h"

#include "graphs/plotgeometry.h"

#include <QString>
#include <vector>

namespace {

// The drawing's 640 x 350 user scale widened by a legend column and heightened by a caption
// band, then scaled back into 640 x 350.
constexpr double kLegendShift = 28;  // clear of the widest axis number right of the frame
constexpr double kExtraRight = 90;
constexpr double kTopBand = 16;
constexpr double kSx = plot::kUserWidth / (plot::kUserWidth + kExtraRight);
constexpr double kSy = plot::kUserHeight / (plot::kUserHeight + kTopBand);
constexpr size_t kLegendChars = 18;
constexpr double kCaptionX = 85, kCaptionRow = 14;
constexpr double kDataLineY = 322;

} // namespace

std::string GraphPageLayout::shortened(const std::string &name, size_t chars)
{
    const QString w = QString::fromStdString(name);
    const qsizetype most = qsizetype(chars);
    if (w.size() <= most)
        return name;
    // A unit in brackets at the end ("[°C]", "[%]") stays whole when the name leaves room.
    QString unit;
    const qsizetype open = w.lastIndexOf(QLatin1Char('['));
    if (w.endsWith(QLatin1Char(']')) && open > 0 && w.size() - open + 2 < most)
        unit = QLatin1Char(' ') + w.mid(open);
    const QString head = w.left(most - 1 - unit.size()).trimmed();
    return (head + QChar(0x2026) + unit).toStdString();
}

inline double GraphPageLayout::x(double v) const { return (v >= plot::kLegendX ? v + kLegendShift : v) * kSx; }
inline double GraphPageLayout::y(double v) const { return (v + kTopBand) * kSy; }

void GraphPageLayout::setFont(double pointSize, bool bold) { m_to.setFont(pointSize * kSx, bold); }

void GraphPageLayout::line(double x1, double y1, double x2, double y2)
{
    // A legend's line moves with the legend, both ends alike.
    const double shift = x1 >= plot::kLegendX ? kLegendShift : 0;
    m_to.line((x1 + shift) * kSx, y(y1), (x2 + shift) * kSx, y(y2));
}

std::span<const double> GraphPageLayout::moved(std::span<const double> ys)
{
    m_moved.resize(ys.size());
    for (size_t i = 0; i < ys.size(); ++i)
        m_moved[i] = y(ys[i]);  // NaN stays NaN
    return m_moved;
}

SeriesPieces GraphPageLayout::moved(const SeriesPieces &ys) const
{
    return {ys.count, [this, &ys](size_t from, std::span<double> out) {
                ys.fill(from, out);
                for (double &v : out)
                    v = y(v);
            }};
}

void GraphPageLayout::polylinePieces(double x0, double dx, const SeriesPieces &ys)
{
    m_to.polylinePieces(x(x0), dx * kSx, moved(ys));
}

void GraphPageLayout::circlesPieces(double x0, double dx, const SeriesPieces &ys, double radius)
{
    m_to.circlesPieces(x(x0), dx * kSx, moved(ys), radius * kSx);
}

void GraphPageLayout::polyline(double x0, double dx, std::span<const double> ys)
{
    m_to.polyline(x(x0), dx * kSx, moved(ys));
}

void GraphPageLayout::circle(double cx, double cy, double radius) { m_to.circle(x(cx), y(cy), radius * kSx); }

void GraphPageLayout::circles(double x0, double dx, std::span<const double> ys, double radius)
{
    m_to.circles(x(x0), dx * kSx, moved(ys), radius * kSx);
}

namespace {

// The report's one degree sign in the graph's own texts ("(18.3-32.8ºC)"); a file's name, on
// the line that names it, keeps its characters.
std::string degrees(std::string text)
{
    if (text.rfind("File: ", 0) == 0)
        return text;
    for (size_t at = text.find("\xC2\xBA"); at != std::string::npos; at = text.find("\xC2\xBA", at))
        text.replace(at, 2, "\xC2\xB0");
    return text;
}

} // namespace

void GraphPageLayout::print(double px, double py, const std::string &shown)
{
    const std::string text = degrees(shown);
    if (px == kCaptionX && py < plot::kTop + 12) {
        // The caption lines (at 1 and 11) and the version line (at the frame's top), one under
        // one in the band above the frame.
        const int row = py < 6 ? 0 : py < plot::kTop - 4 ? 1 : 2;
        m_to.print(x(px), y(1 - kTopBand + kCaptionRow * row), text);
        return;
    }
    if (px == kCaptionX && py == kDataLineY) {
        m_to.print(x(px), y(py + kCaptionRow), text);
        return;
    }
    m_to.print(x(px), y(py), px >= plot::kLegendTextX ? shortened(text, kLegendChars) : text);
}
