/*
 * Stores a spreadsheet grid of text cells, keeping a loaded file in one compact buffer of texts
 * and cell ends and later writes in a hash overlay keyed by packed (column, row), which cell()
 * consults first. The assign functions reset cells and formatting, check the offered layout and
 * then install it, building a per-column table of last reaching rows and, for rows of equal
 * length, dropping the row-start table. Counts of columns and rows in use are kept up to date on
 * writes and recomputed lazily once a cell is emptied. Formatting lives in sheet, column, row and
 * cell maps that styleAt layers in that order, and each mutating call ends in one changed()
 * notice.
 */
#include "engine/datagrid.h"

#include <algorithm>
#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

namespace vez {

namespace {

// Packs the column into the high 32 bits and the row into the low 32, through uint32_t so that -1
// becomes all ones and keyCol and keyRow cast it back to -1; for example (3, 7) gives
// 0x0000000300000007.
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

// Holds all cell data and formatting, so the public class keeps only the active cell, the listener
// and this pointer; copying a grid copies the whole Impl.
struct DataGrid::Impl {
    // The loaded file: cell texts back to back, one offset per cell that the file holds plus
    // the end, and for each loaded row the index of its first cell (plus the end). A row holds
    // the cells its line had: a short row is not padded, its missing cells read as empty.
    CompactCells loaded;
    // Indexed 1 .. loadCols, with entry 0 never filled by assignCompact; dropRowsFrom caps it, and
    // lastRowInColumn reads it only while the overlay is empty.
    std::vector<int> lastRowOfColumn;  // [col]: the last grid row whose line reaches col
    int loadCols = 0;
    int loadRows = 0;
    // Grid row of loaded row 0, so a loaded index is row - firstRow; assignCompact accepts only 0
    // or more, so a file may start at the header row.
    int firstRow = 1;
    // Cells written after the load (an empty text here hides a loaded one).
    std::unordered_map<uint64_t, std::string> overlay;

    // Row count asked for by setRowCount; rowCount() never reports less than rowsInUse.
    int rowCountSet = 0;
    // Counts in use, recomputed lazily after a cell was emptied.
    mutable bool countsValid = true;
    // Meaningful only while countsValid is true; setCell raises them in place on a non-empty
    // write.
    mutable int colsInUse = 0;
    mutable int rowsInUse = 0;

    CellStyle sheet;
    std::map<int, CellStyle> columns;
    std::unordered_map<int, CellStyle> rows;
    std::unordered_map<uint64_t, CellStyle> cells;
    std::map<int, double> widths;
    // -1 means no sheet-wide width was set; columnWidth falls back to it for any column absent
    // from widths.
    double sheetWidth = -1;

    // Cell col of loaded row r is index rowStart(r) + col - 1, empty past the row's own cells, and
    // its text is sliced from the row's start: a cell begins at the previous cell's end plus
    // separator. With row text "ab,cd", separator 1 and ends 2 and 5, cell 2 begins at 3 and is 2
    // bytes long.
    std::string_view loadedCell(int col, int row) const
    {
        const int r = row - firstRow;
        if (col < 1 || col > loadCols || r < 0 || r >= loadRows)
            return {};
        const CompactCells &l = loaded;
        const size_t first = l.rowStart(size_t(r));
        const size_t i = first + size_t(col - 1);
        if (i >= l.rowStart(size_t(r) + 1))
            return {};
        const char *text = l.buffer.data() + l.rowBytes[size_t(r)];
        // Only the ends vector matching endBytes holds data; the other two are empty.
        switch (l.endBytes) {
        case 1: {
            const uint32_t b = i == first ? 0 : l.ends8[i - 1] + l.separator;
            return std::string_view(text + b, l.ends8[i] - b);
        }
        case 2: {
            const uint32_t b = i == first ? 0 : l.ends16[i - 1] + l.separator;
            return std::string_view(text + b, l.ends16[i] - b);
        }
        default: {
            const uint32_t b = i == first ? 0 : l.ends32[i - 1] + l.separator;
            return std::string_view(text + b, l.ends32[i] - b);
        }
        }
    }

