#include "engine/datagrid.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace vez {

namespace {

uint64_t cellKey(int col, int row)
{
    return (uint64_t(uint32_t(col)) << 32) | uint32_t(row);
}
int keyCol(uint64_t key) { return int(uint32_t(key >> 32)); }
int keyRow(uint64_t key) { return int(uint32_t(key)); }

// Takes one property back from a style (used when a wider range sets it).
template <class T>
void resetProperty(CellStyle &style, std::optional<T> CellStyle::*member)
{
    (style.*member).reset();
}

// Fills the properties of `into` that `from` sets.
void overlayStyle(CellStyle &into, const CellStyle &from)
{
    if (from.fontName) into.fontName = from.fontName;
    if (from.bold) into.bold = from.bold;
    if (from.foreColor) into.foreColor = from.foreColor;
    if (from.backColor) into.backColor = from.backColor;
    if (from.isStatic) into.isStatic = from.isStatic;
    if (from.displaySetting) into.displaySetting = from.displaySetting;
}

} // namespace

struct DataGrid::Impl {
    // The loaded file: cell texts back to back, one offset per cell that the file holds plus
    // the end, and for each loaded row the index of its first cell (plus the end). A row holds
    // the cells its line had: a short row is not padded, its missing cells read as empty.
    std::string buffer;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> rowStarts;
    std::vector<int> lastRowOfColumn;  // [col]: the last grid row whose line reaches col
    int loadCols = 0;
    int loadRows = 0;
    int firstRow = 1;
    // Cells written after the load (an empty text here hides a loaded one).
    std::unordered_map<uint64_t, std::string> overlay;

    int rowCountSet = 0;
    // Counts in use, recomputed lazily after a cell was emptied.
    mutable bool countsValid = true;
    mutable int colsInUse = 0;
    mutable int rowsInUse = 0;

    CellStyle sheet;
    std::map<int, CellStyle> columns;
    std::unordered_map<int, CellStyle> rows;
    std::unordered_map<uint64_t, CellStyle> cells;
    std::map<int, double> widths;
    double sheetWidth = -1;

    std::string_view loadedCell(int col, int row) const
    {
        const int r = row - firstRow;
        if (col < 1 || col > loadCols || r < 0 || r >= loadRows)
            return {};
        const size_t i = size_t(rowStarts[size_t(r)]) + size_t(col - 1);
        if (i >= rowStarts[size_t(r) + 1])
            return {};
        return std::string_view(buffer.data() + offsets[i], offsets[i + 1] - offsets[i]);
    }

    std::string_view cell(int col, int row) const
    {
        if (!overlay.empty()) {
            const auto it = overlay.find(cellKey(col, row));
            if (it != overlay.end())
                return it->second;
        }
        return loadedCell(col, row);
    }

    // Cells of a loaded row (grid row `row`), 0 outside the loaded rows.
    int loadedCells(int row) const
    {
        const int r = row - firstRow;
        if (r < 0 || r >= loadRows)
            return 0;
        return int(rowStarts[size_t(r) + 1] - rowStarts[size_t(r)]);
    }

    // Linear in the cells the file holds, whatever its shape.
    void recount() const
    {
        colsInUse = 0;
        rowsInUse = 0;
        for (int r = 0; r < loadRows; ++r) {
            const int row = firstRow + r;
            const int cells = loadedCells(row);
            for (int c = cells; c > colsInUse; --c)
                if (!cell(c, row).empty()) {
                    colsInUse = c;
                    break;
                }
        }
        for (int r = loadRows - 1; r >= 0 && rowsInUse == 0; --r) {
            const int row = firstRow + r;
            if (row < 1)
                break;
            const int cells = loadedCells(row);
            for (int c = 1; c <= cells; ++c)
                if (!cell(c, row).empty()) {
                    rowsInUse = row;
                    break;
                }
        }
        for (const auto &[key, text] : overlay) {
            if (text.empty() || keyCol(key) < 1)
                continue;
            colsInUse = std::max(colsInUse, keyCol(key));
            if (keyRow(key) >= 1)
                rowsInUse = std::max(rowsInUse, keyRow(key));
        }
        countsValid = true;
    }

    void resetFormatting()
    {
        sheet = {};
        columns.clear();
        rows.clear();
        cells.clear();
        widths.clear();
        sheetWidth = -1;
    }

    void resetCells()
    {
        // swap, not assignment: assigning an empty string keeps the old capacity
        std::string().swap(buffer);
        std::vector<uint32_t>().swap(offsets);
        std::vector<uint32_t>().swap(rowStarts);
        std::vector<int>().swap(lastRowOfColumn);
        loadCols = loadRows = 0;
        firstRow = 1;
        overlay.clear();
        rowCountSet = 0;
        countsValid = true;
        colsInUse = rowsInUse = 0;
    }

