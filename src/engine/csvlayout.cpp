#include "engine/csvlayout.h"
#include "engine/timestamps.h"

#include "engine/computerun.h"
#include "engine/numbertext.h"
#include "engine/series.h"
#include "engine/splitstamps.h"
#include "engine/vezerror.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace vez::CsvLayout {

bool isLabelCell(const DataGrid &grid, int col)
{
    if (isNumericText(trimBlanks(grid.cell(col, 1))))
        return false;
    // One text in a column of readings (a logger's "ERR", a workbook's "#DIV/0!") does not make
    // it a label column: the cell is refused with its row as it would be further down.
    constexpr int kLooked = 20;
    int texts = 0, numbers = 0;
    for (int r = 1, rows = std::min(kLooked, grid.rowsInUse()); r <= rows; ++r) {
        const std::string_view s = trimBlanks(grid.cell(col, r));
        if (!s.empty())
            ++(isNumericText(s) ? numbers : texts);
    }
    return texts > numbers;
}

int dataColumnCount(const DataGrid &grid)
{
    const int columns = grid.columnsInUse();
    if (columns > kMaxDataColumns)
        throw VezError(ErrOverflow, "too many columns");
    return columns;
}

int detectExclusion(const DataGrid &grid)
{
    if (isLabelCell(grid, 2))
        return 2;
    return isLabelCell(grid, 1) ? 1 : 0;
}

std::vector<std::string> columnNames(const DataGrid &grid, const CsvFormat *format, int dataColumnCount, int exclusionCount)
{
    const auto blank = [&](int c) { return trimBlanks(grid.cell(c, 0)).empty(); };
    const auto taken = [&](const std::string &name) {
        for (int c = 1; c <= dataColumnCount; ++c)
            if (trimBlanks(grid.cell(c, 0)) == name)
                return true;
        return false;
    };
    std::vector<std::string> names;
    for (int c = exclusionCount + 1; c <= dataColumnCount; ++c) {
        if (!blank(c)) {
            names.emplace_back(grid.cell(c, 0));
            continue;
        }
        const bool moved = format && size_t(c) <= format->fileColumnOf.size();
        std::string name = "Column " + std::to_string(moved ? format->fileColumnOf[size_t(c) - 1] : c);
        names.push_back(taken(name) ? name + " (2)" : name);
    }
    return names;
}

std::vector<std::string> columnItems(const DataGrid &grid, int dataColumnCount, int exclusionCount)
{
    std::vector<std::string> items;
    // Past the data columns there is nothing, or only the columns a format left out.
    for (int i = 1; i + exclusionCount <= dataColumnCount; ++i) {
        const std::string_view header = grid.cell(i + exclusionCount, 0);
        if (!trimBlanks(header).empty())
            items.emplace_back(header);
    }
    return items;
}

} // namespace vez::CsvLayout