    std::string_view cell(int col, int row) const
    {
        // The empty check skips hashing when nothing was written; an overlay entry wins even when
        // its text is empty, which is how a written-over loaded cell reads as empty.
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
        return int(loaded.rowStart(size_t(r) + 1) - loaded.rowStart(size_t(r)));
    }

    // Linear in the cells the file holds, whatever its shape.
    void recount() const
    {
        // Columns: each row is scanned from its last cell down only while c exceeds the best found
        // so far, so most rows stop at once. cell() is used so overlay blanks hide loaded text.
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
        // Rows: the scan runs from the last loaded row upward and stops at the first row holding
        // text; row 0 and earlier never count.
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
        // Overlay entries are folded in last; an entry in a column below 1 counts for neither
        // columns nor rows.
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
        // Moved out, not assigned over: assigning an empty string keeps the old capacity, so a
        // cleared grid would still hold its file's text.
        {
            const CompactCells old = std::move(loaded);
        }
        loaded = CompactCells();
        // Swapping with a fresh vector releases the capacity, which clear() would keep.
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
        // The active cell's -1 addresses choose the range: both negative is the sheet, a negative
        // column a whole row, a negative row a whole column. A row setting clears the property
        // only from cell styles in that row, a column setting only from cell styles in that
        // column.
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

namespace {

// Every row within its column count and every cell within the buffer, each after the one before.
template <class End>
bool cellsFit(const CompactCells &cells, const std::vector<End> &ends, int columns)
{
    // Checks that each row's start is not past the next, its cell count is at most columns and its
    // text start lies inside the buffer, then that each end is at least the previous cell's start
    // (previous end plus separator) and within the bytes after the row start. Sums run in 64 bits
    // so end + separator cannot wrap; the caller has already checked that rowStarts has rows + 1
    // entries ending at the cell count.
    const size_t rows = cells.rowBytes.size();
    for (size_t r = 0; r < rows; ++r) {
        const uint32_t first = cells.rowStarts[r], next = cells.rowStarts[r + 1];
        if (first > next || next - first > uint32_t(columns) || cells.rowBytes[r] > cells.buffer.size())
            return false;
        const uint64_t room = cells.buffer.size() - cells.rowBytes[r];
        uint64_t start = 0;
        bool ok = true;
        for (uint32_t i = first; i < next; ++i) {
            ok &= ends[i] >= start && ends[i] <= room;
            start = uint64_t(ends[i]) + cells.separator;
        }
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

DataGrid::DataGrid() : d(std::make_unique<Impl>()) {}
DataGrid::~DataGrid() = default;

// Copies the whole Impl; the listener stays unset on the new grid.
DataGrid::DataGrid(const DataGrid &other)
    : m_activeCol(other.m_activeCol), m_activeRow(other.m_activeRow), d(std::make_unique<Impl>(*other.d))
{
}

DataGrid &DataGrid::operator=(const DataGrid &other)
{
    // The target keeps its own listener and is notified once.
    if (this != &other) {
        *d = *other.d;
        m_activeCol = other.m_activeCol;
        m_activeRow = other.m_activeRow;
        changed();
    }
    return *this;
}

// other gets a fresh empty Impl rather than null, so it stays usable; its active cell is left as
// it was.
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

// Any negative value becomes -1, the every-column or every-row address.
void DataGrid::setActiveCol(int col) { m_activeCol = col < 0 ? -1 : col; }
void DataGrid::setActiveRow(int row) { m_activeRow = row < 0 ? -1 : row; }

std::string DataGrid::text() const { return std::string(cell(m_activeCol, m_activeRow)); }

void DataGrid::setText(std::string_view text)
{
    // A -1 address names a whole row, column or sheet, so there is no single cell to write.
    if (m_activeCol < 0 || m_activeRow < 0)
        return;
    setCell(m_activeCol, m_activeRow, text);
}

std::string_view DataGrid::cell(int col, int row) const
{
    // Negative addresses read as empty; setCell never stores an overlay entry for them.
    if (col < 0 || row < 0)
        return {};
    return d->cell(col, row);
}

namespace {

// Cells i .. i + count - 1 of a row whose cells are first .. next - 1 (ends by cell, text from
// the row's start); the ones past the row's end are empty.
template <class End>
void rowTexts(const End *ends, size_t first, size_t next, size_t i, uint32_t separator, const char *text, int count,
              std::string_view *out)
{
    // b is where cell i begins: 0 for the row's first cell, otherwise the end of cell i - 1 plus
    // separator, unused when i lies past the row. have is how many requested cells the row holds;
    // the rest come out empty. Example: ends 2 and 5, separator 1, i = first, count 3 give "ab",
    // "cd" and an empty view.
    uint32_t b = i == first || i > next ? 0 : uint32_t(ends[i - 1]) + separator;
    const size_t have = i >= next ? 0 : std::min(size_t(count), next - i);
    for (size_t j = 0; j < have; ++j) {
        const uint32_t e = ends[i + j];
        out[j] = std::string_view(text + b, e - b);
        b = e + separator;
    }
    for (size_t j = have; j < size_t(count); ++j)
        out[j] = {};
}

} // namespace

void DataGrid::rowsCells(int firstRow, int rows, int firstCol, int count, std::string_view *out) const
{
    const int r0 = firstRow - d->firstRow;
    // The packed walk holds only when nothing was written after the load, columns start at 1 and
    // every requested row is loaded; otherwise each cell goes through cell().
    if (!d->overlay.empty() || firstCol < 1 || r0 < 0 || r0 + rows > d->loadRows) {
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < count; ++j)
                out[size_t(i) * size_t(count) + size_t(j)] = cell(firstCol + j, firstRow + i);
        return;
    }
    const CompactCells &l = d->loaded;
    // The generic lambda is instantiated once per end width, so the width is chosen once for all
    // rows instead of per cell.
    const auto each = [&](const auto *ends) {
        for (int i = 0; i < rows; ++i) {
            const size_t r = size_t(r0 + i);
            const size_t first = l.rowStart(r), next = l.rowStart(r + 1);
            rowTexts(ends, first, next, first + size_t(firstCol - 1), l.separator, l.buffer.data() + l.rowBytes[r],
                     count, out + size_t(i) * size_t(count));
        }
    };
    if (l.endBytes == 1)
        each(l.ends8.data());
    else if (l.endBytes == 2)
        each(l.ends16.data());
    else
        each(l.ends32.data());
}

void DataGrid::rowCells(int row, int firstCol, int count, std::string_view *out) const
{
    rowsCells(row, 1, firstCol, count, out);
}

void DataGrid::setCell(int col, int row, std::string_view text)
{
    if (col < 0 || row < 0)
        return;
    // Read before the write, so emptying a cell that had text can mark the counts stale.
    const bool hadText = !d->cell(col, row).empty();
    // An empty text needs an overlay entry only to hide loaded text, otherwise any entry is
    // dropped; a non-empty text always goes to the overlay.
    if (text.empty() && d->loadedCell(col, row).empty())
        d->overlay.erase(cellKey(col, row));
    else
        d->overlay[cellKey(col, row)] = std::string(text);
    // Writing text can only raise the counts, e.g. 2 columns and 4 rows become 3 and 5 after
    // writing (3, 5), the row counting only for column 1 or more as in recount. Emptying may lower
    // them, which only a recount finds; stale counts stay stale since the recount sees the new
    // text.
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
    // The recount runs here, on the first read after a cell was emptied, not in setCell.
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
    // Negative counts become 0; no cell is dropped, since rowCount takes the larger of this and
    // rowsInUse.
    d->rowCountSet = std::max(0, rows);
    changed();
}

int DataGrid::rowCount() const { return std::max(d->rowCountSet, rowsInUse()); }
int DataGrid::columnCount() const { return columnsInUse(); }

void DataGrid::clear()
{
    // Both resets, then one notice for the whole clear.
    d->resetCells();
    d->resetFormatting();
    changed();
}

// Each setter applies to the active cell's range and notifies once.
void DataGrid::setStatic(bool on) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::isStatic, on); changed(); }
void DataGrid::setFontName(const std::string &name) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::fontName, name); changed(); }
void DataGrid::setBold(bool on) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::bold, on); changed(); }
void DataGrid::setForeColor(uint32_t color) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::foreColor, color); changed(); }
void DataGrid::setBackColor(uint32_t color) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::backColor, color); changed(); }
void DataGrid::setDisplaySetting(int value) { d->setProperty(m_activeCol, m_activeRow, &CellStyle::displaySetting, value); changed(); }

