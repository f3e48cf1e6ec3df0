/*
 * Shows a window's QtCanvas and turns mouse events into signals in user units. setDrawing and
 * drawingChanged mark the rescaled copy stale and schedule a repaint. paintEvent then takes
 * shownImage, which uses the canvas's own image when the sizes match and otherwise a cached render
 * at the box's device-pixel size. Presses and releases of the right button are not reported; moves
 * always are.
 */
#include "graphview/plotpicture.h"

#include "graphs/plotgeometry.h"
#include "graphview/qtcanvas.h"

#include <QMouseEvent>
#include <QPainter>

PlotPicture::PlotPicture(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);  // the pointer is followed without a button, too
    // The picture never takes keyboard focus.
    setFocusPolicy(Qt::NoFocus);
    // paintEvent covers its whole area with the picture, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PlotPicture::setDrawing(const QtCanvas *drawing)
{
    m_drawing = drawing;
    drawingChanged();
}

void PlotPicture::drawingChanged()
{
    m_rescaledStale = true;
    update();
}

QImage PlotPicture::shownImage() const
{
    // For example, a 400 x 200 box at ratio 1.5 needs 600 x 300 pixels; a collapsed box still gets
    // 1 x 1.
    const QSize pixels = (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
    if (!m_drawing) {
        QImage blank(pixels, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    // At the drawing's own size, the canvas's image is used as it is, with no render of its own.
    if (pixels == m_drawing->size())
        return m_drawing->image();
    // A new render is made only after the drawing changed or the box was resized.
    if (m_rescaledStale || m_rescaled.size() != pixels) {
        m_rescaled = m_drawing->imageAt(pixels);
        m_rescaledStale = false;
    }
    return m_rescaled;
}

QPointF PlotPicture::toUser(QPointF pixel) const
{
    // With kUserWidth 640, pixel 320 of a 1280-wide box is x 160. The max keeps a zero-size box
    // from dividing by zero.
    return {pixel.x() * plot::kUserWidth / std::max(1, width()), pixel.y() * plot::kUserHeight / std::max(1, height())};
}

void PlotPicture::paintEvent(QPaintEvent *event)
{
    // The picture has the screen's device pixels: one of its pixels on each of the screen's.
    QPainter painter(this);
    const QImage picture = shownImage();
    const QRectF area(event->rect());
    // rx and ry map logical pixels to picture pixels: at ratio 2, area (10, 10, 50, 20) is taken
    // from (20, 20, 100, 40).
    const double rx = picture.width() / double(std::max(1, width()));
    const double ry = picture.height() / double(std::max(1, height()));
    painter.drawImage(area, picture, QRectF(area.x() * rx, area.y() * ry, area.width() * rx, area.height() * ry));
}

void PlotPicture::mousePressEvent(QMouseEvent *event)
{
    // The right button opens the copy and save menu, so it is not reported.
    if (event->button() != Qt::RightButton)
        emit pressed(toUser(event->position()));
}

void PlotPicture::mouseMoveEvent(QMouseEvent *event) { emit moved(toUser(event->position())); }

void PlotPicture::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        emit released(toUser(event->position()));
}

void PlotPicture::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    emit left();
}
