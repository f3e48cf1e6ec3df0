/*
 * Qt test suite for the DataGrid engine, driven only through its public calls. It covers reading
 * and writing the active cell, the counts of columns and rows in use, loading a packed text
 * buffer, layering styles over sheet, column, row and cell ranges, column widths, change
 * notifications, memory given back on clear, and copy and move. The two helpers build the packed
 * layout the load calls take: one buffer holding every cell's text, one start offset per cell and
 * a closing offset, so cell i spans offsets[i] to offsets[i+1]. Setting the active column or row
 * to -1 addresses a whole row or a whole column.
 */
#include "engine/datagrid.h"
#include "testregistry.h"

#include <QTest>

using vez::CellStyle;
using vez::DataGrid;

namespace {

// Loads rows of cells the way the delimited-text load hands them over.
void assignRows(DataGrid &grid, const std::vector<std::vector<std::string>> &rows, int firstRow)
{
    // The width is the longest row, so every row is padded to it: rows of 3 and 2 cells give cols
    // 3, and the short row gets one empty cell.
    size_t cols = 0;
    for (const auto &row : rows)
        cols = std::max(cols, row.size());
    std::string buffer;
    std::vector<uint32_t> offsets;
    for (const auto &row : rows)
        for (size_t c = 0; c < cols; ++c) {
            // A missing cell gets the same start as the next cell, so its text is empty.
            offsets.push_back(uint32_t(buffer.size()));
            if (c < row.size())
                buffer += row[c];
        }
    // Closing offset marks the last cell's end: rows*cols+1 offsets in all, the count
    // badLoadLayoutLeavesGridEmpty breaks on purpose.
    offsets.push_back(uint32_t(buffer.size()));
    grid.assignLoaded(buffer, offsets, int(cols), int(rows.size()), firstRow);
}

// Builds a std::string so QCOMPARE compares values of one type against the expected std::string.
std::string at(const DataGrid &grid, int col, int row) { return std::string(grid.cell(col, row)); }

// Loads rows that keep their own lengths (a short row is not padded), from grid row `firstRow`.
void assignRaggedRows(DataGrid &grid, const std::vector<std::vector<std::string>> &rows, int columns, int firstRow)
{
    std::string buffer;
    std::vector<uint32_t> offsets, rowStarts;
    for (const auto &row : rows) {
        // rowStarts holds the index in offsets of each row's first cell; an empty row gets the
        // same start as the next row, so it has zero cells.
        rowStarts.push_back(uint32_t(offsets.size()));
        for (const std::string &cell : row) {
            offsets.push_back(uint32_t(buffer.size()));
            buffer += cell;
        }
    }
    // Closing entries for both tables: for rows {{"a","b"},{"c"}} offsets become 0,1,2,3 and
    // rowStarts 0,2,3.
    rowStarts.push_back(uint32_t(offsets.size()));
    offsets.push_back(uint32_t(buffer.size()));
    grid.assignLoadedRows(buffer, offsets, rowStarts, columns, firstRow);
}

} // namespace

class DataGridTest : public QObject {
    Q_OBJECT
private slots:
    void activeCellReadsAndWrites();
    void countsInUse_data();
    void countsInUse();
    void overlayWritesOverLoadedCells();
    void badLoadLayoutLeavesGridEmpty();
    void rowCountNeverHidesText();
    void styleResolution();
    void widerRangeTakesPropertyBack();
    void columnWidths();
    void listenerOncePerOperation();
    void clearGivesTheTextBack();
    void copiesAreIndependent();
    void rowsOfOneWidthAndRaggedRowsReadAlike_data();
    void rowsOfOneWidthAndRaggedRowsReadAlike();
};

