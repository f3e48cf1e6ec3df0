#pragma once
// The picture of the VEZ equation, drawn by the program so it stays sharp at any screen
// resolution:  T = (dH/R) / -ln((e^(-dH/RT1) + ... + e^(-dH/RTn)) / n),  with its legend.
#include <QWidget>

class EquationPicture : public QWidget {
    Q_OBJECT
public:
    explicit EquationPicture(QWidget *parent = nullptr);
    QSize sizeHint() const override;
    // The picture as an image of the given size (what paintEvent draws).
    QImage render(QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void draw(QPainter &p, const QRect &area) const;
};
