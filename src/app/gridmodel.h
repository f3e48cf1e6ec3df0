#pragma once
// A table model that reads a DataGrid's cells directly: model row i is grid row i + 1 and
// model column j grid column j + 1; the header row (row 0) and the row numbers are the
// headers. It keeps its own row and column counts and brings them up to the grid in
// refresh(), which the grid's change listener calls.
#include "engine/datagrid.h"

#include <QAbstractTableModel>
#include <QColor>

class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(const vez::DataGrid &grid, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // After a change of the grid: rows are inserted or removed when only their number changed,
    // the model is reset when the columns changed, and otherwise the shown cells are refreshed.
    void refresh();

    // A column's letters when its header cell is empty: 1 -> A, 26 -> Z, 27 -> AA.
    static QString columnLetters(int col);
    // A colour number 0x00BBGGRR as a QColor.
    static QColor color(uint32_t bgr);

private:
    int gridRows() const;
    int gridColumns() const;
    const vez::DataGrid &m_grid;
    int m_rows = 0;
    int m_cols = 1;
};
