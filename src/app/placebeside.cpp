/*
 * Moves a window against the left or right edge of another window's frame, with the tops aligned,
 * and pulls it back where it would leave the screen. Pixels are turned into twips measured from
 * the screen's corner, the position is worked out and floored in twips, and the result is turned
 * back into pixels. The whole step runs under ErrorReport::runModule with tag p05.
 */
#include "app/placebeside.h"

#include "app/errorreport.h"
#include "app/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

void placeBeside(QWidget *child, QWidget *parent, bool toLeft, ErrorReport &errors)
{
    errors.runModule("p05", [&] {
        // Uses the primary screen when the parent has no screen yet.
        const QScreen *screen = parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen->geometry();
        const double screenWidth = Twips::fromPixels(area.width());
        const double screenHeight = Twips::fromPixels(area.height());
        const QRect p = parent->frameGeometry();
        const double parentLeft = Twips::fromPixels(p.x() - area.x());
        const double parentTop = Twips::fromPixels(p.y() - area.y());
        const double parentWidth = Twips::fromPixels(p.width());
        const double childWidth = Twips::fromPixels(child->frameGeometry().width());
        const double childHeight = Twips::fromPixels(child->frameGeometry().height());

        double x;
        if (toLeft) {
            x = std::floor(parentLeft - childWidth);
            // On the left, the child is held at the screen's left edge, which can make it overlap
            // the parent.
            if (x < 0)
                x = 0;
        } else {
            x = std::floor(parentLeft + parentWidth);
            // On the right, a child that would pass the screen's right edge is pulled back so that
            // its right edge meets the screen's.
            if (x + childWidth > screenWidth)
                x = std::floor(screenWidth - childWidth);
        }
        double y = std::floor(parentTop);
        // Only the bottom edge is checked here, and this value is not floored.
        if (y + childHeight > screenHeight)
            y = screenHeight - childHeight;
        child->move(area.x() + Twips::toPixels(x), area.y() + Twips::toPixels(y));
    });
}
