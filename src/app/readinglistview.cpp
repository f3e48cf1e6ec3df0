#include "app/readinglistview.h"

#include <QAbstractListModel>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <algorithm>
#include <climits>

// Rows are read straight from the list; the row count is kept here so that the view is told
// about added rows (one insert per add, the usual case) or a new list (a reset).
class ReadingListModel : public QAbstractListModel {
public:
    explicit ReadingListModel(const vez::ReadingList &list, QObject *parent)
        : QAbstractListModel(parent), m_list(list)
    {
    }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_rows;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_rows
            || size_t(index.row()) >= m_list.count())
            return {};
        const std::string_view text = m_list.item(size_t(index.row()));
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }

    // Returns true when the rows are the same as before (items or flags changed in place).
    bool follow()
    {
        const int n = int(m_list.count());
        if (n == m_rows) {
            if (n > 0)
                emit dataChanged(index(0), index(n - 1), {Qt::DisplayRole});
            return true;
        }
        if (n > m_rows && m_rows > 0) {
            beginInsertRows(QModelIndex(), m_rows, n - 1);
            m_rows = n;
            endInsertRows();
        } else {
            beginResetModel();
            m_rows = n;
            endResetModel();
        }
        return false;
    }

private:
    const vez::ReadingList &m_list;
    int m_rows = 0;
};

ReadingListView::ReadingListView(QWidget *parent) : ReadingListView(*new vez::ReadingList, parent)
{
    m_own.reset(&m_list);
}

ReadingListView::ReadingListView(vez::ReadingList &list, QWidget *parent)
    : QListView(parent), m_list(list), m_model(new ReadingListModel(m_list, this))
{
    setModel(m_model);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection); // click, Shift+click for a block, Ctrl+click
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list.setChangeListener([this] { listChanged(); });
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &ReadingListView::viewSelectionChanged);
}

ReadingListView::~ReadingListView() { m_list.setChangeListener({}); }

void ReadingListView::listChanged()
{
    if (m_fromView)
        return;
    m_model->follow();
    scheduleSync();
}

void ReadingListView::scheduleSync()
{
    if (m_syncPending)
        return;
    m_syncPending = true;
    QTimer::singleShot(0, this, [this] {
        if (m_syncPending)
            syncSelection();
    });
}

void ReadingListView::scrollToReading(size_t row)
{
    const QModelIndex index = model()->index(int(std::min(row, size_t(INT_MAX))), 0);
    if (index.isValid())
        scrollTo(index, QAbstractItemView::PositionAtTop);
}

void ReadingListView::syncSelection()
{
    m_syncPending = false;
    QItemSelection wanted;
    const size_t n = m_list.count();
    for (size_t i = 0; i < n;) {
        if (!m_list.selected(i)) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j + 1 < n && m_list.selected(j + 1))
            ++j;
        wanted.select(m_model->index(int(i)), m_model->index(int(j)));
        i = j + 1;
    }
    // Cleared first, then selected: replacing one selection by another has the selection model
    // compare the two range by range, which takes seconds when both are fragmented (a find
    // after a find on a year of readings); against an empty selection there is nothing to compare.
    m_syncing = true;
    if (selectionModel()->hasSelection())
        selectionModel()->clearSelection();
    selectionModel()->select(wanted, QItemSelectionModel::Select);
    m_syncing = false;
}

void ReadingListView::viewSelectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    if (m_syncing)
        return;
    m_fromView = true;
    auto apply = [this](const QItemSelection &ranges, bool on) {
        for (const QItemSelectionRange &r : ranges)
            for (int row = r.top(); row <= r.bottom(); ++row)
                if (size_t(row) < m_list.count())
                    m_list.setSelected(size_t(row), on);
    };
    apply(deselected, false);
    apply(selected, true);
    m_fromView = false;
    // Any flags that code had set but the view not yet shown are still to come.
    emit selectionChangedByUser();
}

// QListView applies a click on release too (a click inside a selection keeps only that item),
// so the signal goes out after the view is done.
void ReadingListView::mouseReleaseEvent(QMouseEvent *event)
{
    const Qt::MouseButton button = event->button();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QPoint position = event->position().toPoint();
    QListView::mouseReleaseEvent(event);
    emit mouseReleased(button, modifiers, position);
}

// A held Down key on a year of readings must not queue hundreds of graph redraws: the repeated
// releases are dropped, and the release that counts is handed on once the events already
// waiting have run, so a burst of quick presses redraws once, with the last selection.
void ReadingListView::keyPressEvent(QKeyEvent *event)
{
    m_pressedKeys.insert(event->key());
    QListView::keyPressEvent(event);
}

void ReadingListView::keyReleaseEvent(QKeyEvent *event)
{
    QListView::keyReleaseEvent(event);
    if (event->isAutoRepeat() || !m_pressedKeys.remove(event->key()))
        return;
    m_releasedKey = event->key();
    m_releasedModifiers = event->modifiers();
    if (m_keyReleasePending)
        return;
    m_keyReleasePending = true;
    QTimer::singleShot(0, this, [this] {
        m_keyReleasePending = false;
        emit keyReleased(m_releasedKey, m_releasedModifiers);
    });
}

// A key held while the focus moves on is released elsewhere.
void ReadingListView::focusOutEvent(QFocusEvent *event)
{
    m_pressedKeys.clear();
    QListView::focusOutEvent(event);
}
