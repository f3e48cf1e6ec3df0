#include "graphview/plotpicture.h"

#include "graphs/plotgeometry.h"
#include "graphview/qtcanvas.h"

#include <QMouseEvent>
#include <QPainter>

PlotPicture::PlotPicture(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);  // the pointer is followed without a button, too
    setFocusPolicy(Qt::NoFocus);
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
    if (!m_drawing) {
        QImage blank(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    if (size() == m_drawing->size())
        return m_drawing->image();
    if (m_rescaledStale || m_rescaled.size() != size()) {
        m_rescaled = m_drawing->imageAt(size());
        m_rescaledStale = false;
    }
    return m_rescaled;
}

QPointF PlotPicture::toUser(QPointF pixel) const
{
    return {pixel.x() * plot::kUserWidth / std::max(1, width()), pixel.y() * plot::kUserHeight / std::max(1, height())};
}

void PlotPicture::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), shownImage(), event->rect());
}

void PlotPicture::mousePressEvent(QMouseEvent *event)
{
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
