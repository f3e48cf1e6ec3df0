#include "session/periodrows.h"

namespace session {

const vez::PeriodCut &PeriodRows::cut(const vez::DataGrid &grid, const vez::CsvFormat &format,
                                      const vez::TimePeriod &period, const vez::LocalZone &zone, bool &changed)
{
    changed = false;
    if (m_active && period.from == m_period.from && period.to == m_period.to)
        return m_cut;
    forget(&changed);
    m_cut = vez::cutToPeriod(grid, format, period, zone, m_grid, m_format);
    if (m_cut.stop == vez::PeriodCut::Stop::None) {
        m_active = true;
        m_period = period;
        changed = true;
    }
    return m_cut;
}

void PeriodRows::forget(bool *changed)
{
    if (changed)
        *changed = m_active;
    m_active = false;
    m_grid = vez::DataGrid();
    m_format = vez::CsvFormat();
    m_cut = vez::PeriodCut();
}

} // namespace session
