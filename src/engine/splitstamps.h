#pragma once
// The time stamps of a file read while the load splits its lines: each row's date and time
// cells are read as the split leaves them, by the plan the first lines show. Slash dates are
// read in the first lines' day/month order until a date of the part tells the order (a day past
// the 12th), then in that order; for each date read before that, how far its rows move in the
// other order is noted. The load's own decision over the whole grid then takes them (takeInto)
// when it comes to the same columns and to an order every part agrees with: rows read in the
// other order are moved by their date's shift, and the whole column is read again where a part
// told the other order or a date's shift could not be known.
#include "engine/csvformat.h"
#include "engine/timestamps.h"
#include "engine/rowtap.h"

#include <vector>

namespace vez {

class SplitStamps : public RowTap {
public:
    // `orderFixed`: the plan's order is the user's, kept whatever the dates show.
    SplitStamps(const StampPlan &plan, bool orderFixed);

    void begin(int parts, size_t rowBound) override;
    void rows(int part, size_t index, const TapRow *rows, size_t count) override;
    void move(size_t from, size_t to, size_t count) override;
    void end(size_t lines) override;

    // The stamps of every row of `cells` into format.times and utcTimes, then their span and
    // step, exactly as readTimes gives them under `plan`: true. False (the format unchanged)
    // when they cannot be had that way. Either way this holds them no longer.
    bool takeInto(const StampPlan &plan, const CellSource &cells, CsvFormat &format);

private:
    // From row `at` of a part (counted from its first row) up to the next date's: a date read
    // before the part's telling one, and what the other order adds to its rows' stamps
    // (kNoTime: not known).
    struct DateRun {
        size_t at = 0;
        int64_t shift = 0;
    };
    struct Part {
        DateOrder told = DateOrder::Unknown;  // the order its first telling date showed
        size_t toldAt = 0;                    // that row (after the move: from the part's first row)
        size_t first = 0, count = 0;          // its rows once the split has moved them
        std::vector<DateRun> runs;            // the dates before toldAt (after the move: from `first`)
        std::vector<size_t> named;            // rows whose stamp named its offset (after the move: as moved)
        bool wide = false;                    // a stamp did not fit the 32-bit form
    };
    StampPlan m_plan;
    bool m_orderFixed;
    std::vector<RowStampReader> m_readers;  // one per part
    std::vector<Part> m_parts;
    size_t m_moved = 0;                     // parts moved so far
    StampTimes::Narrow m_times;             // by line, the header line at 0
    size_t m_lines = 0;
    bool m_ended = false;
};

} // namespace vez