// Writes at (2,0) and (2,3). The header row counts toward columns in use, but only row 3 counts
// toward rows, giving 2 columns and 3 rows.
void DataGridTest::activeCellReadsAndWrites()
{
    DataGrid grid;
    grid.setActiveCol(2);
    grid.setActiveRow(0);
    grid.setText("Probe 1");
    grid.setActiveRow(3);
    grid.setText("21.5");
    QCOMPARE(at(grid, 2, 0), std::string("Probe 1"));
    grid.setActiveRow(3);
    QCOMPARE(grid.text(), std::string("21.5"));

    // Whole-row and whole-column addresses read as empty and take no text.
    grid.setActiveCol(-1);
    // Column -1 with row 3 addresses the whole row, which reads as empty text.
    QCOMPARE(grid.text(), std::string());
    grid.setText("lost");
    grid.setActiveCol(2);
    grid.setActiveRow(-1);
    grid.setText("lost");
    QCOMPARE(grid.text(), std::string());
    QCOMPARE(grid.rowsInUse(), 3);
    QCOMPARE(grid.columnsInUse(), 2);
    // Reading far outside anything written gives empty text rather than failing.
    QCOMPARE(at(grid, 99, 99), std::string());
}

void DataGridTest::countsInUse_data()
{
    // Writes as "col,row,text" applied in order.
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    // Each entry in writes is "col,row,text", applied in order, followed by the expected columns
    // and rows in use.
    QTest::newRow("empty grid") << QStringList{} << 0 << 0;
    QTest::newRow("header only: columns count, rows do not") << QStringList{"3,0,c"} << 3 << 0;
    QTest::newRow("last cell decides") << QStringList{"1,1,a", "4,7,b"} << 4 << 7;
    QTest::newRow("row-number column is not in use") << QStringList{"0,5,x"} << 0 << 0;
    // Clearing (4,7) leaves only (1,1), so both counts fall back to 1.
    QTest::newRow("emptying the last cell shrinks") << QStringList{"1,1,a", "4,7,b", "4,7,"} << 1 << 1;
    QTest::newRow("blank text is not empty") << QStringList{"2,2, "} << 2 << 2;
}

void DataGridTest::countsInUse()
{
    QFETCH(QStringList, writes);
    QFETCH(int, columns);
    QFETCH(int, rows);
    DataGrid grid;
    for (const QString &w : writes) {
        // Splitting on ',' means the text itself cannot hold a comma; "4,7," gives an empty third
        // part, which empties the cell.
        const QStringList parts = w.split(',');
        grid.setCell(parts[0].toInt(), parts[1].toInt(), parts[2].toStdString());
    }
    QCOMPARE(grid.columnsInUse(), columns);
    QCOMPARE(grid.rowsInUse(), rows);
}

void DataGridTest::overlayWritesOverLoadedCells()
{
    DataGrid grid;
    // The first loaded value lands in grid column 1, so "P1" is at column 2. Rows in use is 2
    // because the header row is not counted.
    assignRows(grid, {{"Date", "P1", "P2"}, {"01/01/2026", "21.5", "22"}, {"02/01/2026", "20", "19.5"}}, 0);
    QCOMPARE(grid.columnsInUse(), 3);
    QCOMPARE(grid.rowsInUse(), 2);
    QCOMPARE(at(grid, 2, 0), std::string("P1"));
    QCOMPARE(at(grid, 3, 2), std::string("19.5"));

    grid.setCell(2, 1, "99");
    QCOMPARE(at(grid, 2, 1), std::string("99"));
    // Overlay writes replace one cell at a time.
    QCOMPARE(at(grid, 3, 1), std::string("22"));  // its neighbours stay

    // Emptying the loaded last column and row brings the counts back.
    grid.setCell(3, 0, "");
    grid.setCell(3, 1, "");
    grid.setCell(3, 2, "");
    // Only column 3 was emptied in every row, so the count drops from 3 to 2. Emptying row 2 then
    // drops rows in use to 1.
    QCOMPARE(grid.columnsInUse(), 2);
    for (int c = 1; c <= 3; ++c)
        grid.setCell(c, 2, "");
    QCOMPARE(grid.rowsInUse(), 1);

    // Writing beyond the loaded block grows it.
    grid.setCell(6, 10, "x");
    QCOMPARE(grid.columnsInUse(), 6);
    QCOMPARE(grid.rowsInUse(), 10);

    // The first line to row 1 instead of the header row.
    assignRows(grid, {{"Data set", "All rows"}, {"Probe 1", "25.9"}}, 1);
    QCOMPARE(at(grid, 1, 0), std::string());
    QCOMPARE(at(grid, 1, 1), std::string("Data set"));
    QCOMPARE(at(grid, 6, 10), std::string());
    QCOMPARE(grid.rowsInUse(), 2);
}

