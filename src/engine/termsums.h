#pragma once
// The sums of the Arrhenius terms of a series: for each energy and data set, the terms of the
// data set's readings added in reading order. Every term is exp(-EoverR / (v + 273.1)) in
// double precision, the very number the formula gives each reading; a coded column computes it
// once per distinct value and energy and adds the looked-up terms, which gives the same sums.
#include <vector>

namespace vez {

struct ColumnReadings;

// sums[e * 10 + k] for energy e (EoverR eors[e]) and data set k = dsFirst .. dsLast; a data
// set takes the rows r with r mod (k + 1) = 0, and a row without a reading adds nothing.
void termSums(const ColumnReadings &column, const std::vector<double> &eors, int dsFirst, int dsLast, double *sums);
// The same for readings by row as doubles (NaN: no reading).
void termSums(const std::vector<double> &values, const std::vector<double> &eors, int dsFirst, int dsLast,
              double *sums);

} // namespace vez