    // Sets one property on a cell, row, column or the sheet; a wider range takes the property
    // back from the narrower ranges it covers.
    template <class T>
    void setProperty(int col, int row, std::optional<T> CellStyle::*member, const T &value)
    {
        if (col < 0 && row < 0) {
            sheet.*member = value;
            for (auto &[c, style] : columns) resetProperty(style, member);
            for (auto &[r, style] : rows) resetProperty(style, member);
            for (auto &[k, style] : cells) resetProperty(style, member);
        } else if (col < 0) {
            rows[row].*member = value;
            for (auto &[k, style] : cells)
                if (keyRow(k) == row) resetProperty(style, member);
        } else if (row < 0) {
            columns[col].*member = value;
            for (auto &[k, style] : cells)
                if (keyCol(k) == col) resetProperty(style, member);
        } else {
            cells[cellKey(col, row)].*member = value;
        }
    }
};

DataGrid::DataGrid() : d(std::make_unique<Impl>()) {}
DataGrid::~DataGrid() = default;

DataGrid::DataGrid(const DataGrid &other)
    : m_activeCol(other.m_activeCol), m_activeRow(other.m_activeRow), d(std::make_unique<Impl>(*other.d))
{
}

DataGrid &DataGrid::operator=(const DataGrid &other)
{
    if (this != &other) {
        *d = *other.d;
        m_activeCol = other.m_activeCol;
        m_activeRow = other.m_activeRow;
        changed();
    }
    return *this;
}

DataGrid::DataGrid(DataGrid &&other)
    : m_activeCol(other.m_activeCol), m_activeRow(other.m_activeRow),
      d(std::exchange(other.d, std::make_unique<Impl>()))
{
}

DataGrid &DataGrid::operator=(DataGrid &&other)
{
    if (this != &other) {
        d = std::exchange(other.d, std::make_unique<Impl>());
        m_activeCol = other.m_activeCol;
        m_activeRow = other.m_activeRow;
        changed();
    }
    return *this;
}

void DataGrid::setActiveCol(int col) { m_activeCol = col < 0 ? -1 : col; }
void DataGrid::setActiveRow(int row) { m_activeRow = row < 0 ? -1 : row; }

std::string DataGrid::text() const { return std::string(cell(m_activeCol, m_activeRow)); }

void DataGrid::setText(std::string_view text)
{
    if (m_activeCol < 0 || m_activeRow < 0)
        return;
    setCell(m_activeCol, m_activeRow, text);
}

std::string_view DataGrid::cell(int col, int row) const
{
    if (col < 0 || row < 0)
        return {};
    return d->cell(col, row);
}

void DataGrid::setCell(int col, int row, std::string_view text)
{
    if (col < 0 || row < 0)
        return;
    const bool hadText = !d->cell(col, row).empty();
    if (text.empty() && d->loadedCell(col, row).empty())
        d->overlay.erase(cellKey(col, row));
    else
        d->overlay[cellKey(col, row)] = std::string(text);
    if (!text.empty()) {
        if (d->countsValid) {
            if (col >= 1) d->colsInUse = std::max(d->colsInUse, col);
            if (col >= 1 && row >= 1) d->rowsInUse = std::max(d->rowsInUse, row);
        }
    } else if (hadText) {
        d->countsValid = false;
    }
    changed();
}

int DataGrid::columnsInUse() const
{
    if (!d->countsValid) d->recount();
    return d->colsInUse;
}

int DataGrid::rowsInUse() const
{
    if (!d->countsValid) d->recount();
    return d->rowsInUse;
}

void DataGrid::setRowCount(int rows)
{
    d->rowCountSet = std::max(0, rows);
    changed();
}

int DataGrid::rowCount() const { return std::max(d->rowCountSet, rowsInUse()); }
int DataGrid::columnCount() const { return columnsInUse(); }

void DataGrid::clear()
{
    d->resetCells();
    d->resetFormatting();
    changed();
}

void DataGrid::setStatic(bool on) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::isStatic, on); changed(); }
void DataGrid::setFontName(const std::string &name) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::fontName, name); changed(); }
void DataGrid::setBold(bool on) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::bold, on); changed(); }
void DataGrid::setForeColor(uint32_t color) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::foreColor, color); changed(); }
void DataGrid::setBackColor(uint32_t color) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::backColor, color); changed(); }
void DataGrid::setDisplaySetting(int value) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::displaySetting, value); changed(); }

