#pragma once
// Every graphed column of the loaded file as its own coloured curve on one temperature axis,
// with a legend of the column headers, the row averages laid over them, and the grey grid on
// top. Columns are drawn one at a time, so a year of readings of many probes never sits in
// memory twice.
#include "graphs/plotframe.h"

#include <functional>
#include <optional>

namespace vez {
struct PlotColumn;
}

namespace plot {

struct AllColumnsGraph {
    int columns = 0;  // graphed columns d = 1 .. columns
    // The readings of column d (one per entry of its series, in order) into `values`.
    std::function<void(int d, std::vector<double> &values)> series;
    // Or, for long columns, the same readings in pieces, so that no column stands whole in
    // memory as numbers (valid until the next column is asked for).
    std::function<SeriesPieces(int d)> pieces;
    std::vector<std::string> headers;  // legend texts, index d - 1
    Axis axis;
    Captions captions;                 // line 2 "File: ...", titles, tail
    // Caption line 1 from the number of entries of the last column.
    std::function<std::string(long lastCount)> line1;
    bool pointsOnly = false;
    std::span<const double> averages;  // the overlay, drawn when not empty
    bool rowHighLowLegends = false;    // a source that is not CSV
    // Readings first..last of every column only (the plot window's block); a column shorter
    // than the block has no readings where it ends.
    std::optional<std::pair<size_t, size_t>> block;
    // Runs after the curves, legends and overlay, before caption line 1.
    std::function<void(Canvas &, double scale)> afterBody;
};

struct AllColumnsResult {
    double scale = 0;      // the last column's horizontal scale
    long lastCount = 0;    // entries of the last column
};

AllColumnsResult drawAllColumns(Canvas &c, const AllColumnsGraph &g, const vez::NumberLocale &locale);

// The readings of a data set of a converted column, as AllColumnsGraph::pieces hands them
// over: every `step`th row from row `step` (data set k: step k + 1), those that exist, read
// where they lie. One column at a time: of() starts the next.
class ColumnPieces {
public:
    SeriesPieces of(const vez::PlotColumn &column, size_t step);

private:
    void fill(size_t from, std::span<double> out);
    void skipTo(size_t reading);
    const vez::PlotColumn *m_column = nullptr;
    size_t m_step = 1;
    size_t m_next = 0, m_row = 1;  // reading m_next lies at row m_row or after it
};

} // namespace plot
