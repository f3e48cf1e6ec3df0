#pragma once
// A spreadsheet grid of text cells as plain data. Columns and rows count from 1; row 0 is the
// header row with the column identifiers and column 0 the row-number column; -1 as a column or
// row addresses every column or row. The program reads and writes cells through an active
// cell, as it always has; the fast accessors serve the loops that walk a whole file.
//
// A loaded file is stored compactly: one text buffer plus an offset per cell, not one heap
// string per cell. Cells written later go to a small overlay.
//
// Texts are UTF-8.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

struct CellStyle {
    std::optional<std::string> fontName;
    std::optional<bool> bold;
    std::optional<uint32_t> foreColor;  // 0x00BBGGRR
    std::optional<uint32_t> backColor;  // 0x00BBGGRR
    std::optional<bool> isStatic;       // static, non-editable text
    std::optional<int> displaySetting;  // the per-sheet / per-column display value (1 or 2)
};

// A loaded file in the grid's own compact form. Each row's cell texts lie one after the other
// from `rowBytes[r]` in `buffer`, `separator` bytes apart (the delimited load leaves the
// file's text where it lies, a delimiter between the cells); `rowStarts[r]` is the index of
// the row's first cell (plus one final entry, the number of cells), and each cell keeps only
// where it ends, counted from its row's start, in as few bytes as the longest row needs
// (`endBytes`: 1, 2 or 4; only the matching vector is used). A file of short rows costs little
// more than its text. Where every row holds the same number of cells, as a logger's do, the
// grid keeps that number as `rowWidth` and lets `rowStarts` go: row r starts at r * rowWidth.
struct CompactCells {
    std::string buffer;
    uint32_t separator = 0;
    std::vector<uint32_t> rowBytes;
    std::vector<uint32_t> rowStarts;
    uint32_t rowWidth = 0;  // 0: the rows' starts are in rowStarts
    // The index of row r's first cell; r == rows gives the number of cells.
    uint32_t rowStart(size_t r) const { return rowWidth ? uint32_t(r) * rowWidth : rowStarts[r]; }
    int endBytes = 4;
    std::vector<uint8_t> ends8;
    std::vector<uint16_t> ends16;
    std::vector<uint32_t> ends32;
    // The narrowest width for rows of at most `longestRow` bytes of text.
    static int widthFor(size_t longestRow) { return longestRow <= 0xFF ? 1 : longestRow <= 0xFFFF ? 2 : 4; }
    size_t cellCount() const { return endBytes == 1 ? ends8.size() : endBytes == 2 ? ends16.size() : ends32.size(); }
};

class DataGrid {
public:
    DataGrid();
    ~DataGrid();
    // Copies take the cells and formatting, not the change listener.
    DataGrid(const DataGrid &other);
    DataGrid &operator=(const DataGrid &other);
    DataGrid(DataGrid &&other);  // leaves `other` empty
    DataGrid &operator=(DataGrid &&other);

    // Operation 2: the active cell (either may be -1).
    void setActiveCol(int col);
    void setActiveRow(int row);
    int activeCol() const { return m_activeCol; }
    int activeRow() const { return m_activeRow; }

    // Operation 3: text of the active cell ("" outside the data or for -1 addresses; setting
    // the text of a -1 address does nothing).
    std::string text() const;
    void setText(std::string_view text);

    // Direct access (no active cell): the text of (col, row), "" when out of range.
    std::string_view cell(int col, int row) const;
    void setCell(int col, int row, std::string_view text);
    // The texts of cells firstCol .. firstCol + count - 1 of one row into out[0 .. count - 1],
    // with one lookup of the row (for walks over whole columns).
    void rowCells(int row, int firstCol, int count, std::string_view *out) const;
    // rowCells() of rows firstRow .. firstRow + rows - 1, row i's into out[i * count ..].
    void rowsCells(int firstRow, int rows, int firstCol, int count, std::string_view *out) const;

    // Counts of columns and rows in use: up to the last non-empty cell (row 0 counts for
    // columns; rows in use counts data rows 1..n).
    int columnsInUse() const;
    int rowsInUse() const;

    // Operation 9: the number of rows the grid offers (at least the rows in use; a smaller
    // count never drops cells that hold text).
    void setRowCount(int rows);
    // Empties rows `row` onward (a block the load leaves out of the file).
    void dropRowsFrom(int row);
    int rowCount() const;
    int columnCount() const;  // columns the grid offers (at least the columns in use)

    // Empties every cell and all formatting.
    void clear();

    // Operations 4 and 5 on the active cells (a cell, a whole row, column or sheet). Setting a
    // property on a wider range takes it back from the narrower ranges inside it, so the last
    // setting is the one in force, as on a spreadsheet.
    void setStatic(bool on);
    void setFontName(const std::string &name);
    void setBold(bool on);
    void setForeColor(uint32_t color);
    void setBackColor(uint32_t color);
    void setDisplaySetting(int value);
    // The formatting in force for one cell: sheet, then column, then row, then the cell.
    CellStyle styleAt(int col, int row) const;

    // Operation 6: a column's width in characters (-1 when never set). Column -1 sets the
    // width of every column.
    void setColumnWidth(int col, double chars);
    double columnWidth(int col) const;
    // The widths of columns first, first + 1, ... in one operation (one change notice).
    void setColumnWidths(int first, const std::vector<double> &chars);

    // Whole-file replacement from cells given by their offsets (test fixtures and prepared
    // texts; the delimited load builds the compact form itself): `buffer` holds every cell's
    // text back to back; `offsets` the start of each cell the file holds, row by row, plus one
    // final end offset (a cell ends where the next begins); `rowStarts` the index in `offsets`
    // of each row's first cell, plus the number of cells, so rows may differ in length (a row
    // holds at most `columns` cells; the cells past its end read as empty). Rows count from
    // `firstRow`. The grid becomes a fresh sheet: earlier cells, formatting, widths and row
    // count are dropped. Offsets that do not fit the buffer leave the grid empty.
    void assignLoadedRows(std::string buffer, std::vector<uint32_t> offsets, std::vector<uint32_t> rowStarts,
                          int columns, int firstRow);
    // The same in the compact form, as the delimited load builds it. Rows of more than
    // `columns` cells, or cells past the buffer, leave the grid empty. `builtHere`: the cells come
    // from this program's own split (each within its row and the buffer by construction), so the
    // per-cell check is skipped; the row counts are still checked.
    void assignCompact(CompactCells cells, int columns, int firstRow, bool builtHere = false);
    // The same for rows of `columns` cells each (rows * columns + 1 offsets).
    void assignLoaded(std::string buffer, std::vector<uint32_t> offsets, int columns, int rows, int firstRow);

    // For walks over a whole file, so they cost what the file holds, not rows x columns:
    // the columns a row may hold text in (cells past them are empty), and the last row that
    // may hold text in a column (0 when no row does).
    int cellsInRow(int row) const;
    int lastRowInColumn(int col) const;

    // Called after every change of cells or formatting (once per operation), so a view can
    // refresh.
    void setChangeListener(std::function<void()> listener);

    // Bytes held by the cell storage (for the benchmark).
    size_t memoryBytes() const;

private:
    struct Impl;
    void changed();
    int m_activeCol = 1;
    int m_activeRow = 1;
    // Storage details are in datagrid.cpp.
    std::unique_ptr<Impl> d;
    std::function<void()> m_listener;
};

} // namespace vez