void DataGridTest::badLoadLayoutLeavesGridEmpty()
{
    DataGrid grid;
    grid.setCell(1, 1, "old");
    // A 2x2 load needs 5 offsets but gets 3; the grid ends up empty, and even the earlier write at
    // (1,1) is gone.
    grid.assignLoaded("abc", {0, 1, 2}, 2, 2, 0);  // 4 cells need 5 offsets
    QCOMPARE(grid.columnsInUse(), 0);
    QCOMPARE(at(grid, 1, 1), std::string());
    // The offset 9 lies past the 3-byte buffer, so this layout is refused too.
    grid.assignLoaded("abc", {0, 2, 9}, 2, 1, 0);  // past the buffer
    QCOMPARE(grid.columnsInUse(), 0);
}

void DataGridTest::rowCountNeverHidesText()
{
    DataGrid grid;
    QCOMPARE(grid.rowCount(), 0);
    grid.setRowCount(5);
    QCOMPARE(grid.rowCount(), 5);
    // A requested row count does not put rows in use.
    QCOMPARE(grid.rowsInUse(), 0);
    grid.setCell(1, 8, "x");
    QCOMPARE(grid.rowCount(), 8);
    // The row count never drops below the last row holding text: after a write at row 8, asking
    // for 2 still leaves 8.
    grid.setRowCount(2);
    QCOMPARE(grid.rowCount(), 8);
    QCOMPARE(at(grid, 1, 8), std::string("x"));
}

void DataGridTest::styleResolution()
{
    DataGrid grid;
    // Column -1 and row -1 together address the whole sheet; these four properties apply to every
    // cell.
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
    grid.setFontName("Arial");
    grid.setBackColor(0xFFFFFF);
    grid.setStatic(true);
    grid.setDisplaySetting(2);
    grid.setActiveCol(1);  // column 1, every row
    grid.setForeColor(0x0000FF);
    grid.setBold(true);
    grid.setActiveCol(-1);  // row 3, every column
    grid.setActiveRow(3);
    grid.setBackColor(0xC0FFC0);
    grid.setActiveCol(2);  // one cell
    grid.setBackColor(0x123456);

    // Cell (2,1) gets only the sheet properties; properties never set stay empty, as the ! checks
    // show.
    const CellStyle plain = grid.styleAt(2, 1);
    QCOMPARE(*plain.fontName, std::string("Arial"));
    QCOMPARE(*plain.backColor, 0xFFFFFFu);
    QVERIFY(*plain.isStatic);
    QCOMPARE(*plain.displaySetting, 2);
    QVERIFY(!plain.foreColor && !plain.bold);

    // Column 1 supplies the fore colour and bold, and row 3 supplies the back colour.
    const CellStyle label = grid.styleAt(1, 3);  // column and row together
    QCOMPARE(*label.foreColor, 0x0000FFu);
    QVERIFY(*label.bold);
    QCOMPARE(*label.backColor, 0xC0FFC0u);
    // The single-cell colour beats the row's colour at (2,3); its neighbour (3,3) keeps the row's
    // colour.
    QCOMPARE(*grid.styleAt(2, 3).backColor, 0x123456u);
    QCOMPARE(*grid.styleAt(3, 3).backColor, 0xC0FFC0u);
    QVERIFY(grid.styleAt(1, 0).bold);  // the whole column includes the header row
}

