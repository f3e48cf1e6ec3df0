#pragma once
// The maker's small logo: a thermometer on a red badge above the name "Kalorix Labs".
#include <QWidget>

class MakerLogo : public QWidget {
    Q_OBJECT
public:
    explicit MakerLogo(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
