/*
 * Paints the maker's logo with QPainter: a rounded red badge holding a white thermometer, with the
 * maker's name in a darker red beneath it. Every measure is a fraction of the widget's current
 * size, so the drawing scales with the widget, and sizeHint only suggests 60 by 46 pixels.
 */
#include "app/makerlogo.h"

#include "app/makertexts.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

MakerLogo::MakerLogo(QWidget *parent) : QWidget(parent) {}

QSize MakerLogo::sizeHint() const { return {60, 46}; }

void MakerLogo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so antialiased one-pixel edges stay inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The name strip takes 28% of the height, but at least 9 pixels. At the 46-pixel hint, r is 45
    // high, so the strip is 12.6 and the badge about 32.4.
    const double textHeight = std::max(9.0, r.height() * 0.28);
    const QRectF badge(r.left(), r.top(), r.width(), r.height() - textHeight);

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(178, 34, 34));
    p.drawRoundedRect(badge, 5, 5);

    // The thermometer: a stem and a bulb, with the mercury in white.
    const double cx = badge.center().x();
    const double stemW = std::max(3.0, badge.width() * 0.1);
    const double bulbR = stemW * 1.1;
    const double stemTop = badge.top() + badge.height() * 0.15;
    const double bulbY = badge.bottom() - bulbR - badge.height() * 0.12;
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(cx - stemW / 2, stemTop, stemW, bulbY - stemTop), stemW / 2, stemW / 2);
    p.drawEllipse(QPointF(cx, bulbY), bulbR, bulbR);
    p.setPen(QPen(Qt::white, 1));
    // Three ticks, at a quarter, a half and three quarters of the way down the stem, just right of
    // it.
    for (int i = 1; i <= 3; ++i) {
        const double y = stemTop + (bulbY - stemTop) * i / 4.0;
        p.drawLine(QPointF(cx + stemW, y), QPointF(cx + stemW * 2, y));
    }

    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(int(textHeight * 0.8));
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(120, 20, 20));
    // The text box reaches 4 pixels past each side, so a name a little wider than the badge is
    // still centred on it.
    p.drawText(QRectF(r.left() - 4, badge.bottom(), r.width() + 8, textHeight), Qt::AlignCenter, MakerTexts::logoName);
}
