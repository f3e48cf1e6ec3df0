#pragma once
// What the load of a CSV file decides from the grid: which leading columns hold labels (a
// date, a time, a probe name) rather than temperatures, and the column list offered.
#include "engine/csvformat.h"
#include "engine/datagrid.h"

#include <string>
#include <vector>

namespace vez {
// The most columns a loaded file may have: the window keeps the count in 16 bits. A wider file
// ends through the error report (error 6, overflow) in the window and in vezcalc alike.
constexpr int kMaxDataColumns = 32767;
}

namespace vez {
struct ComputeRequest;
class SplitStamps;
}

namespace vez::CsvLayout {

// A request's file part under a format: the grid, its counts, the label columns (`exclusion`
// when 0 or more, else detected), the column list, the cells' separators, and degrees F as the
// headers name them (the box for a file whose headers name no unit).
void describeFile(ComputeRequest &rq, const DataGrid &grid, const CsvFormat &format, int exclusion, bool fahrenheitBox);

// The grid's column count, refused past kMaxDataColumns with error 6 (overflow).
int dataColumnCount(const DataGrid &grid);

// 0, 1 or 2: column 1 is a label when its first data cell and most of the first 20 non-empty
// ones hold a character outside the numeric set; column 2 likewise, and then two columns are
// labels whatever column 1 gave (a loaded CSV file puts a text column 2 first, see arrange).
int detectExclusion(const DataGrid &grid);
bool isLabelCell(const DataGrid &grid, int col);

// The questions of the format that the loaded cells answer, and the grid made to fit them: a
// comma file split at decimal commas is refused; the leading date and time columns become
// labels and their stamps are read; columns of other quantities (humidity, voltage ...) move
// behind the probes, out of every computation (`format.probeEnd` is the last that takes
// part); the unit the headers name and the decimal separator of the probes are decided.
// `regional` and `regionalOrder` answer what the file leaves open. `early`: the stamps read while
// the file was split, taken when read by the plan the whole grid shows. Raises ReadRefusal.
void arrange(DataGrid &grid, CsvFormat &format, const CsvOverrides &overrides, const NumberLocale &regional,
             DateOrder regionalOrder, SplitStamps *early = nullptr);
// The grid's data columns under a format: the probes' end when the format set one.
int dataColumnCount(const DataGrid &grid, const CsvFormat &format);
// Column 1 or 2 a label: by its first data cell, or as a time column of the format.
bool isLabelColumn(const DataGrid &grid, const CsvFormat &format, int col);
int detectExclusion(const DataGrid &grid, const CsvFormat &format);

// The column list after "All columns": the identifier of every column from exclusion + 1 whose
// identifier is not blank, in column order.
std::vector<std::string> columnItems(const DataGrid &grid, int dataColumnCount, int exclusionCount);
// The name of every column from exclusion + 1: its header, or "Column N" for a blank one (N its
// place in the file; "Column N (2)" where a header already says "Column N").
std::vector<std::string> columnNames(const DataGrid &grid, const CsvFormat *format, int dataColumnCount,
                                     int exclusionCount);

} // namespace vez::CsvLayout
