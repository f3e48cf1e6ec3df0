#include "engine/splitstamps.h"

#include "engine/numbertext.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vez {

namespace {

// What reading a row's slash date in the other day/month order than `order` adds to its stamp:
// the difference of its date's day in the two. The rest of the row (the time, an offset) reads
// the same in both, and so does a date that is no slash date or no date in either. kNoTime where
// the date is a date in one order only.
int64_t otherOrderShift(std::string_view date, DateOrder order)
{
    const std::string_view s = datePart(date);
    if (s.find('/') == std::string_view::npos)
        return 0;
    const DateOrder other = order == DateOrder::DayMonth ? DateOrder::MonthDay : DateOrder::DayMonth;
    const Stamp here = parseStamp(s, order), there = parseStamp(s, other);
    if (here.kind != there.kind)
        return kNoTime;
    return here.kind == StampKind::DateOnly ? there.seconds - here.seconds : 0;
}

} // namespace

SplitStamps::SplitStamps(const StampPlan &plan, bool orderFixed) : m_plan(plan), m_orderFixed(orderFixed) {}

void SplitStamps::begin(int parts, size_t rowBound)
{
    parts = std::max(1, parts);
    m_readers.assign(size_t(parts), RowStampReader(m_plan));
    m_parts.assign(size_t(parts), Part());
    m_moved = 0;
    m_times.resize(rowBound);  // left unfilled: every line's stamp is written by its part
    m_lines = 0;
    m_ended = false;
}

void SplitStamps::rows(int part, size_t index, const TapRow *rows, size_t count)
{
    // The part's reader is worked on here and put back: the parts' readers lie side by side,
    // and a read writes to its reader.
    RowStampReader reader = m_readers[size_t(part)];
    Part &p = m_parts[size_t(part)];
    const bool dateSecond = m_plan.dateCol == 2, timeSecond = m_plan.timeCol > 0;
    // Told the order already, or never to be told: nothing more to look for in new dates.
    bool looking = !m_orderFixed && p.told == DateOrder::Unknown;
    int32_t *times = m_times.data();
    for (size_t k = 0; k < count; ++k) {
        const size_t at = index + k;
        if (at == 0) {  // the header line
            times[0] = StampTimes::kNone;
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
            } else {
                p.runs.push_back({at, otherOrderShift(date, reader.order())});
            }
        }
        if (!StampTimes::fits(t)) {
            p.wide = true;  // read again by the column pass
            t = kNoTime;
        }
        times[at] = StampTimes::narrow(t);
        if (named)
            p.named.push_back(at);
    }
    m_readers[size_t(part)] = reader;
}

void SplitStamps::move(size_t from, size_t to, size_t count)
{
    if (m_moved < m_parts.size()) {
        Part &p = m_parts[m_moved++];
        p.first = to;
        p.count = count;
        p.toldAt = p.told == DateOrder::Unknown ? count : p.toldAt - from;
        for (DateRun &run : p.runs)
            run.at -= from;
        for (size_t &row : p.named)
            row = row - from + to;
    }
    if (from != to && count > 0)
        std::memmove(m_times.data() + to, m_times.data() + from, count * sizeof(int32_t));
}

void SplitStamps::end(size_t lines)
{
    m_lines = lines;
    m_ended = m_moved == m_parts.size();
}

bool SplitStamps::takeInto(const StampPlan &plan, const CellSource &cells, CsvFormat &format)
{
    // Taken or not, the stamps are let go here: the column pass, where it follows, has its own.
    StampTimes::Narrow times = std::move(m_times);
    std::vector<Part> parts = std::move(m_parts);
    m_times = {};
    m_parts = {};
    const bool ended = std::exchange(m_ended, false);
    const int rows = cells.rows();
    if (!ended || plan.dateCol <= 0 || plan.dateCol != m_plan.dateCol || plan.timeCol != m_plan.timeCol
        || plan.serials != m_plan.serials || rows < 0 || size_t(rows) >= std::max<size_t>(m_lines, 1))
        return false;
    if (m_orderFixed && plan.order != m_plan.order)
        return false;
    for (const Part &p : parts)
        if ((p.told != DateOrder::Unknown && p.told != plan.order) || p.wide)
            return false;
    // Rows read in the other order than the plan's (those before their part's telling date,
    // when the first lines' order was not the plan's) move by their date's shift.
    const bool shifted = !m_orderFixed && m_plan.order != plan.order;
    times.resize(size_t(rows) + 1);
    if (shifted)
        for (const Part &p : parts)
            for (size_t k = 0; k < p.runs.size(); ++k) {
                // The date run's rows first .. end - 1 among the grid's.
                const size_t first = std::max<size_t>(p.first + p.runs[k].at, 1);
                const size_t end = std::min(size_t(rows) + 1, p.first + (k + 1 < p.runs.size() ? p.runs[k + 1].at : p.toldAt));
                const int64_t shift = p.runs[k].shift;
                if (first < end && shift == kNoTime)
                    return false;
                for (size_t r = first; r < end && shift != 0; ++r)
                    if (times[r] != StampTimes::kNone) {
                        const int64_t t = StampTimes::widen(times[r]) + shift;
                        if (!StampTimes::fits(t))
                            return false;
                        times[r] = StampTimes::narrow(t);
                    }
            }
    format.times = StampTimes(std::move(times));
    // Kept only when a row's stamp named its offset.
    format.utcTimes.clear();
    for (const Part &p : parts)
        for (const size_t row : p.named)
            if (row >= 1 && row <= size_t(rows)) {
                format.utcTimes.resize(size_t(rows) + 1, 0);
                format.utcTimes[row] = 1;
            }
    summariseTimes(format);
    return true;
}

} // namespace vez
