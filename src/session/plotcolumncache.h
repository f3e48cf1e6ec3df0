#pragma once
// The converted columns of the loaded file, for the graphs: what the last computation
// converted is kept, the rest is converted when a graph first asks, a few columns at a time,
// and everything is dropped with the next file or when "Data in °F" changes (a column
// converted under the other unit reads other numbers). A graph never converts a cell twice.
#include "engine/series.h"

#include <vector>

namespace session {

class PlotColumnCache {
public:
    // Keeps `columns` as converted under `dataInF`.
    void keep(std::vector<vez::PlotColumn> columns, bool dataInF);
    void forget();
    // Column `col` under the context's unit, converting the missing columns of first .. last
    // in batches on the way.
    const vez::PlotColumn &column(const vez::SeriesContext &ctx, int first, int last, int col);

private:
    bool missing(int col) const;

    std::vector<vez::PlotColumn> m_columns;  // by grid column
    bool m_dataInF = false;                  // the unit they were converted under
};

} // namespace session
