#include "engine/csvlayout.h"

#include "engine/computerun.h"
#include "engine/numbertext.h"
#include "engine/series.h"
#include "engine/splitstamps.h"
#include "engine/vezerror.h"

#include <algorithm>

namespace vez::CsvLayout {

bool isLabelCell(const DataGrid &grid, int col) { return !isNumericText(trimBlanks(grid.cell(col, 1))); }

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

// The grid's columns in a new order (order[k - 1] is the old column of new column k).
void reorderColumns(DataGrid &grid, const std::vector<int> &order, int rows)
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
            buffer += grid.cell(order[k], r);
        }
    }
    offsets.push_back(uint32_t(buffer.size()));
    rowStarts.push_back(uint32_t(offsets.size() - 1));
    grid.assignLoadedRows(std::move(buffer), std::move(offsets), std::move(rowStarts), int(order.size()), 0);
}

} // namespace

void describeFile(ComputeRequest &rq, const DataGrid &grid, const CsvFormat &format, int exclusion, bool fahrenheitBox)
{
    rq.grid = &grid;
    rq.dataColumnCount = dataColumnCount(grid, format);
    rq.dataRowCount = grid.rowsInUse();
    rq.exclusionCount = exclusion >= 0 ? exclusion : detectExclusion(grid, format);
    rq.columnItems = columnItems(grid, rq.dataColumnCount, rq.exclusionCount);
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

    // Leading dates and times are labels, whatever characters they hold.
    format.timeLabels = leadingTimeColumns(cells);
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
        const TempUnit unit = headerUnit(header, &quantity);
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

    const int probeEnd = format.probeEnd >= 0 ? format.probeEnd : columns;
    detectDecimal(GridCells(grid, probeEnd, rows), exclusion + 1, overrides, regional, format);

    // The leading time columns are where they were (the probes move only behind them).
    const StampPlan plan = planStamps(cells, format.timeLabels, regionalOrder, overrides, format);
    if (!early || !early->takeInto(plan, cells, format))
        readTimes(cells, plan, format);
}

} // namespace vez::CsvLayout