namespace vez::CsvLayout {

namespace {

class GridCells : public CellSource {
public:
    GridCells(const DataGrid &grid, int columns, int rows) : m_grid(grid), m_columns(columns), m_rows(rows) {}
    std::string_view cell(int col, int row) const override { return m_grid.cell(col, row); }
    int columns() const override { return m_columns; }
    int rows() const override { return m_rows; }
    int cellsInRow(int row) const override { return m_grid.cellsInRow(row); }
    void rowCells(int row, int first, int count, std::string_view *out) const override
    {
        m_grid.rowCells(row, first, count, out);
    }

private:
    const DataGrid &m_grid;
    int m_columns, m_rows;
};

// The grid's columns in a new order (order[k - 1] is the old column of new column k); a new
// column k with `numbersOnly[k]` set keeps the number of each cell, its unit cut off.
void reorderColumns(DataGrid &grid, const std::vector<int> &order, int rows, const std::vector<uint8_t> &numbersOnly = {})
{
    std::string buffer;
    std::vector<uint32_t> offsets, rowStarts;
    offsets.reserve(size_t(rows + 1) * order.size() + 1);
    rowStarts.reserve(size_t(rows) + 2);
    for (int r = 0; r <= rows; ++r) {
        rowStarts.push_back(uint32_t(offsets.size()));
        // Up to the last cell that holds text, so short rows stay short.
        size_t n = order.size();
        while (n > 0 && grid.cell(order[n - 1], r).empty())
            --n;
        for (size_t k = 0; k < n; ++k) {
            offsets.push_back(uint32_t(buffer.size()));
            std::string_view text = grid.cell(order[k], r);
            size_t number = 0;
            if (r > 0 && k + 1 < numbersOnly.size() && numbersOnly[k + 1] && cellUnit(text, number) != TempUnit::None)
                text = trimBlanks(text).substr(0, number);
            buffer += text;
        }
    }
    offsets.push_back(uint32_t(buffer.size()));
    rowStarts.push_back(uint32_t(offsets.size() - 1));
    grid.assignLoadedRows(std::move(buffer), std::move(offsets), std::move(rowStarts), int(order.size()), 0);
}

// Column 1 headed as a count (blank, No, Nr, #, Index, Record, Point, Sample) over whole numbers
// rising by one in its first 20 rows.
bool countsRows(const DataGrid &grid)
{
    static constexpr std::string_view kHeaders[] = {"", "no", "no.", "nr", "nr.", "#", "index", "record", "point", "sample"};
    std::string header(trimBlanks(grid.cell(1, 0)));
    for (char &c : header)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (std::find(std::begin(kHeaders), std::end(kHeaders), header) == std::end(kHeaders))
        return false;
    long previous = 0;
    int seen = 0;
    for (int r = 1, rows = std::min(20, grid.rowsInUse()); r <= rows; ++r) {
        const std::string_view s = trimBlanks(grid.cell(1, r));
        long v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (s.empty() || ec != std::errc() || end != s.data() + s.size() || (seen > 0 && v != previous + 1))
            return false;
        previous = v;
        ++seen;
    }
    return seen >= 2;
}

// The unit each column's cells write after their numbers (None for most): a column whose first
// cell does must have it in every cell, and its header may name no other; the grid then keeps
// the numbers alone.
std::vector<TempUnit> unitsInCells(DataGrid &grid, int columns, int rows)
{
    std::vector<TempUnit> units(size_t(columns) + 1, TempUnit::None);
    std::vector<uint8_t> cut(size_t(columns) + 1, 0);
    bool any = false;
    for (int c = 1; c <= columns; ++c) {
        int first = 1;
        while (first <= rows && trimBlanks(grid.cell(c, first)).empty())
            ++first;
        size_t number = 0;
        const TempUnit unit = first <= rows ? cellUnit(grid.cell(c, first), number) : TempUnit::None;
        if (unit == TempUnit::None)
            continue;
        const TempUnit named = headerUnit(grid.cell(c, 0));
        if (named != TempUnit::None && named != unit)
            throw ReadRefusal(cellRefusalText(first, grid.cell(c, 0), trimBlanks(grid.cell(c, first)),
                                              std::string("is in another unit than its header names (") + unitSymbol(named) + ")"));
        for (int r = first + 1; r <= rows; ++r) {
            const std::string_view cell = trimBlanks(grid.cell(c, r));
            if (!cell.empty() && cellUnit(cell, number) != unit)
                throw ReadRefusal(cellRefusalText(r, grid.cell(c, 0), cell,
                                                  std::string("is not in the unit of the cells above it (") + unitSymbol(unit) + ")"));
        }
        units[size_t(c)] = unit;
        cut[size_t(c)] = 1;
        any = true;
    }
    if (any) {
        std::vector<int> same;
        for (int c = 1; c <= columns; ++c)
            same.push_back(c);
        reorderColumns(grid, same, rows, cut);
    }
    return units;
}

// A summary word a logger program writes in the stamp column of a line about the readings.
bool isSummaryWord(std::string_view cell)
{
    static constexpr std::string_view kWords[] = {"minimum", "maximum", "average", "mean", "mkt", "total", "count",
                                                  "summary", "alarm", "end", "min", "max", "avg"};
    std::string word;
    for (const char c : trimBlanks(cell)) {
        if (!std::isalpha(static_cast<unsigned char>(c)))
            break;
        word += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

bool blankRow(const DataGrid &grid, int row, int columns)
{
    for (int c = 1; c <= std::min(columns, grid.cellsInRow(row)); ++c)
        if (!trimBlanks(grid.cell(c, row)).empty())
            return false;
    return true;
}

// The lines after the last stamped reading whose stamp cell holds a text and no stamp (a
// summary block: Minimum, Maximum, Average ...) are left out of the grid, unless the user keeps
// them; a summary line among the readings is refused with its row.
void leaveOutTrailer(DataGrid &grid, CsvFormat &format, const StampPlan &plan, bool keep)
{
    format.trailerLines = 0;
    format.trailerKept = false;
    const int rows = grid.rowsInUse(), columns = grid.columnsInUse();
    if (plan.dateCol <= 0 || format.times.size() <= size_t(rows))
        return;
    int last = rows;
    while (last >= 1 && format.times[size_t(last)] == kNoTime)
        --last;
    if (last == 0)
        return;
    // The block follows an empty line: a last row with a stamp that cannot be read is no summary.
    if (last < rows && !blankRow(grid, last + 1, columns))
        return;
    int lines = 0;
    for (int r = last + 1; r <= rows; ++r) {
        if (blankRow(grid, r, columns))
            continue;
        if (trimBlanks(grid.cell(plan.dateCol, r)).empty())
            return;  // readings without a stamp: no summary block, read as they always were
        ++lines;
    }
    for (int r = int(format.times.firstMissing(1, size_t(last))); r < last;
         r = int(format.times.firstMissing(size_t(r) + 1, size_t(last))))
        if (isSummaryWord(grid.cell(plan.dateCol, r)))
            throw ReadRefusal(cellRefusalText(r, grid.cell(plan.dateCol, 0), trimBlanks(grid.cell(plan.dateCol, r)),
                                              "is a summary line among the readings, not after them"));
    format.trailerLines = lines;
    format.trailerKept = keep;
    if (lines == 0 || keep)
        return;
    grid.dropRowsFrom(last + 1);
    format.times.truncate(size_t(last) + 1);
    if (!format.utcTimes.empty())
        format.utcTimes.resize(size_t(last) + 1);
    summariseTimes(format);
}

} // namespace

void describeFile(ComputeRequest &rq, const DataGrid &grid, const CsvFormat &format, int exclusion, bool fahrenheitBox)
{
    rq.grid = &grid;
    rq.dataColumnCount = dataColumnCount(grid, format);
    rq.dataRowCount = grid.rowsInUse();
    rq.exclusionCount = exclusion >= 0 ? exclusion : detectExclusion(grid, format);
    rq.columnItems = columnItems(grid, rq.dataColumnCount, rq.exclusionCount);
    rq.columnNames = columnNames(grid, &format, rq.dataColumnCount, rq.exclusionCount);
    rq.cellNumbers = format.numbers;
    rq.dataInF = format.inFahrenheit(fahrenheitBox);
    rq.columnUnits = format.unitsFor(fahrenheitBox);
}

bool isLabelColumn(const DataGrid &grid, const CsvFormat &format, int col)
{
    return isLabelCell(grid, col) || (col >= 1 && col <= 2 && (format.timeLabels & (1u << col)));
}

int detectExclusion(const DataGrid &grid, const CsvFormat &format)
{
    if (isLabelColumn(grid, format, 2))
        return 2;
    return isLabelColumn(grid, format, 1) ? 1 : 0;
}

int dataColumnCount(const DataGrid &grid, const CsvFormat &format)
{
    const int columns = dataColumnCount(grid);
    return format.probeEnd >= 0 ? std::min(columns, format.probeEnd) : columns;
}

void arrange(DataGrid &grid, CsvFormat &format, const CsvOverrides &overrides, const NumberLocale &regional,
             DateOrder regionalOrder, SplitStamps *early)
{
    const int columns = dataColumnCount(grid);
    const int rows = grid.rowsInUse();
    const GridCells cells(grid, columns, rows);
    checkRaggedCommas(cells, format);
    // Numbers with their unit in each cell ("5.2 °C") read as the numbers in that unit.
    std::vector<TempUnit> inCells = unitsInCells(grid, columns, rows);
    format.unitInCells = std::any_of(inCells.begin(), inCells.end(), [](TempUnit u) { return u != TempUnit::None; });

    // Leading dates and times are labels, whatever characters they hold.
    format.timeLabels = leadingTimeColumns(cells);
    // A text column 2 beside readings in column 1 (a probe's name after it): the text goes first,
    // so the readings stay a probe rather than a label by the test of column 2 alone.
    std::vector<int> lead;
    if (columns >= 2 && !isLabelColumn(grid, format, 1) && isLabelColumn(grid, format, 2) && !(format.timeLabels & 4u)) {
        lead = {2, 1};
        for (int c = 3; c <= columns; ++c)
            lead.push_back(c);
        reorderColumns(grid, lead, rows);
        std::swap(inCells[1], inCells[2]);
        format.timeLabels = leadingTimeColumns(cells);
    }
    const int exclusion = std::min(columns, detectExclusion(grid, format));

    // The probes, and the columns of other quantities or later time columns left out.
    std::vector<int> probes, leftOut;
    std::vector<TempUnit> probeUnits;
    format.leftOut.clear();
    format.unitColumns.clear();
    format.unit = TempUnit::None;
    format.mixedUnits = format.unitlessProbes = false;
    for (int c = exclusion + 1; c <= columns; ++c) {
        const std::string header(grid.cell(c, 0));
        const bool keep = std::find(overrides.keepColumns.begin(), overrides.keepColumns.end(), header)
                          != overrides.keepColumns.end();
        std::string quantity;
        TempUnit unit = headerUnit(header, &quantity);
        if (inCells[size_t(c)] != TempUnit::None)
            unit = inCells[size_t(c)];
        if (!keep && quantity.empty() && unit == TempUnit::None && isTimeColumn(cells, c))
            quantity = "time";
        if (!keep && !quantity.empty()) {
            leftOut.push_back(c);
            format.leftOut.push_back({header, quantity});
            continue;
        }
        probes.push_back(c);
        probeUnits.push_back(unit);
        if (unit == TempUnit::None) {
            format.unitlessProbes = true;
            continue;
        }
        // Each column is read in its own unit; the line names the one they share, if any.
        format.mixedUnits = format.mixedUnits || (format.unit != TempUnit::None && unit != format.unit);
        if (format.unit == TempUnit::None)
            format.unit = unit;
        format.unitColumns.push_back(header);
    }
    if (format.mixedUnits)
        format.unit = TempUnit::None;
    // The units by the grid's column once the probes follow the labels.
    format.columnUnits.assign(size_t(columns) + 1, TempUnit::None);
    for (size_t k = 0; k < probeUnits.size(); ++k)
        format.columnUnits[size_t(exclusion) + 1 + k] = probeUnits[k];
    format.fileColumnOf.clear();
    format.probeEnd = leftOut.empty() ? -1 : exclusion + int(probes.size());
    if (!leftOut.empty() && !probes.empty() && leftOut.front() < probes.back()) {
        std::vector<int> order;
        for (int c = 1; c <= exclusion; ++c)
            order.push_back(c);
        order.insert(order.end(), probes.begin(), probes.end());
        order.insert(order.end(), leftOut.begin(), leftOut.end());
        reorderColumns(grid, order, rows);
        format.fileColumnOf = order;
    }
    if (!lead.empty()) {
        if (format.fileColumnOf.empty())
            format.fileColumnOf = lead;
        else
            for (int &c : format.fileColumnOf)
                c = lead[size_t(c) - 1];
    }

    const int probeEnd = format.probeEnd >= 0 ? format.probeEnd : columns;
    detectDecimal(GridCells(grid, probeEnd, rows), exclusion + 1, overrides, regional, format);

    // The leading time columns are where they were (the probes move only behind them).
    const StampPlan plan = planStamps(cells, format.timeLabels, regionalOrder, overrides, format);
    if (!early || !early->takeInto(plan, cells, format))
        readTimes(cells, plan, format);
    leaveOutTrailer(grid, format, plan, overrides.keepTrailer);
    format.numericHeader = columns >= 2;
    for (int c = 1; c <= columns && format.numericHeader; ++c) {
        const std::string_view h = trimBlanks(grid.cell(c, 0));
        format.numericHeader = !h.empty() && isNumericText(h);
    }
    format.counterColumn = exclusion == 0 && columns >= 2 && countsRows(grid);
    format.counterHeader = format.counterColumn ? std::string(trimBlanks(grid.cell(1, 0))) : std::string();
}

} // namespace vez::CsvLayout
