#pragma once
// The temperature range a CSV file's graphs share: every graphed column over every row the
// computation read, whatever column and data set it chose, so the profiles of different columns
// of one file and its all-columns graph draw on one axis.
#include "graphs/plotgeometry.h"

#include <functional>

namespace vez {
struct PlotColumn;
}

namespace plot {

// Column `col` of the file, converted for drawing.
using PlotColumnOf = std::function<const vez::PlotColumn &(int col)>;

// The range of columns first .. last. A column holding a cell that is no number, or no reading
// in any of them, raises a type mismatch (VezError).
ReadingRange gridRange(int first, int last, const PlotColumnOf &column, bool dataInF, const vez::NumberLocale &locale);

} // namespace plot
