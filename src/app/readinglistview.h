#pragma once
// Shows a ReadingList (the reading list, the row averages) in a list view over a model that
// reads the list's items directly, with multiple selection kept in step both ways: a user's
// selection sets the list's flags at once, and flags set by code reach the view when the
// current handler is done (selecting half a million items one by one stays linear).
#include "engine/readinglist.h"

#include <QListView>

class ReadingListModel;

class ReadingListView : public QListView {
    Q_OBJECT
public:
    explicit ReadingListView(QWidget *parent = nullptr);
    ~ReadingListView() override;

    vez::ReadingList &list() { return m_list; }
    const vez::ReadingList &list() const { return m_list; }

    // Brings the view's selection in line with the list's flags now rather than later.
    void syncSelection();

private:
    void listChanged();
    void viewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected);
    void scheduleSync();

    vez::ReadingList m_list;
    ReadingListModel *m_model;
    bool m_syncPending = false;
    bool m_syncing = false;    // the view's selection is being set from the list
    bool m_fromView = false;   // the list's flags are being set from the view
};
