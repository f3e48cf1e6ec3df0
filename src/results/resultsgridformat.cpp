#include "results/resultsgridformat.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <array>

namespace ResultsGridFormat {

uint32_t rowColor(int row, int nres)
{
    const int group = (row - 1 + nres - 1) / nres;  // (r - 1) / nres rounded up
    return group % 2 == 0 ? kLightGreen : kWhite;
}

size_t labelColumnWidth(const vez::DataGrid &grid)
{
    // 30 beside one or two columns, 20 beside more; never narrower than the longest label of
    // the header and result rows (a label such as "Probe 1 (20.786 kJ/mole)" is cut at 20).
    const int cols = grid.columnsInUse();
    size_t width = cols < 3 ? 30 : 20;
    for (int r = 1; r <= grid.rowsInUse() - kTrailerLines; ++r)
        width = std::max(width, vez::characterCount(grid.cell(1, r)));
    return width;
}

void apply(vez::DataGrid &grid, int nres, Writer writer)
{
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
    grid.setStatic(true);
    if (writer == Writer::Compute)
        grid.setFontName("Arial");
    grid.setDisplaySetting(2);

    const int cols = grid.columnsInUse();
    const int rows = grid.rowsInUse();
    if (writer == Writer::Compute) {
        // The widest text of each column, header row included; the table has room for 21 columns.
        std::array<size_t, 21> widths{};
        for (int c = 1; c <= std::min(cols, 20); ++c)
            for (int r = 0; r <= rows; ++r)
                widths[size_t(c)] = std::max(widths[size_t(c)], vez::characterCount(grid.cell(c, r)));
        for (int c = 1; c <= std::min(cols, 20); ++c)
            grid.setColumnWidth(c, double(widths[size_t(c)]));
    }
    grid.setColumnWidth(1, double(labelColumnWidth(grid)));

    if (nres < 1)
        nres = 1;
    for (int r = 2; r <= rows - kTrailerLines; ++r) {
        grid.setActiveCol(-1);
        grid.setActiveRow(r);
        grid.setBackColor(rowColor(r, nres));
    }
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
}

} // namespace ResultsGridFormat