CellStyle DataGrid::styleAt(int col, int row) const
{
    CellStyle style = d->sheet;
    if (!d->columns.empty()) {
        const auto it = d->columns.find(col);
        if (it != d->columns.end()) overlayStyle(style, it->second);
    }
    if (!d->rows.empty()) {
        const auto it = d->rows.find(row);
        if (it != d->rows.end()) overlayStyle(style, it->second);
    }
    if (!d->cells.empty()) {
        const auto it = d->cells.find(cellKey(col, row));
        if (it != d->cells.end()) overlayStyle(style, it->second);
    }
    return style;
}

void DataGrid::setColumnWidth(int col, double chars)
{
    if (col < 0) {
        d->widths.clear();
        d->sheetWidth = chars;
    } else {
        d->widths[col] = chars;
    }
    changed();
}

void DataGrid::setColumnWidths(int first, const std::vector<double> &chars)
{
    for (size_t i = 0; i < chars.size(); ++i)
        if (first + int(i) >= 0)
            d->widths[first + int(i)] = chars[i];
    changed();
}

double DataGrid::columnWidth(int col) const
{
    const auto it = d->widths.find(col);
    return it != d->widths.end() ? it->second : d->sheetWidth;
}

void DataGrid::assignLoaded(std::string buffer, std::vector<uint32_t> offsets, int columns, int rows, int firstRow)
{
    std::vector<uint32_t> rowStarts;
    if (columns > 0 && rows > 0) {
        rowStarts.resize(size_t(rows) + 1);
        for (size_t r = 0; r <= size_t(rows); ++r)
            rowStarts[r] = uint32_t(std::min<size_t>(r * size_t(columns), std::numeric_limits<uint32_t>::max()));
    }
    assignLoadedRows(std::move(buffer), std::move(offsets), std::move(rowStarts), columns, firstRow);
}

void DataGrid::assignLoadedRows(std::string buffer, std::vector<uint32_t> offsets, std::vector<uint32_t> rowStarts,
                                int columns, int firstRow)
{
    d->resetCells();
    d->resetFormatting();
    const size_t rows = rowStarts.empty() ? 0 : rowStarts.size() - 1;
    bool fits = columns > 0 && rows > 0 && rows < size_t(std::numeric_limits<int>::max()) && firstRow >= 0
                && !offsets.empty() && offsets.back() <= buffer.size() && std::is_sorted(offsets.begin(), offsets.end())
                && rowStarts.front() == 0 && rowStarts.back() == offsets.size() - 1;
    for (size_t r = 0; fits && r < rows; ++r)
        fits = rowStarts[r] <= rowStarts[r + 1] && rowStarts[r + 1] - rowStarts[r] <= uint32_t(columns);
    if (fits) {
        d->buffer = std::move(buffer);
        d->offsets = std::move(offsets);
        d->rowStarts = std::move(rowStarts);
        d->loadCols = columns;
        d->loadRows = int(rows);
        d->firstRow = firstRow;
        // The last row that reaches each column: a column past every line's end costs nothing.
        d->lastRowOfColumn.assign(size_t(columns) + 1, 0);
        for (size_t r = 0; r < rows; ++r) {
            const uint32_t cells = d->rowStarts[r + 1] - d->rowStarts[r];
            if (cells > 0)
                d->lastRowOfColumn[cells] = firstRow + int(r);
        }
        for (int c = columns - 1; c >= 1; --c)
            d->lastRowOfColumn[size_t(c)] = std::max(d->lastRowOfColumn[size_t(c)], d->lastRowOfColumn[size_t(c) + 1]);
        d->recount();
    }
    changed();
}

int DataGrid::cellsInRow(int row) const
{
    if (!d->overlay.empty())
        return std::max(d->loadedCells(row), columnsInUse());
    return d->loadedCells(row);
}

int DataGrid::lastRowInColumn(int col) const
{
    if (!d->overlay.empty())
        return std::max(rowsInUse(), 0);
    if (col < 1 || col > d->loadCols)
        return 0;
    return d->lastRowOfColumn[size_t(col)];
}

void DataGrid::setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

size_t DataGrid::memoryBytes() const
{
    size_t bytes = d->buffer.capacity() + (d->offsets.capacity() + d->rowStarts.capacity()) * sizeof(uint32_t)
                   + d->lastRowOfColumn.capacity() * sizeof(int);
    for (const auto &[key, text] : d->overlay)
        bytes += sizeof(key) + sizeof(text) + text.capacity();
    return bytes;
}

void DataGrid::changed()
{
    if (m_listener) m_listener();
}

} // namespace vez
