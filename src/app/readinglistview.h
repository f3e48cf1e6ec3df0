#pragma once
// Shows a ReadingList (the reading list, the row averages) in a list view over a model that
// reads the list's items directly, with multiple selection kept in step both ways: a user's
// selection sets the list's flags at once, and flags set by code reach the view when the
// current handler is done (selecting half a million items one by one stays linear).
//
// The list's own events, as the program's handlers want them: a selection change made by the
// user (mouse or keyboard, Shift+Down included; never one made by code), a mouse release once
// the view has applied the click, and a key release, with the releases of a held key folded.
#include "engine/readinglist.h"

#include <QListView>
#include <QSet>
#include <memory>

class ReadingListModel;

class ReadingListView : public QListView {
    Q_OBJECT
public:
    // A view of a list of its own, or of one that someone else keeps and that outlives the view.
    explicit ReadingListView(QWidget *parent = nullptr);
    ReadingListView(vez::ReadingList &list, QWidget *parent);
    ~ReadingListView() override;

    vez::ReadingList &list() { return m_list; }
    const vez::ReadingList &list() const { return m_list; }

    // Brings the view's selection in line with the list's flags now rather than later.
    void syncSelection();
    // Scrolls the list so that reading `row` (from 0) is at the top, or as near as the end of the
    // list lets it be.
    void scrollToReading(size_t row);

signals:
    // The user changed the selection (the list's flags already follow).
    void selectionChangedByUser();
    // A mouse button was released over the list, after the view applied the click; position
    // in pixels of the viewport.
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    // A key was released. While a key is held the platform repeats press and release; those
    // releases are dropped, and releases that pile up while a handler runs arrive as one.
    // A release whose press went elsewhere (the Esc that closed a graph window) is no key of
    // the list's and is dropped too.
    void keyReleased(int key, Qt::KeyboardModifiers modifiers);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void listChanged();
    void viewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void scheduleSync();

    std::unique_ptr<vez::ReadingList> m_own;
    vez::ReadingList &m_list;
    ReadingListModel *m_model;
    bool m_syncPending = false;
    bool m_syncing = false;    // the view's selection is being set from the list
    bool m_fromView = false;   // the list's flags are being set from the view
    QSet<int> m_pressedKeys;  // keys pressed in the list and not yet released
    bool m_keyReleasePending = false;
    int m_releasedKey = 0;
    Qt::KeyboardModifiers m_releasedModifiers;
};
