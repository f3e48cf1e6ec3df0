/*
 * Converts twips to and from pixels through the primary screen's logical DPI and one process-wide
 * scale, rounding to the nearest pixel and keeping sizes at zero or above.
 */
#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace Twips {

namespace {

double g_scale = 1.0;

} // namespace

double scale() { return g_scale; }

// A factor that is not finite, or is zero or negative, sets the scale back to 1.
void setScale(double factor) { g_scale = std::isfinite(factor) && factor > 0 ? factor : 1.0; }

double fitScale(QSizeF designTwips, QSize available, double dpi)
{
    // Empty sizes, or a dpi that is zero, negative or NaN, give 1.
    if (designTwips.isEmpty() || available.isEmpty() || !(dpi > 0))
        return 1.0;
    const double perTwip = dpi / 1440.0;
    const double byWidth = available.width() / (designTwips.width() * perTwip);
    const double byHeight = available.height() / (designTwips.height() * perTwip);
    // 12000 by 9000 twips at 96 dpi is 800 by 600 pixels; on 640 by 600 the width gives 0.8 and
    // the height 1.0, so the result is 0.8.
    return std::clamp(std::min(byWidth, byHeight), 0.5, 1.0);
}

double pixelsPerTwip()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    // With no screen, 96 dpi is assumed.
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi / 1440.0 * g_scale;
}

// At 96 dpi and scale 1, 1440 twips give 96 pixels and 100 twips give 6.67, rounded to 7.
int toPixels(double twips) { return int(std::lround(twips * pixelsPerTwip())); }

double fromPixels(int pixels) { return pixels / pixelsPerTwip(); }

QRectF geometry(const QWidget *w)
{
    const QRect g = w->geometry();
    return QRectF(fromPixels(g.x()), fromPixels(g.y()), fromPixels(g.width()), fromPixels(g.height()));
}

void setGeometry(QWidget *w, double left, double top, double width, double height)
{
    // Only width and height are clamped at zero; a negative left or top is passed on as it is.
    w->setGeometry(toPixels(left), toPixels(top), std::max(0, toPixels(width)), std::max(0, toPixels(height)));
}

void move(QWidget *w, double left, double top) { w->move(toPixels(left), toPixels(top)); }

void resize(QWidget *w, double width, double height)
{
    w->resize(std::max(0, toPixels(width)), std::max(0, toPixels(height)));
}

void setWidth(QWidget *w, double width) { w->resize(std::max(0, toPixels(width)), w->height()); }

void setHeight(QWidget *w, double height) { w->resize(w->width(), std::max(0, toPixels(height))); }

} // namespace Twips
