/*
 * Keeps converted plot columns indexed by grid column, all under one unit. `keep` drops everything
 * when the unit flips. `column` converts the missing ones on demand, with the cache itself
 * deciding which are missing.
 */
#include "session/plotcolumncache.h"

#include "engine/columnreadings.h"
#include "engine/parallel.h"

namespace session {

void PlotColumnCache::keep(std::vector<vez::PlotColumn> columns, bool dataInF)
{
    if (m_dataInF != dataInF) {
        m_columns.clear();
        m_dataInF = dataInF;
    }
    for (vez::PlotColumn &c : columns) {
        // The vector grows to reach the column's index. Slots in between count as absent whenever
        // their col differs from their index.
        if (m_columns.size() <= size_t(c.col))
            m_columns.resize(size_t(c.col) + 1);
        m_columns[size_t(c.col)] = std::move(c);
    }
}

void PlotColumnCache::forget() { m_columns.clear(); }

bool PlotColumnCache::missing(int col) const
{
    return size_t(col) >= m_columns.size() || m_columns[size_t(col)].col != col;
}

const vez::PlotColumn &PlotColumnCache::column(const vez::SeriesContext &ctx, int first, int last, int col)
{
    keep({}, ctx.dataInF);  // drops columns converted under the other unit
    if (missing(col)) {
        // Two workers convert the columns of first .. last that missing reports. Each finished
        // column is stored at once through keep under the context's unit.
        vez::WorkerPool pool(2);
        vez::convertMissingColumns(
            ctx, first, last, pool, [&](int c) { return missing(c); },
            [&](vez::PlotColumn &&p) {
                std::vector<vez::PlotColumn> one;
                one.push_back(std::move(p));
                keep(std::move(one), ctx.dataInF);
            });
    }
    return m_columns[size_t(col)];
}

} // namespace session
