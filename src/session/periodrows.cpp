/*
 * Keeps one period's cut of the loaded grid. `cut` returns the kept copy while the from and to
 * texts and the zone match the last cut that succeeded; otherwise it forgets the old copy and cuts
 * again into m_grid and m_format. `forget` clears everything and says through `changed` whether a
 * period was active.
 */
#include "session/periodrows.h"

#include "engine/localzone.h"
#include "road/road.h"

namespace session {

const vez::PeriodCut &PeriodRows::cut(const vez::DataGrid &grid, const vez::CsvFormat &format, const std::string &from,
                                      const std::string &to, const std::string &zone, const vez::PeriodWords &words,
                                      bool &changed)
{
    changed = false;
    // The grid and format are not compared, so a new file must call forget first or the old rows
    // are returned.
    if (m_active && from == m_from && to == m_to && zone == m_zone)
        return m_cut;
    forget(&changed);
    // Only a cut with no stop makes the period active. A refused cut leaves it inactive, and
    // `changed` is true only if forget dropped an earlier period.
    m_cut = vez::cutTypedPeriod(from, to, vez::LocalZone(zone), words, grid, format, m_grid, m_format);
    if (m_cut.stop == vez::PeriodCut::Stop::None) {
        m_active = true;
        m_from = from;
        m_to = to;
        m_zone = zone;
        changed = true;
    }
    return m_cut;
}

void PeriodRows::takeThreshold(const vez::Computation &c) { vez::takeThreshold(c, m_format); }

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