CellStyle DataGrid::styleAt(int col, int row) const
{
    // Each layer overwrites only the properties it sets, so the cell's own style beats the row,
    // the row the column and the column the sheet; the empty checks skip lookups for layers
    // without entries.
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
    // Any negative column sets the sheet width and drops every per-column width, so all columns
    // read the new value.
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
    // Negative positions are skipped; one notice covers the whole run.
    for (size_t i = 0; i < chars.size(); ++i)
        if (first + int(i) >= 0)
            d->widths[first + int(i)] = chars[i];
    changed();
}

double DataGrid::columnWidth(int col) const
{
    const auto it = d->widths.find(col);
    // -1 when neither a column width nor a sheet width was set.
    return it != d->widths.end() ? it->second : d->sheetWidth;
}

void DataGrid::assignLoaded(std::string buffer, std::vector<uint32_t> offsets, int columns, int rows, int firstRow)
{
    std::vector<uint32_t> rowStarts;
    // Uniform row starts r * columns, capped at the uint32_t maximum; 3 columns and 2 rows give 0,
    // 3, 6, so offsets needs 7 entries. A non-positive count leaves the starts empty, which
    // assignLoadedRows rejects, leaving the grid empty.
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
    const size_t rows = rowStarts.empty() ? 0 : rowStarts.size() - 1;
    // Offsets must be sorted and end inside the buffer, and rowStarts must run sorted from 0 to
    // the last offset's index, which keeps each offsets[rowStarts[r]] in range. On failure c stays
    // empty and assignCompact empties the grid.
    bool fits = rows > 0 && !offsets.empty() && offsets.back() <= buffer.size()
                && std::is_sorted(offsets.begin(), offsets.end()) && rowStarts.front() == 0
                && rowStarts.back() == offsets.size() - 1 && std::is_sorted(rowStarts.begin(), rowStarts.end());
    CompactCells c;
    if (fits) {
        // Offsets from the buffer's start become row starts and ends within the rows.
        size_t longest = 0;
        // The longest row's byte span picks the narrowest end width.
        for (size_t r = 0; r < rows; ++r)
            longest = std::max<size_t>(longest, offsets[rowStarts[r + 1]] - offsets[rowStarts[r]]);
        c.endBytes = CompactCells::widthFor(longest);
        c.rowBytes.resize(rows);
        for (size_t r = 0; r < rows; ++r) {
            // A row's text starts at its first cell's offset and each cell keeps the next offset
            // minus that start; the separator stays 0 as cells lie back to back. Example: buffer
            // "abcde", offsets 0, 2, 5 and rowStarts 0, 2 give row start 0 and ends 2 and 5.
            c.rowBytes[r] = offsets[rowStarts[r]];
            for (size_t i = rowStarts[r]; i < rowStarts[r + 1]; ++i) {
                const uint32_t end = offsets[i + 1] - c.rowBytes[r];
                if (c.endBytes == 1)
                    c.ends8.push_back(uint8_t(end));
                else if (c.endBytes == 2)
                    c.ends16.push_back(uint16_t(end));
                else
                    c.ends32.push_back(end);
            }
        }
        c.rowStarts = std::move(rowStarts);
        c.buffer = std::move(buffer);
    }
    // The rows are checked again there, including at most columns cells per row.
    assignCompact(std::move(c), columns, firstRow);
}

