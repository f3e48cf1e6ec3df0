/*
 * Serves a window's copy and save actions for its graph. Copy puts the owner's shown image on the
 * clipboard. Save asks the owner's dialog hook for a path, takes the current drawing from the
 * owner and hands both to exportPicture. The key handler and the context menu both end in these
 * two methods. The dialog and failure hooks are held by reference, so when the owner's users
 * replace them, the new ones are the ones called.
 */
#include "graphview/graphkeeping.h"

#include "graphview/graphexport.h"
#include "graphview/qtcanvas.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QWidget>

GraphKeeping::GraphKeeping(QWidget *owner, std::function<const QtCanvas &()> drawing, std::function<QImage()> shown,
                           QString kindName, const AskSaveFileName &ask, const SaveFailed &failed)
    : QObject(owner), m_owner(owner), m_drawing(std::move(drawing)), m_shown(std::move(shown)),
      m_kindName(std::move(kindName)), m_ask(ask), m_failed(failed)
{
}

void GraphKeeping::copyGraph()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setImage(m_shown());
}

bool GraphKeeping::saveGraph(double printDpi)
{
    // With no dialog hook there is nothing to ask, and that does not count as a failure.
    if (!m_ask)
        return true;
    const std::optional<QString> path = m_ask(suggestedGraphFileName(m_kindName));
    // A cancelled dialog or an empty path is not a failure either.
    if (!path || path->isEmpty())
        return true;
    const QtCanvas &drawing = m_drawing();
    // For example, 300 dpi on a 96 dpi drawing gives 3.125 device pixels per logical one; 0 lets
    // exportPicture keep the screen's resolution.
    const double ratio = printDpi > 0 ? printDpi / drawing.dpi() : 0;
    if (exportPicture(drawing, *path, ratio))
        return true;
    // The failure is returned whether or not a handler reports it.
    if (m_failed)
        m_failed(*path);
    return false;
}

bool GraphKeeping::keyPressed(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Copy)) {
        copyGraph();
        return true;
    }
    if (event->matches(QKeySequence::Save)) {
        saveGraph();
        return true;
    }
    return false;
}

void GraphKeeping::showMenu(QWidget *picture, const QPoint &pos)
{
    // The menu is built on first use, owned by the window, and reused after that.
    if (!m_menu) {
        m_menu = new QMenu(m_owner);
        QAction *copy = m_menu->addAction(QStringLiteral("Copy graph"), this, &GraphKeeping::copyGraph);
        copy->setShortcut(QKeySequence::Copy);
        copy->setShortcutVisibleInContextMenu(true);
        // A lambda is used so that the default of printDpi applies.
        QAction *save = m_menu->addAction(QStringLiteral("Save graph as..."), this, [this] { saveGraph(); });
        save->setShortcut(QKeySequence::Save);
        save->setShortcutVisibleInContextMenu(true);
        // This entry has no shortcut; Ctrl+S always saves at screen resolution.
        m_menu->addAction(QStringLiteral("Save graph for printing (300 dpi)..."), this, [this] { saveGraph(300); });
    }
    // `pos` is in the picture's own coordinates.
    m_menu->popup(picture->mapToGlobal(pos));
}
