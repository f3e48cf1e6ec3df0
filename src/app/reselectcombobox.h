#pragma once
// A drop-down list that also reports a pick of the entry that is already chosen: picking the
// same file again must load it again. currentIndexChanged covers every other pick, made by the
// user or by code.
#include <QComboBox>

class ReselectComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ReselectComboBox(QWidget *parent = nullptr);
    void showPopup() override;

signals:
    // The user picked, from the open list, the entry that was chosen before.
    void reselected(int index);

private:
    int m_indexAtPopup = -1;
    bool m_popupOpen = false;
};
