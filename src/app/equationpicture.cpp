/*
 * Draws the VEZ equation and its legend with QPainter, both on the widget and into an image of any
 * size. Every size and offset is a multiple of one unit u, the main font's pixel size, taken from
 * the area. The helpers in the anonymous namespace draw and return their advance width; with a
 * null painter they only measure. draw() first measures the pieces to centre the whole, then draws
 * from left to right, each helper call moving x on by the width it returned.
 */
#include "app/equationpicture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

const QString minus = QStringLiteral("\u2212");
const QString delta = QStringLiteral("\u0394");

// Fonts in pixels so the drawing scales with the picture, not with the screen's DPI.
QFont pixelFont(const char *family, double px, bool italic = false)
{
    QFont f(QString::fromLatin1(family));
    // Rounded to the nearest whole pixel, with a floor of 1: 9.4 gives 9, 9.6 gives 10, and 0.3
    // gives 1.
    f.setPixelSize(std::max(1, int(px + 0.5)));
    f.setItalic(italic);
    return f;
}

// Draws (or, without a painter, only measures) text and returns its advance.
double text(QPainter *p, const QFont &f, double x, double baseline, const QString &s)
{
    if (p) {
        p->setFont(f);
        p->drawText(QPointF(x, baseline), s);
    }
    // The advance is returned whether or not a painter draws, so a measuring pass and a drawing
    // pass with the same font and text give the same width.
    return QFontMetricsF(f).horizontalAdvance(s);
}

// One term e^(-dH/RTi): "e", the exponent raised, the reading's index lowered inside it.
double expTerm(QPainter *p, double u, double x, double baseline, const QString &index)
{
    const QFont base = pixelFont("Liberation Serif", u, true);
    const QFont sup = pixelFont("Liberation Serif", u * 0.62, true);
    const QFont sub = pixelFont("Liberation Serif", u * 0.45, true);
    double w = text(p, base, x, baseline, QStringLiteral("e"));
    w += u * 0.05;
    // The exponent's baseline is raised 0.48u; the index then drops 0.16u from it, so it sits
    // 0.32u above the main baseline.
    const double supBase = baseline - u * 0.48;
    w += text(p, sup, x + w, supBase, minus + delta + QStringLiteral("H/RT"));
    w += text(p, sub, x + w, supBase + u * 0.16, index);
    return w;
}

// The sum of the exponential terms over the readings.
double termSum(QPainter *p, double u, double x, double baseline)
{
    const QFont op = pixelFont("Liberation Serif", u);
    double w = expTerm(p, u, x, baseline, QStringLiteral("1"));
    w += text(p, op, x + w, baseline, QStringLiteral(" + "));
    w += expTerm(p, u, x + w, baseline, QStringLiteral("2"));
    // Only three terms are drawn, for readings 1, 2 and n, with dots between.
    w += text(p, op, x + w, baseline, QStringLiteral(" + \u00B7\u00B7\u00B7 + "));
    w += expTerm(p, u, x + w, baseline, QStringLiteral("n"));
    return w;
}

// A quadratic curve from top to bottom whose control point lies at the inner side; at its middle
// the curve reaches halfway between outer and inner, so it bulges to the middle of its width.
void bracket(QPainter &p, double x, double top, double bottom, double width, bool left)
{
    QPainterPath path;
    const double outer = left ? x + width * 0.85 : x + width * 0.15;
    const double inner = left ? x + width * 0.15 : x + width * 0.85;
    path.moveTo(outer, top);
    path.quadTo(inner, (top + bottom) / 2, outer, bottom);
    p.drawPath(path);
}

} // namespace

EquationPicture::EquationPicture(QWidget *parent) : QWidget(parent) {}

QSize EquationPicture::sizeHint() const { return {600, 150}; }

// White ground first, then the same draw() over a rectangle at the origin, so the image matches
// what paintEvent draws for that size.
QImage EquationPicture::render(QSize size) const
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter p(&image);
    draw(p, QRect(QPoint(0, 0), size));
    return image;
}

void EquationPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    draw(p, rect());
}

