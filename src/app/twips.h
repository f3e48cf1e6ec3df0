#pragma once
// The program places its controls in twips (1440 per inch, 15 per pixel at 96 dpi). Geometry
// stays in twips in the handlers and is converted here, at the Qt boundary, with the screen's
// logical DPI, so rules that test an exact size keep holding.
#include <QRect>

class QWidget;

namespace Twips {
double pixelsPerTwip();                 // logical DPI / 1440 of the primary screen (1/15 at 96 dpi)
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
