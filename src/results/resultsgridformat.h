#pragma once
// How the results grid is laid out once the result file is loaded into it: static cells,
// widths, the label column and the row colours that tell one energy's rows from the next.
#include "engine/datagrid.h"

namespace ResultsGridFormat {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kLightGreen = 0xC0FFC0;
constexpr int kTrailerLines = 6;

enum class Writer {
    Compute,  // the compute command: Arial and measured widths too
    Sweep     // the energy sweeps of the reading list
};

// The colour of grid row r (2 .. rows in use - 6) for nres result rows per energy.
uint32_t rowColor(int row, int nres);

// The width of the label column in the grid's character units.
size_t labelColumnWidth(const vez::DataGrid &grid);

// Applies the whole format to a grid that holds the loaded result file.
void apply(vez::DataGrid &grid, int nres, Writer writer);

} // namespace ResultsGridFormat
