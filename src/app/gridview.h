#pragma once
// Shows a DataGrid: a QTableView over a table model that reads the grid's cells directly (no
// item per cell), with the header row and the row-number column, the grid's fonts, colours and
// character widths, cell tips from a tip-fetch callback, a double-click callback, and Ctrl+C
// copying the selection as tab-separated text.
#include "engine/datagrid.h"

#include <QTableView>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <optional>

class GridModel;

class GridView : public QTableView {
    Q_OBJECT
public:
    // A view of a grid of its own (the results grid, the tables), or of one that someone else
    // keeps and that outlives the view (the loaded file).
    explicit GridView(QWidget *parent = nullptr);
    GridView(vez::DataGrid &grid, QWidget *parent);
    ~GridView() override;

    vez::DataGrid &grid() { return m_grid; }
    const vez::DataGrid &grid() const { return m_grid; }

    // The tip-fetch event: given a cell (col, row), the tip text, or nothing for no tip.
    using TipFetch = std::function<std::optional<QString>(int col, int row)>;
    void setTipFetch(TipFetch fetch) { m_tipFetch = std::move(fetch); }
    // The double-click event with the cell's column and row.
    using DoubleClick = std::function<void(int col, int row)>;
    void setDoubleClick(DoubleClick handler) { m_doubleClick = std::move(handler); }

    // Window-child geometry in twips, and bring to front.
    void setTwipsGeometry(double left, double top, double width, double height);
    void bringToFront();

    // How often the view has refreshed itself from the grid (each refresh re-measures every
    // column, so a load must cause a few, not one per column).
    int refreshCount() const { return m_refreshCount; }

    // Copies the selected cells as tab-separated lines (what Ctrl+C puts on the clipboard).
    QString selectionText() const;

protected:
    bool viewportEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void gridChanged();
    void applyColumnWidths();
    int pixelsForChars(int col, double chars) const;
    int charUnit(int col) const;
    mutable std::map<std::string, int> m_charUnits;
    int m_refreshCount = 0;
    std::unique_ptr<vez::DataGrid> m_own;
    vez::DataGrid &m_grid;
    GridModel *m_model;
    TipFetch m_tipFetch;
    DoubleClick m_doubleClick;
};
