#pragma once
// Time stamps of a delimited file: one text read by the shapes loggers write, the day/month
// order of slash dates, and the stamps of every row by one plan (CsvFormat::times). Pure C++.
#include "engine/csvformat.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace vez {

// Time stamps: parses one text by the shapes the loggers write ("2026-03-01T00:00:00Z",
// "01.03.2026 00:00", "03/01/2026 12:00 AM", "2026/03/01 00:00", a date alone, a time alone).
// Seconds since 1970 for a date (with its time), seconds of the day for a time alone.
enum class StampKind : uint8_t { None, DateTime, DateOnly, TimeOnly, Serial };
struct Stamp {
    StampKind kind = StampKind::None;
    int64_t seconds = 0;
    bool utc = false;  // the text named its offset ("Z", "+01:00"): the seconds are UTC
};
// `order` decides "dd/mm" against "mm/dd" for slash dates.
Stamp parseStamp(std::string_view text, DateOrder order);
// A spreadsheet serial day number (days since 1899-12-30, a fraction for the time of day):
// read only under a date or time header.
Stamp serialStamp(std::string_view text);
// The order a column of slash dates shows: a first field past 12 says day first, a second
// one month first; Unknown when no cell tells (or the cells disagree: `inconsistent`).
DateOrder slashDateOrder(std::string_view text, DateOrder sofar, bool &inconsistent);
// The date part of a stamp's text, blanks trimmed: up to the blank or 'T' before its time.
std::string_view datePart(std::string_view text);
// Slash dates whose first two numbers all fit both orders: the order under which consecutive
// different dates go backwards least often, then step least far in all (a logger writes days
// one after another, not months). Unknown when both orders do alike (one date, say).
DateOrder sequenceDateOrder(const CellSource &cells, int dateCol);

// True when a column holds dates or times: its header names one, or its first cell is a stamp.
bool isTimeColumn(const CellSource &cells, int col);
// Which of columns 1 and 2 hold dates or times: bit c set for column c (CsvFormat::timeLabels).
unsigned leadingTimeColumns(const CellSource &cells);

// How the stamps of a file are read: the date column (a date, or date and time; 0: none), the
// column whose time is added to a date alone (0: none), the order of slash dates, and whether
// serial day numbers count (under a date or time header).
struct StampPlan {
    int dateCol = 0;
    int timeCol = 0;
    DateOrder order = DateOrder::MonthDay;
    bool serials = false;
    bool operator==(const StampPlan &) const = default;
};
// The plan for the leading time columns `timeBits` names (as leadingTimeColumns gives them):
// the day/month order decided from the cells, or by the user or the regional setting, and
// said in `format` (dateOrder, dateOrderFrom).
StampPlan planStamps(const CellSource &cells, unsigned timeBits, DateOrder regionalOrder,
                     const CsvOverrides &overrides, CsvFormat &format);
// The plan the first lines of a text show (the header line first, then up to 20 lines), as
// the load will find it over all the rows when they do not tell otherwise: for reading the
// stamps while the lines are split (SplitStamps), checked against the whole file's plan.
StampPlan firstLinesPlan(std::string_view text, char delimiter, DateOrder regionalOrder,
                         const CsvOverrides &overrides);

// The stamp of one row, from its date cell and its time cell (read only under a plan with a
// time column), as readTimes reads every row; what loggers repeat (a day's date, the date part
// before each time) is read once. One reader per thread: it remembers the last date.
class RowStampReader {
public:
    explicit RowStampReader(const StampPlan &plan);
    // Seconds since 1970 (kNoTime for none); `utc` set when the stamp named its offset.
    int64_t read(std::string_view date, std::string_view time, bool &utc)
    {
        // The short road of nearly every row: the date of the row before, and a plain clock
        // in its own cell or after the date.
        int64_t clock;
        if (m_any && m_lastStamp.kind == StampKind::DateOnly) {
            if (m_datePrefix) {
                constexpr size_t kDate = 10;
                if (date.size() > kDate + 1 && (date[kDate] == ' ' || (date[kDate] == 'T' && m_yearFirst))
                    && sameText(date.substr(0, kDate), m_lastDate) && plainClock(date.substr(kDate + 1), clock)) {
                    m_anew = false;
                    utc = false;
                    return m_lastStamp.seconds + clock;
                }
            } else if (m_plan.timeCol > 0 && sameText(date, m_lastDate) && plainClock(time, clock)) {
                m_anew = false;
                utc = false;
                return m_lastStamp.seconds + clock;
            }
        }
        return readAnyShape(date, time, utc);
    }
    // The last read parsed its date anew (it was not the date the rows before it held).
    bool readAnew() const { return m_anew; }
    // Slash dates from here on in another day/month order.
    void setOrder(DateOrder order);
    DateOrder order() const { return m_plan.order; }

    // "HH:MM" or "HH:MM:SS" exactly, the shapes nearly every logger writes: what parseStamp
    // gives them (a time of day), without its general road. False for anything else, which
    // then takes that road.
    static bool plainClock(std::string_view s, int64_t &seconds)
    {
        if ((s.size() != 5 && s.size() != 8) || s[2] != ':' || (s.size() == 8 && s[5] != ':'))
            return false;
        const auto two = [&](size_t i) {
            const unsigned a = unsigned(s[i] - '0'), b = unsigned(s[i + 1] - '0');
            return a <= 9 && b <= 9 ? int(a * 10 + b) : 99;
        };
        const int h = two(0), m = two(3), sec = s.size() == 8 ? two(6) : 0;
        if (h > 23 || m > 59 || sec > 59)
            return false;
        seconds = int64_t(h) * 3600 + m * 60 + sec;
        return true;
    }

private:
    // a == b, a date's length (8 to 16 bytes) in two loads.
    static bool sameText(std::string_view a, std::string_view b)
    {
        if (a.size() != b.size())
            return false;
        if (a.size() < 8 || a.size() > 16)
            return a == b;
        uint64_t a1, a2, b1, b2;
        std::memcpy(&a1, a.data(), 8);
        std::memcpy(&b1, b.data(), 8);
        std::memcpy(&a2, a.data() + a.size() - 8, 8);
        std::memcpy(&b2, b.data() + b.size() - 8, 8);
        return ((a1 ^ b1) | (a2 ^ b2)) == 0;
    }
    int64_t readAnyShape(std::string_view date, std::string_view time, bool &utc);
    Stamp stamp(std::string_view text);
    Stamp timeOfDay(std::string_view text) const;
    StampPlan m_plan;
    // The last date read (a view: the cells stay where they are while a column is read).
    std::string_view m_lastDate;
    Stamp m_lastStamp;
    bool m_any = false;
    bool m_datePrefix = false;  // m_lastDate is the date part of a date and time
    bool m_yearFirst = false;
    bool m_anew = false;
};

// The time stamps of every row by a plan (format.times and utcTimes), then their span and step.
void readTimes(const CellSource &cells, const StampPlan &plan, CsvFormat &format);
// The stamps of rows first .. last by a plan into times[r] and utc[r] (1 where the stamp named
// its offset); true when one did.
bool readTimeRows(const CellSource &cells, const StampPlan &plan, int first, int last, int64_t *times, uint8_t *utc);
// The same from column `dateCol` (a date, or date and time), with the time of column `timeCol`
// (0: none) added to a date alone, the order decided as planStamps decides it.
void readTimes(const CellSource &cells, int dateCol, int timeCol, DateOrder regionalOrder,
               const CsvOverrides &overrides, CsvFormat &format);
// The first and last stamp and the most common step of format.times.
void summariseTimes(CsvFormat &format);

} // namespace vez