void DataGrid::assignCompact(CompactCells cells, int columns, int firstRow, bool builtHere)
{
    // The reset comes first, so input that fails the checks leaves a fresh empty grid, still with
    // one change notice.
    d->resetCells();
    d->resetFormatting();
    cells.rowWidth = 0;  // decided below, from the starts
    const size_t rows = cells.rowBytes.size();
    // Shape checks: positive columns, a row count that fits int, firstRow of 0 or more, rows + 1
    // starts from 0 to the cell count, and an end width of 1, 2 or 4.
    bool fits = columns > 0 && rows > 0 && rows < size_t(std::numeric_limits<int>::max()) && firstRow >= 0
                && cells.rowStarts.size() == rows + 1 && cells.rowStarts.front() == 0
                && cells.rowStarts.back() == cells.cellCount()
                && (cells.endBytes == 1 || cells.endBytes == 2 || cells.endBytes == 4);
    // The per-cell walk is the costly part, so only input not split by this program pays for it.
    if (fits && !builtHere)
        fits = cells.endBytes == 1   ? cellsFit(cells, cells.ends8, columns)
               : cells.endBytes == 2 ? cellsFit(cells, cells.ends16, columns)
                                     : cellsFit(cells, cells.ends32, columns);
    if (fits) {
        d->loaded = std::move(cells);
        d->loadCols = columns;
        d->loadRows = int(rows);
        d->firstRow = firstRow;
        // The last row that reaches each column: a column past every line's end costs nothing.
        // Rows all of one width need no table of where each starts.
        const std::vector<uint32_t> &starts = d->loaded.rowStarts;
        const uint32_t width = starts[1] - starts[0];
        bool even = width > 0;
        // Entry n first gets the last row holding exactly n cells; the backward pass carries each
        // entry down to smaller columns, since a row of n cells reaches every column up to n.
        // Example: rows 1, 2, 3 of 3, 1 and 2 cells give columns 1, 2, 3 the last rows 3, 3 and 1.
        d->lastRowOfColumn.assign(size_t(columns) + 1, 0);
        for (size_t r = 0; r < rows; ++r) {
            const uint32_t n = starts[r + 1] - starts[r];
            if (n > 0)
                d->lastRowOfColumn[n] = firstRow + int(r);
            even = even && n == width;
        }
        for (int c = columns - 1; c >= 1; --c)
            d->lastRowOfColumn[size_t(c)] = std::max(d->lastRowOfColumn[size_t(c)], d->lastRowOfColumn[size_t(c) + 1]);
        // With every row of the same non-zero length, rowStart computes r * rowWidth and the
        // starts vector is freed.
        if (even) {
            d->loaded.rowWidth = width;
            std::vector<uint32_t>().swap(d->loaded.rowStarts);
        }
        // Counts are computed from the new cells at once, so they start valid.
        d->recount();
    }
    changed();
}

