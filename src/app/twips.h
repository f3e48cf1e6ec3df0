#pragma once
// The program places its controls in twips (1440 per inch, 15 per pixel at 96 dpi). Geometry
// stays in twips in the handlers and is converted here, at the Qt boundary, with the screen's
// logical DPI, so rules that test an exact size keep holding.
//
// On a screen smaller than the window's design the whole window is drawn smaller: every twip
// is worth fewer pixels (scale below 1) and the window's fonts shrink with it, so the layout
// keeps its proportions and nothing is cut off. The rules in twips hold at any scale.
#include <QRect>
#include <QSize>

class QWidget;

namespace Twips {
double pixelsPerTwip();                 // logical DPI / 1440 of the primary screen (1/15 at 96 dpi) x scale
// The factor the window is drawn at: 1 at its design size, less on a smaller screen.
double scale();
void setScale(double factor);
// The factor that fits a design of `designTwips` onto `available` logical pixels at `dpi`:
// never above 1, never below 0.5 (the window stays readable and scrolls beyond that).
double fitScale(QSizeF designTwips, QSize available, double dpi);
int toPixels(double twips);
double fromPixels(int pixels);
// Geometry of a widget in twips, relative to its parent.
QRectF geometry(const QWidget *w);
void setGeometry(QWidget *w, double left, double top, double width, double height);
void move(QWidget *w, double left, double top);
void resize(QWidget *w, double width, double height);
// One side only; the other keeps its pixels exactly (no round trip through twips).
void setWidth(QWidget *w, double width);
void setHeight(QWidget *w, double height);
} // namespace Twips
