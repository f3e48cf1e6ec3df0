/*
 * Makes a combo box report a pick of the entry already chosen. showPopup records the current index
 * and marks the popup open; the next activated signal emits reselected only when the user picked
 * that same index from it.
 */
#include "app/reselectcombobox.h"

ReselectComboBox::ReselectComboBox(QWidget *parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, [this](int index) {
        const bool same = m_popupOpen && index >= 0 && index == m_indexAtPopup;
        m_popupOpen = false;
        if (same)
            emit reselected(index);
    });
}

void ReselectComboBox::showPopup()
{
    m_indexAtPopup = currentIndex();
    m_popupOpen = true;
    QComboBox::showPopup();
}
