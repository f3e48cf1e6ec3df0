#include "engine/csvlayout.h"

#include "engine/numbertext.h"
#include "engine/series.h"
#include "engine/vezerror.h"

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
    for (int i = 1; i <= dataColumnCount; ++i) {
        const std::string_view header = grid.cell(i + exclusionCount, 0);
        if (!trimBlanks(header).empty())
            items.emplace_back(header);
    }
    return items;
}

} // namespace vez::CsvLayout