void DataGrid::dropRowsFrom(int row)
{
    // Only the row count shrinks; the dropped rows' texts stay in the buffer until the next assign
    // or clear. A start at or before firstRow drops every loaded row.
    d->loadRows = std::clamp(row - d->firstRow, 0, d->loadRows);
    // No column may reach past the last kept row.
    for (int &last : d->lastRowOfColumn)
        last = std::min(last, row - 1);
    // Written cells from row on go too, so nothing past the cut still reads as text.
    std::erase_if(d->overlay, [&](const auto &cell) { return keyRow(cell.first) >= row; });
    d->recount();
    changed();
}

int DataGrid::cellsInRow(int row) const
{
    // Overlay cells may lie past a row's loaded cells, so the bound widens to the columns in use,
    // which may trigger a recount.
    if (!d->overlay.empty())
        return std::max(d->loadedCells(row), columnsInUse());
    return d->loadedCells(row);
}

int DataGrid::lastRowInColumn(int col) const
{
    // With any overlay the table no longer tells where text ends, so the rows in use bound every
    // column.
    if (!d->overlay.empty())
        return std::max(rowsInUse(), 0);
    // Columns outside the loaded range hold no loaded text.
    if (col < 1 || col > d->loadCols)
        return 0;
    return d->lastRowOfColumn[size_t(col)];
}

void DataGrid::setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

size_t DataGrid::memoryBytes() const
{
    const CompactCells &l = d->loaded;
    // Counts capacity, not size, of the loaded vectors, and for each overlay entry its key, string
    // object and text capacity; formatting maps and hash-table nodes are not counted.
    size_t bytes = l.buffer.capacity() + (l.rowBytes.capacity() + l.rowStarts.capacity()) * sizeof(uint32_t)
                   + l.ends8.capacity() + l.ends16.capacity() * 2 + l.ends32.capacity() * 4
                   + d->lastRowOfColumn.capacity() * sizeof(int);
    for (const auto &[key, text] : d->overlay)
        bytes += sizeof(key) + sizeof(text) + text.capacity();
    return bytes;
}

void DataGrid::changed()
{
    // Silent when no listener is set.
    if (m_listener) m_listener();
}

} // namespace vez
