/*
 * Serves a DataGrid's cells to Qt views without copying them. data() and headerData() read texts
 * and styles straight from the grid, shifting each index by one because grid row 0 holds the
 * header texts. The model keeps its own row and column counts. refresh() compares those counts
 * with the grid and sends the matching insert, remove or reset signals, so attached views never
 * see counts that disagree with the grid.
 */
#include "app/gridmodel.h"

#include "graphview/bgrcolor.h"

#include <QBrush>
#include <QFont>
#include <algorithm>

GridModel::GridModel(const vez::DataGrid &grid, QObject *parent)
    : QAbstractTableModel(parent), m_grid(grid), m_rows(gridRows()), m_cols(gridColumns())
{
}

int GridModel::gridRows() const { return m_grid.rowCount(); }
// The model shows at least one column even when the grid reports none in use, and m_cols starts at
// 1 to match; refresh() relies on this when it builds index(.., m_cols - 1).
int GridModel::gridColumns() const { return std::max(1, m_grid.columnsInUse()); }

int GridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }
int GridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_cols; }

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // Model indices start at 0 and grid cells at 1, so model cell (0,0) reads grid cell (1,1).
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole: {
        const std::string_view text = m_grid.cell(col, row);
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    case Qt::FontRole: {
        const vez::CellStyle style = m_grid.styleAt(col, row);
        // Returns a null value when neither a font name nor bold is set, so the view keeps its own
        // font; only the attributes that are set replace the defaults.
        if (!style.fontName && !style.bold)
            return {};
        QFont font;
        if (style.fontName)
            font.setFamily(QString::fromStdString(*style.fontName));
        if (style.bold)
            font.setBold(*style.bold);
        return font;
    }
    case Qt::ForegroundRole: {
        const vez::CellStyle style = m_grid.styleAt(col, row);
        return style.foreColor ? QVariant(QBrush(color(*style.foreColor))) : QVariant();
    }
    case Qt::BackgroundRole: {
        const vez::CellStyle style = m_grid.styleAt(col, row);
        return style.backColor ? QVariant(QBrush(color(*style.backColor))) : QVariant();
    }
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // Row numbers start at 1, so they match the grid's data rows.
    if (orientation == Qt::Vertical)
        return section + 1;
    // Column titles come from grid row 0. Section 26 is grid column 27, so an empty title there
    // shows "AA".
    const std::string_view text = m_grid.cell(section + 1, 0);
    if (text.empty())
        return columnLetters(section + 1);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

Qt::ItemFlags GridModel::flags(const QModelIndex &index) const
{
    // Static text: cells can be selected and copied, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void GridModel::refresh()
{
    const int rows = gridRows();
    const int cols = gridColumns();
    // When the column count changes, the whole model is reset; row changes alone are reported as
    // rows added or removed at the end.
    if (cols != m_cols) {
        beginResetModel();
        m_rows = rows;
        m_cols = cols;
        endResetModel();
        return;
    }
    // Rows only grow or shrink at the end. For example, going from 10 to 15 rows inserts model
    // rows 10 to 14.
    if (rows > m_rows) {
        beginInsertRows(QModelIndex(), m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    } else if (rows < m_rows) {
        beginRemoveRows(QModelIndex(), rows, m_rows - 1);
        m_rows = rows;
        endRemoveRows();
    }
    // Texts and formatting of the cells that were already there may have changed too.
    if (m_rows > 0)
        emit dataChanged(index(0, 0), index(m_rows - 1, m_cols - 1));
    // Sent on every refresh, because the header row's texts may have changed even when the counts
    // did not.
    emit headerDataChanged(Qt::Horizontal, 0, m_cols - 1);
}

QString GridModel::columnLetters(int col)
{
    QString letters;
    // Works in base 26 with no zero digit. For col 28: n=28 gives 'B', then n=27/26=1 gives 'A',
    // which yields "AB". A col of 0 or less yields an empty string.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

QColor GridModel::color(uint32_t bgr)
{
    return colorFromBgr(bgr);
}