void DataGridTest::widerRangeTakesPropertyBack()
{
    DataGrid grid;
    grid.setActiveCol(2);
    grid.setActiveRow(2);
    grid.setBackColor(0x0000FF);
    grid.setBold(true);
    // Setting a property later on a wider range takes it back from the narrower one. Bold was
    // never set on the row, so the cell keeps it.
    grid.setActiveCol(-1);  // row 2 afterwards: the row's colour wins, the bold stays
    grid.setBackColor(0xC0FFC0);
    QCOMPARE(*grid.styleAt(2, 2).backColor, 0xC0FFC0u);
    QVERIFY(*grid.styleAt(2, 2).bold);
    grid.setActiveRow(-1);  // the sheet afterwards
    grid.setBackColor(0xFFFFFF);
    QCOMPARE(*grid.styleAt(2, 2).backColor, 0xFFFFFFu);
    QVERIFY(*grid.styleAt(2, 2).bold);
}

void DataGridTest::columnWidths()
{
    DataGrid grid;
    // -1.0 means no width has been set.
    QCOMPARE(grid.columnWidth(3), -1.0);
    grid.setColumnWidth(3, 12);
    grid.setColumnWidth(0, 6);
    QCOMPARE(grid.columnWidth(3), 12.0);
    QCOMPARE(grid.columnWidth(0), 6.0);
    QCOMPARE(grid.columnWidth(2), -1.0);
    // Column -1 sets every column, which replaces column 3's own 12 with 9.
    grid.setColumnWidth(-1, 9);
    QCOMPARE(grid.columnWidth(3), 9.0);
    grid.clear();
    QCOMPARE(grid.columnWidth(3), -1.0);
}

void DataGridTest::listenerOncePerOperation()
{
    DataGrid grid;
    int changes = 0;
    grid.setChangeListener([&] { ++changes; });
    grid.setCell(1, 1, "a");
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
    grid.setForeColor(255);
    grid.setColumnWidth(1, 3);
    grid.setRowCount(10);
    // Four notifications: setCell, setForeColor, setColumnWidth and setRowCount. Moving the active
    // cell sends none.
    QCOMPARE(changes, 4);
    // A 1000-row load notifies once, not once per cell or row.
    assignRows(grid, std::vector<std::vector<std::string>>(1000, {"1", "2", "3"}), 0);
    QCOMPARE(changes, 5);
    grid.clear();
    QCOMPARE(changes, 6);
}

// A cleared grid gives its file's text back: the next file is not read beside it.
void DataGridTest::clearGivesTheTextBack()
{
    DataGrid grid;
    assignRows(grid, std::vector<std::vector<std::string>>(20000, {"21.37", "22.05", "19.84"}), 0);
    // 20000 rows of three 5-character cells hold 300000 bytes of text, well above the 200000
    // checked.
    QVERIFY(grid.memoryBytes() > 200000);
    grid.clear();
    QVERIFY2(grid.memoryBytes() < 1000, std::to_string(grid.memoryBytes()).c_str());
}

void DataGridTest::copiesAreIndependent()
{
    DataGrid grid;
    assignRows(grid, {{"h"}, {"1"}}, 0);
    DataGrid copy = grid;
    copy.setCell(1, 1, "2");
    // The copy is independent: writing to it leaves the source's loaded cell as it was.
    QCOMPARE(at(grid, 1, 1), std::string("1"));
    QCOMPARE(at(copy, 1, 1), std::string("2"));
    DataGrid moved = std::move(copy);
    QCOMPARE(at(moved, 1, 1), std::string("2"));
    // The moved-from grid is left empty.
    QCOMPARE(copy.columnsInUse(), 0);
}

