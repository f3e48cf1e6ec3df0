#include "engine/splitstamps.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vez {

SplitStamps::SplitStamps(const StampPlan &plan, bool orderFixed) : m_plan(plan), m_orderFixed(orderFixed) {}

void SplitStamps::begin(int parts, size_t rowBound)
{
    parts = std::max(1, parts);
    m_readers.assign(size_t(parts), RowStampReader(m_plan));
    m_parts.assign(size_t(parts), Part());
    m_moved = 0;
    m_times.resize(rowBound);
    m_utc.assign(rowBound, 0);
    m_lines = 0;
    m_ended = false;
}

void SplitStamps::rows(int part, size_t index, const TapRow *rows, size_t count)
{
    RowStampReader &reader = m_readers[size_t(part)];
    Part &p = m_parts[size_t(part)];
    const bool dateSecond = m_plan.dateCol == 2, timeSecond = m_plan.timeCol > 0;
    // Told the order already, or never to be told: nothing more to look for in new dates.
    bool looking = !m_orderFixed && p.told == DateOrder::Unknown;
    int64_t *times = m_times.data();
    for (size_t k = 0; k < count; ++k) {
        const size_t at = index + k;
        if (at == 0) {  // the header line
            times[0] = kNoTime;
            continue;
        }
        const std::string_view date = dateSecond ? rows[k].second : rows[k].first;
        const std::string_view time = timeSecond ? rows[k].second : std::string_view();
        bool named = false;
        int64_t t = reader.read(date, time, named);
        if (looking && reader.readAnew()) {
            // A new date: does it tell the order? The rest of the part is read in that order.
            bool inconsistent = false;
            const DateOrder here = slashDateOrder(date, DateOrder::Unknown, inconsistent);
            if (here != DateOrder::Unknown) {
                looking = false;
                p.told = here;
                p.toldAt = at;
                if (here != reader.order()) {
                    reader.setOrder(here);
                    t = reader.read(date, time, named);
                }
            }
        }
        times[at] = t;
        if (named)
            m_utc[at] = 1;  // zero from the start
    }
}

void SplitStamps::move(size_t from, size_t to, size_t count)
{
    if (m_moved < m_parts.size()) {
        Part &p = m_parts[m_moved++];
        p.first = to;
        p.count = count;
        p.toldAt = p.told == DateOrder::Unknown ? count : p.toldAt - from;
    }
    if (from != to && count > 0) {
        std::memmove(m_times.data() + to, m_times.data() + from, count * sizeof(int64_t));
        std::memmove(m_utc.data() + to, m_utc.data() + from, count);
    }
}

void SplitStamps::end(size_t lines)
{
    m_lines = lines;
    m_ended = m_moved == m_parts.size();
}

bool SplitStamps::takeInto(const StampPlan &plan, const CellSource &cells, CsvFormat &format)
{
    // Taken or not, the stamps are let go here: the column pass, where it follows, has its own.
    std::vector<int64_t> times = std::move(m_times);
    std::vector<uint8_t> utc = std::move(m_utc);
    m_times = {};
    m_utc = {};
    const bool ended = std::exchange(m_ended, false);
    const int rows = cells.rows();
    if (!ended || plan.dateCol <= 0 || plan.dateCol != m_plan.dateCol || plan.timeCol != m_plan.timeCol
        || plan.serials != m_plan.serials || rows < 0 || size_t(rows) >= std::max<size_t>(m_lines, 1))
        return false;
    if (m_orderFixed && plan.order != m_plan.order)
        return false;
    // Rows read in another order than the plan's: those before their part's telling date, when
    // the first lines' order was not the plan's. Where a part's dates told the other order, or
    // where that would be most of the column, the column is read again whole.
    std::vector<std::pair<int, int>> again;
    size_t againRows = 0;
    for (const Part &p : m_parts) {
        if (p.told != DateOrder::Unknown && p.told != plan.order)
            return false;
        if (m_orderFixed || m_plan.order == plan.order || p.toldAt == 0)
            continue;
        const int first = std::max(1, int(p.first)), last = std::min(rows, int(p.first + p.toldAt) - 1);
        if (first <= last) {
            again.emplace_back(first, last);
            againRows += size_t(last - first + 1);
        }
    }
    if (againRows > size_t(rows) / 2)
        return false;
    times.resize(size_t(rows) + 1);
    utc.resize(size_t(rows) + 1);
    for (const auto &[first, last] : again)
        readTimeRows(cells, plan, first, last, times.data(), utc.data());
    format.times = std::move(times);
    // Kept only when a row's stamp named its offset.
    if (std::find(utc.begin() + 1, utc.end(), uint8_t(1)) != utc.end())
        format.utcTimes = std::move(utc);
    else
        format.utcTimes.clear();
    summariseTimes(format);
    return true;
}

} // namespace vez
