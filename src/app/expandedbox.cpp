#include "app/expandedbox.h"

#include <QWidget>

namespace ExpandedBox {

namespace {

const char *const kPanelName = "fraCSVBacking";

} // namespace

void bringOver(QWidget *frame, bool expanded)
{
    QWidget *parent = frame->parentWidget();
    auto *panel = parent->findChild<QWidget *>(QString::fromLatin1(kPanelName), Qt::FindDirectChildrenOnly);
    if (!expanded) {
        if (panel)
            panel->hide();
        return;
    }
    if (!panel) {
        panel = new QWidget(parent);
        panel->setObjectName(QString::fromLatin1(kPanelName));
        panel->setAutoFillBackground(true); // the window's background, as around the frame
    }
    const QRect area = frame->geometry();
    panel->setGeometry(0, area.top(), area.right() + 1, area.height());
    panel->show();
    panel->raise();
    // A group box paints no background of its own.
    frame->setAutoFillBackground(true);
    frame->raise();
}

} // namespace ExpandedBox
