/*
 * Keeps one widget, the line, right under another by filtering the upper widget's move, resize,
 * show and hide events and placing the line again on each.
 */
#include "app/followbelow.h"

#include <QEvent>
#include <QWidget>

FollowBelow::FollowBelow(QWidget *line, QWidget *above, std::function<bool()> wanted, std::function<int()> height)
    : QObject(line), m_line(line), m_above(above), m_wanted(std::move(wanted)), m_height(std::move(height))
{
    m_above->installEventFilter(this);
}

void FollowBelow::follow()
{
    const QRect g = m_above->geometry();
    // bottom() is top plus height minus one, so adding 2 leaves a one-pixel gap: a grid at top 10
    // with height 100 ends at 109, and the line starts at 111.
    m_line->setGeometry(g.left(), g.bottom() + 2, g.width(), m_height());
    // isHidden rather than isVisible: the line follows a grid that was hidden on purpose, even
    // while the window itself is not yet shown.
    m_line->setVisible(m_wanted() && !m_above->isHidden());
    // Raised so sibling widgets do not cover it.
    if (!m_line->isHidden())
        m_line->raise();
}

bool FollowBelow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_above) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            follow();
            break;
        default:
            break;
        }
    }
    // The filter only watches; every event still reaches the grid.
    return QObject::eventFilter(watched, event);
}