VEZ_TEST(DataGridTest)
void DataGridTest::rowsOfOneWidthAndRaggedRowsReadAlike_data()
{
    using Rows = std::vector<std::vector<std::string>>;
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<int>("firstRow");
    // Each row is the rows to load and the grid row they start at; empty strings stand for blank
    // cells inside a row.
    QTest::newRow("one width") << Rows{{"Date", "P1", "P2"}, {"01/01", "21.5", ""}, {"02/01", "", "19"}} << 0;
    QTest::newRow("one width, from row 1") << Rows{{"a", "b"}, {"c", "d"}} << 1;
    QTest::newRow("one row") << Rows{{"x", "y", "z"}} << 0;
    QTest::newRow("a short row") << Rows{{"Date", "P1", "P2"}, {"01/01", "21.5"}, {"02/01", "20", "19"}} << 0;
    QTest::newRow("a short last row") << Rows{{"Date", "P1"}, {"01/01", "21.5"}, {"02/01"}} << 0;
    // Three lines with no cells: every read must come back empty.
    QTest::newRow("empty lines") << Rows{{}, {}, {}} << 0;
}

// However the rows lie, every way of reading the grid gives each row's own cells, and nothing
// past a row's end or past the last row.
void DataGridTest::rowsOfOneWidthAndRaggedRowsReadAlike()
{
    using Rows = std::vector<std::vector<std::string>>;
    QFETCH(Rows, rows);
    QFETCH(int, firstRow);
    // Starts at 1 so the width is never zero, even when every line is empty.
    size_t columns = 1;
    for (const auto &row : rows)
        columns = std::max(columns, row.size());
    DataGrid grid;
    assignRaggedRows(grid, rows, int(columns), firstRow);
    const int lastRow = firstRow + int(rows.size()) - 1;
    // Goes one row past the last loaded row to check that reads there come back empty.
    for (int r = 0; r <= lastRow + 1; ++r) {
        const std::vector<std::string> none;
        // Rows outside the loaded range are compared against an empty row.
        const std::vector<std::string> &row = r >= firstRow && r <= lastRow ? rows[size_t(r - firstRow)] : none;
        // cellsInRow reports the row's own length, not the padded width.
        QCOMPARE(grid.cellsInRow(r), int(row.size()));
        std::vector<std::string_view> texts(columns + 1);
        // Asks for one column more than the widest row, so reads past every row's end are checked
        // too.
        grid.rowCells(r, 1, int(columns) + 1, texts.data());
        for (size_t c = 1; c <= columns + 1; ++c) {
            const std::string want = c <= row.size() ? row[c - 1] : std::string();
            QCOMPARE(at(grid, int(c), r), want);
            QCOMPARE(std::string(texts[c - 1]), want);
        }
    }
    // A block of rows at once: the loaded rows only, and reaching past them.
    for (const auto &[from, to] : {std::pair{firstRow, lastRow}, std::pair{0, lastRow + 1}}) {
        if (to < from)
            continue;
        const size_t width = columns + 1;
        // The block is flat and row-major, width entries per row, so (r, c) sits at (r-from)*width
        // + c-1.
        std::vector<std::string_view> block(size_t(to - from + 1) * width);
        grid.rowsCells(from, to - from + 1, 1, int(width), block.data());
        for (int r = from; r <= to; ++r)
            for (size_t c = 1; c <= width; ++c)
                QCOMPARE(std::string(block[size_t(r - from) * width + c - 1]), at(grid, int(c), r));
    }
    // Expected last row per column is the last loaded row long enough to reach it, or 0 when none
    // is. In "a short last row", column 2 ends at row 1.
    for (size_t c = 1; c <= columns; ++c) {
        int last = 0;
        for (size_t r = 0; r < rows.size(); ++r)
            if (rows[r].size() >= c)
                last = firstRow + int(r);
        QCOMPARE(grid.lastRowInColumn(int(c)), last);
    }
}

#include "datagridtest.moc"
