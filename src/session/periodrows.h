#pragma once
// The loaded file's rows within the period the window's computation is asked for: a copy of
// those rows, cut once per period and kept while the file and the period stay, so that the
// graphs draw what the computation read. Without a period nothing is copied.
#include "engine/computation.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/rowtimes.h"

#include <string>

namespace session {

class PeriodRows {
public:
    // The rows of `grid` in the period typed as `from` and `to` in `zone` (cut as every
    // computation cuts its period, in the window's words), cut again only when the texts or the
    // zone changed since the last cut. `changed` tells whether the rows the computation reads
    // are others than before.
    const vez::PeriodCut &cut(const vez::DataGrid &grid, const vez::CsvFormat &format, const std::string &from,
                              const std::string &to, const std::string &zone, const vez::PeriodWords &words, bool &changed);
    // The cut's format names the outage threshold of `c`, as the file's does.
    void takeThreshold(const vez::Computation &c);
    // No period (a new file, or the period cleared); `changed` as above.
    void forget(bool *changed = nullptr);

    bool active() const { return m_active; }
    const vez::DataGrid &grid() const { return m_grid; }
    const vez::CsvFormat &format() const { return m_format; }
    // The period as the result file's trailer names it, empty without one.
    const std::string &text() const { return m_cut.text; }
    // The file's row of each row of the cut (see SeriesContext::fileRows).
    const std::vector<int> &fileRows() const { return m_cut.rows; }

private:
    bool m_active = false;
    std::string m_from, m_to, m_zone;
    vez::DataGrid m_grid;
    vez::CsvFormat m_format;
    vez::PeriodCut m_cut;
};

} // namespace session