void EquationPicture::draw(QPainter &p, const QRect &area) const
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(Qt::black, 1));

    // The unit u is the main font's pixel size; the layout below is about 20u wide and 6.4u high.
    const double u = std::max(6.0, std::min(area.height() / 6.6, area.width() / 21.0));
    const QFont base = pixelFont("Liberation Serif", u, true);
    const QFont upright = pixelFont("Liberation Serif", u);
    const QFont small = pixelFont("Liberation Serif", u * 0.6, true);
    const QFont legend = pixelFont("Liberation Sans", u * 0.5);

    // Widths first, to centre the whole.
    const double wLhs = text(nullptr, base, 0, 0, QStringLiteral("T")) + text(nullptr, small, 0, 0, QStringLiteral("k"))
                        + text(nullptr, upright, 0, 0, QStringLiteral(" = "));
    const double wLn = text(nullptr, upright, 0, 0, minus + QStringLiteral("ln"));
    const double wSum = termSum(nullptr, u, 0, 0);
    const double wBracket = u * 0.55;
    // The denominator is -ln, a 0.2u gap, two brackets of 0.55u each, and the sum; the outer
    // fraction bar spans this width.
    const double wDen = wLn + u * 0.2 + wBracket + wSum + wBracket;
    const double total = wLhs + wDen;

    // The left margin is never less than 0.3u, so an equation wider than the area starts there and
    // runs off the right edge.
    const double left = area.left() + std::max(u * 0.3, (area.width() - total) / 2);
    const double top = area.top() + u * 0.25;
    // The heights chain down from top at 0.25u: outer bar at 1.7u, sum baseline at 3.3u, inner bar
    // at 3.7u, n at 4.75u, and the legend at 5.9u, all inside the 6.6u the unit allows for.
    const double outerBar = top + u * 1.45;
    const double sumBase = outerBar + u * 1.6;
    const double innerBar = sumBase + u * 0.4;
    const double nBase = innerBar + u * 1.05;

    // T_k =
    double x = left;
    const double lhsBase = outerBar + u * 0.33;
    x += text(&p, base, x, lhsBase, QStringLiteral("T"));
    x += text(&p, small, x, lhsBase + u * 0.25, QStringLiteral("k"));
    x += text(&p, upright, x, lhsBase, QStringLiteral(" = "));

    // The outer fraction: dH/R over -ln(...).
    const double fracLeft = x;
    const QString numerator = delta + QStringLiteral("H / R");
    const double wNum = text(nullptr, base, 0, 0, numerator);
    // The numerator is centred over the whole denominator, with its baseline 0.3u above the outer
    // bar.
    text(&p, base, fracLeft + (wDen - wNum) / 2, outerBar - u * 0.3, numerator);
    p.drawLine(QPointF(fracLeft, outerBar), QPointF(fracLeft + wDen, outerBar));

    // The -ln sits 0.33u below the inner bar, the same offset T_k keeps from the outer bar.
    x += text(&p, upright, x, innerBar + u * 0.33, minus + QStringLiteral("ln"));
    x += u * 0.2;
    // The brackets run from just under the outer bar to just under n, so they enclose the whole
    // inner fraction.
    const double bracketTop = outerBar + u * 0.3;
    const double bracketBottom = nBase + u * 0.3;
    bracket(p, x, bracketTop, bracketBottom, wBracket, true);
    x += wBracket;
    // The returned width is not added here; x moves on by the measured wSum after the inner bar
    // and n are placed, which matches because both passes use the same fonts.
    termSum(&p, u, x, sumBase);
    p.drawLine(QPointF(x, innerBar), QPointF(x + wSum, innerBar));
    const double wN = text(nullptr, base, 0, 0, QStringLiteral("n"));
    text(&p, base, x + (wSum - wN) / 2, nBase, QStringLiteral("n"));
    x += wSum;
    bracket(p, x, bracketTop, bracketBottom, wBracket, false);

    // What the letters stand for.
    const QString words = delta + QStringLiteral("H: activation energy    R: gas constant, 0.0083144 kJ/(mole\u00B7K)    T")
                          + QStringLiteral("1 \u2026 Tn: readings in K");
    const double wWords = text(nullptr, legend, 0, 0, words);
    // The legend is grey and centred on its own width, not on the equation's, so it can be wider
    // than the equation.
    p.setPen(QColor(64, 64, 64));
    text(&p, legend, area.left() + std::max(u * 0.3, (area.width() - wWords) / 2), nBase + u * 1.15, words);
}
