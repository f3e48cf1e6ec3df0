#pragma once
// The picture box of a graph window (picPlot): shows a QtCanvas, rescaled from its retained
// drawing when the box is not the drawing's size, and reports the mouse in user units (the
// picture's 640 x 350 scale), whatever button is used, except the one that opens the copy/save
// menu: that button only brings the menu.
#include <QImage>
#include <QPointF>
#include <QWidget>

class QtCanvas;

class PlotPicture : public QWidget {
    Q_OBJECT
public:
    explicit PlotPicture(QWidget *parent = nullptr);

    void setDrawing(const QtCanvas *drawing);
    // The drawing changed: schedule a repaint.
    void drawingChanged();
    // The picture as shown, at the box's size.
    QImage shownImage() const;
    QPointF toUser(QPointF pixel) const;

signals:
    void pressed(QPointF user);
    void moved(QPointF user);
    void released(QPointF user);
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    const QtCanvas *m_drawing = nullptr;
    mutable QImage m_rescaled;      // the drawing at the box's size when the two differ
    mutable bool m_rescaledStale = true;
};
