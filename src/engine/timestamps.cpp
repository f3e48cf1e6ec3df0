// Time stamps: the shapes loggers write them in, the day/month order of slash dates, and the
// stamps of every row of a delimited file read by one plan. Beside rowtimes (the stamps as UTC
// seconds of the rows computed) and splitstamps (the stamps read while the lines are split).
#include "engine/timestamps.h"

#include "engine/parallel.h"
#include "engine/timeseries.h"

#include <date/date.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <map>
#include <thread>

namespace vez {

namespace {

// Compares against the ASCII range directly, so bytes above 127 and locale settings never make a
// digit.
inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

namespace {

// Reads 1..maxDigits digits at s[i]; false without one.
bool readNumber(std::string_view s, size_t &i, int minDigits, int maxDigits, int &value)
{
    // On failure `i` is still left past the digits read; every caller then abandons the whole
    // parse, so the moved index is never used.
    int n = 0;
    value = 0;
    while (i < s.size() && isDigit(s[i]) && n < maxDigits) {
        value = value * 10 + (s[i] - '0');
        ++i;
        ++n;
    }
    // Fails when fewer than minDigits were read, or when a further digit follows the last one
    // allowed. For example, "12345" with a maximum of 4 reads 1234, then sees '5' and fails, so a
    // five-digit field is refused rather than cut short.
    return n >= minDigits && !(i < s.size() && isDigit(s[i]));
}

bool dayNumber(int y, int m, int d, int64_t &days)
{
    // The date library's ok() rejects impossible days such as 2026-02-30, so such dates give no
    // stamp.
    const date::year_month_day ymd{date::year{y}, date::month{unsigned(m)}, date::day{unsigned(d)}};
    if (!ymd.ok())
        return false;
    // Days since 1970-01-01; for example, 1970-01-02 gives 1 and 1969-12-31 gives -1.
    days = date::sys_days(ymd).time_since_epoch().count();
    return true;
}

// "HH:MM[:SS[.fff]][ AM|PM]" from s[i]; seconds of the day.
bool readClock(std::string_view s, size_t &i, int64_t &seconds)
{
    int h, m, sec = 0;
    if (!readNumber(s, i, 1, 2, h) || i >= s.size() || s[i] != ':')
        return false;
    ++i;
    if (!readNumber(s, i, 2, 2, m))
        return false;
    // Seconds are optional. A fraction after '.' or ',' is skipped, not rounded: "12:00:05.9"
    // gives 43205.
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!readNumber(s, i, 2, 2, sec))
            return false;
        if (i < s.size() && (s[i] == '.' || s[i] == ',')) {
            ++i;
            while (i < s.size() && isDigit(s[i]))
                ++i;
        }
    }
    // The AM/PM marker is looked for through `j`, so that when none follows, `i` stays right after
    // the clock and the blanks are left to the caller.
    size_t j = i;
    while (j < s.size() && s[j] == ' ')
        ++j;
    // A marker is exactly two letters with 'M' or 'm' second, followed by the end of the text or a
    // blank; "12:00 AMx" keeps its 24-hour reading and is then refused by the caller.
    if (j + 1 < s.size() && (s[j + 1] == 'M' || s[j + 1] == 'm') && (j + 2 == s.size() || s[j + 2] == ' ')) {
        const char ap = char(std::toupper(uint8_t(s[j])));
        if (ap == 'A' || ap == 'P') {
            // On a 12-hour clock, hours 0 and 13 and above have no meaning, so "13:00 PM" is
            // refused.
            if (h < 1 || h > 12)
                return false;
            // 12 AM becomes 0, 12 PM stays 12, and 1 PM becomes 13.
            h = h % 12 + (ap == 'P' ? 12 : 0);
            i = j + 2;
        }
    }
    // A second of 60 passes, for a leap second, and lands one second into the next minute.
    if (h > 23 || m > 59 || sec > 60)
        return false;
    seconds = int64_t(h) * 3600 + m * 60 + sec;
    return true;
}

// "Z", "+HH:MM", "+HHMM", "-HH" at s[i]: the offset east of UTC in seconds.
bool readOffset(std::string_view s, size_t &i, int64_t &offset)
{
    // No text after the clock means offset 0. Whether an offset was written is tracked by the
    // caller (`named`), not here.
    offset = 0;
    if (i >= s.size())
        return true;
    if (s[i] == 'Z' || s[i] == 'z') {
        ++i;
        return true;
    }
    if (s[i] != '+' && s[i] != '-')
        return false;
    const int sign = s[i] == '-' ? -1 : 1;
    ++i;
    int h = 0, m = 0;
    // Hours need two digits, so "+1" is refused while "+01" is read.
    if (i + 1 < s.size() && isDigit(s[i]) && isDigit(s[i + 1])) {
        h = (s[i] - '0') * 10 + (s[i + 1] - '0');
        i += 2;
    } else {
        return false;
    }
    // The colon and the minutes are both optional: "+05" gives 18000, and "+0530" and "+05:30"
    // both give 19800.
    if (i < s.size() && s[i] == ':')
        ++i;
    if (i + 1 < s.size() && isDigit(s[i]) && isDigit(s[i + 1])) {
        m = (s[i] - '0') * 10 + (s[i + 1] - '0');
        i += 2;
    }
    if (h > 14 || m > 59)
        return false;
    // The sign covers hours and minutes alike: "-03:30" gives -12600.
    offset = sign * (int64_t(h) * 3600 + m * 60);
    return true;
}

} // namespace

Stamp parseStamp(std::string_view text, DateOrder order)
{
    const std::string_view s = trimBlanks(text);
    Stamp out;
    size_t i = 0;
    int64_t clock = 0;
    // A time alone.
    if (s.size() >= 4 && (s[1] == ':' || s[2] == ':')) {
        if (readClock(s, i, clock) && i == s.size())
            out = {StampKind::TimeOnly, clock};
        return out;
    }
    int a, b, c;
    int y = 0, m = 0, d = 0;
    size_t j = 0;
    // The first field takes up to 4 digits. When reading stops at index 4, four digits were read
    // and the date is read year first.
    if (!readNumber(s, j, 1, 4, a) || j >= s.size())
        return out;
    const char sep = s[j];
    if (sep != '-' && sep != '.' && sep != '/')
        return out;
    const bool yearFirst = j == 4;
    ++j;
    if (!readNumber(s, j, 1, 2, b) || j >= s.size() || s[j] != sep)
        return out;
    ++j;
    // The third field is the day (1–2 digits) after a year, or else exactly a 4-digit year, so
    // "01.03.26" is refused.
    if (!readNumber(s, j, yearFirst ? 1 : 4, yearFirst ? 2 : 4, c))
        return out;
    if (yearFirst) {
        // "yyyy.mm.dd" is refused. Year-first dates with '-' or '/' are read as year, month, day
        // whatever `order` says.
        if (sep == '.')
            return out;
        y = a, m = b, d = c;
    } else if (sep == '.') {
        d = a, m = b, y = c;
    } else if (sep == '/') {
        // Unknown reads slash dates month first, the same default planStamps records in a plan.
        const DateOrder o = order == DateOrder::Unknown ? DateOrder::MonthDay : order;
        if (o == DateOrder::DayMonth)
            d = a, m = b;
        else
            m = a, d = b;
        y = c;
    } else {
        return out;  // dd-mm-yyyy is no shape of ours
    }
    int64_t days;
    if (!dayNumber(y, m, d, days))
        return out;
    i = j;
    // A date alone is midnight UTC in seconds: 1970-01-02 gives 86400.
    if (i == s.size())
        return {StampKind::DateOnly, days * 86400};
    // The time may follow after a blank. A 'T' is allowed only after a year-first date.
    if (!(s[i] == 'T' || s[i] == ' ') || (s[i] == 'T' && !yearFirst))
        return out;
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T'))
        ++i;
    int64_t offset = 0;
    if (!readClock(s, i, clock))
        return out;
    while (i < s.size() && s[i] == ' ')
        ++i;
    // Text left after the clock and its blanks must be a whole offset, and its presence marks the
    // stamp as UTC. "2026-03-01T01:00:00+01:00" gives the day's seconds plus 3600 minus 3600.
    const bool named = i < s.size();
    if (!readOffset(s, i, offset) || i != s.size())
        return out;
    return {StampKind::DateTime, days * 86400 + clock - offset, named};
}

Stamp serialStamp(std::string_view text)
{
    double days = 0;
    const std::string_view s = trimBlanks(text);
    // Serial days from 1 up to 2958465 are accepted, and texts longer than 24 bytes are refused
    // before the number is converted.
    if (s.empty() || s.size() > 24 || !numberFromText(s, days) || days < 1 || days > 2958465)  // up to 9999-12-31
        return {};
    constexpr int64_t kEpochOffset = 25569;  // 1970-01-01 as a serial day
    // The conversion rounds to the nearest second: 25570.5 gives 1.5 days, or 129600 seconds,
    // which is 1970-01-02 12:00. The stamp is not marked UTC.
    return {StampKind::DateTime, int64_t(std::llround((days - kEpochOffset) * 86400.0))};
}

std::string_view datePart(std::string_view text)
{
    const std::string_view s = trimBlanks(text);
    // find gives npos for a separator that is absent, so the smaller of the two picks the earlier
    // one, and substr with npos keeps the whole text. For example, "01/03/2026 10:00" gives
    // "01/03/2026".
    return s.substr(0, std::min(s.find(' '), s.find('T')));
}

DateOrder slashDateOrder(std::string_view text, DateOrder sofar, bool &inconsistent)
{
    const std::string_view s = trimBlanks(text);
    size_t i = 0;
    int a, b;
    // Only text starting "a/b/" with 1–2 digit fields takes part. Any other text returns `sofar`
    // unchanged.
    if (!readNumber(s, i, 1, 2, a) || i >= s.size() || s[i] != '/')
        return sofar;
    ++i;
    if (!readNumber(s, i, 1, 2, b) || i >= s.size() || s[i] != '/')
        return sofar;
    DateOrder here = DateOrder::Unknown;
    // Only one field past 12 with the other at most 12 decides. "25/03/2026" says DayMonth;
    // "05/03/2026" and "25/25/2026" say nothing.
    if (a > 12 && b <= 12)
        here = DateOrder::DayMonth;
    else if (b > 12 && a <= 12)
        here = DateOrder::MonthDay;
    if (here == DateOrder::Unknown)
        return sofar;
    // `here` is still returned on a contradiction; the caller stops scanning when `inconsistent`
    // is set.
    if (sofar != DateOrder::Unknown && sofar != here)
        inconsistent = true;
    return here;
}

DateOrder sequenceDateOrder(const CellSource &cells, int dateCol)
{
    constexpr int kRowsRead = 100000;  // dates that fit both orders span a few days a month at most
    constexpr std::array kOrders{DateOrder::DayMonth, DateOrder::MonthDay};
    std::array<int64_t, 2> backwards{}, distance{}, previous{};
    std::string_view lastDate;
    bool any = false;
    const int rows = std::min(cells.rows(), kRowsRead);
    for (int r = 1; r <= rows; ++r) {
        const std::string_view t = datePart(cells.cell(dateCol, r));
        // Rows repeating the last counted date are skipped, so each step compares two different
        // dates.
        if (t.find('/') == std::string_view::npos || (any && t == lastDate))
            continue;
        std::array<int64_t, 2> day{};
        bool both = true;
        // Only dates valid under both orders count. "03/25/2026" fails under DayMonth, so it is
        // skipped here; slashDateOrder has already decided such a column.
        for (size_t o = 0; o < kOrders.size() && both; ++o) {
            const Stamp st = parseStamp(t, kOrders[o]);
            both = st.kind == StampKind::DateOnly;
            day[o] = st.seconds;
        }
        if (!both)
            continue;
        // The first date only sets `previous`. For each later date, the step in seconds under each
        // order is tallied.
        for (size_t o = 0; o < kOrders.size() && any; ++o) {
            // For example, "01/03/2026" then "02/03/2026": read day first, the step is 1 March to
            // 2 March, 86400 s; read month first, it is 3 January to 3 February, 31 days. So the
            // distance favours DayMonth.
            const int64_t step = day[o] - previous[o];
            backwards[o] += step < 0;
            distance[o] += step < 0 ? -step : step;
        }
        previous = day;
        lastDate = t;
        any = true;
    }
    // The order with fewer backward steps wins. On a tie, the one with the smaller total distance
    // wins; if both are equal, the result is Unknown.
    if (backwards[0] != backwards[1])
        return backwards[0] < backwards[1] ? kOrders[0] : kOrders[1];
    if (distance[0] != distance[1])
        return distance[0] < distance[1] ? kOrders[0] : kOrders[1];
    return DateOrder::Unknown;
}

namespace {

// The first non-blank cell of a column among the first 20 rows, or "".
std::string_view firstCell(const CellSource &cells, int col)
{
    for (int r = 1; r <= std::min(cells.rows(), 20); ++r) {
        const std::string_view s = trimBlanks(cells.cell(col, r));
        if (!s.empty())
            return s;
    }
    return {};
}

bool isStampText(std::string_view s)
{
    if (s.empty())
        return false;
    // Both orders are tried so that day-first dates such as "25/03/2026" count as stamps too.
    // Serial numbers never count here.
    return parseStamp(s, DateOrder::MonthDay).kind != StampKind::None
           || parseStamp(s, DateOrder::DayMonth).kind != StampKind::None;
}

// The lines of a text as cells: the header line as row 0 and up to `rows` lines below it.
class LineCells : public CellSource {
public:
    LineCells(std::string_view text, char delimiter, size_t rows)
    {
        // firstLines is asked for one extra line because the header line is row 0.
        for (const TextLine &line : firstLines(text, rows + 1))
            m_rows.push_back(splitLine(line.text, delimiter));
        for (const std::vector<std::string> &fields : m_rows)
            m_columns = std::max(m_columns, int(fields.size()));
    }
    // Columns count from 1 and row 0 is the header. Anything out of range, including a short line,
    // gives an empty view. The views point into m_rows and stay valid while this object lives.
    std::string_view cell(int col, int row) const override
    {
        if (row < 0 || size_t(row) >= m_rows.size() || col < 1 || size_t(col) > m_rows[size_t(row)].size())
            return {};
        return m_rows[size_t(row)][size_t(col) - 1];
    }
    int columns() const override { return m_columns; }
    int rows() const override { return m_rows.empty() ? 0 : int(m_rows.size()) - 1; }
    int cellsInRow(int row) const override { return row >= 0 && size_t(row) < m_rows.size() ? int(m_rows[size_t(row)].size()) : 0; }

private:
    std::vector<std::vector<std::string>> m_rows;
    int m_columns = 0;
};

// The day/month order of the dates in column `dateCol`: the user's, else what the dates show
// (a first field past 12 says day first), else their sequence, else the regional setting. Says
// in `format` where it came from; Unknown where no date has slashes (or they contradict).
DateOrder decideDateOrder(const CellSource &cells, int dateCol, DateOrder regionalOrder, const CsvOverrides &overrides,
                          CsvFormat &format)
{
    // The user's order is kept as it is, and dateOrderFrom stays User unless the file has to be
    // scanned.
    DateOrder order = overrides.dateOrder;
    format.dateOrderFrom = Decided::User;
    bool slashes = false;
    if (order == DateOrder::Unknown) {
        const int rows = cells.rows();
        bool inconsistent = false;
        for (int r = 1; r <= rows && !inconsistent; ++r) {
            const std::string_view t = cells.cell(dateCol, r);
            if (t.find('/') == std::string_view::npos)
                continue;
            slashes = true;
            order = slashDateOrder(t, order, inconsistent);
            // Up to row 1000 the scan goes on even after the order is known, so that a
            // contradicting cell among the early rows still sets `inconsistent`.
            if (order != DateOrder::Unknown && r > 1000)
                break;  // a year of minutes tells within the first days past the 12th
        }
        format.dateOrderFrom = Decided::File;
        // On a contradiction, clearing `slashes` makes format.dateOrder report Unknown as well.
        if (inconsistent) {
            order = DateOrder::Unknown;
            slashes = false;
        } else if (slashes && order == DateOrder::Unknown) {
            order = sequenceDateOrder(cells, dateCol);
            format.dateOrderFrom = Decided::Sequence;
            if (order == DateOrder::Unknown) {
                order = regionalOrder == DateOrder::Unknown ? DateOrder::MonthDay : regionalOrder;
                format.dateOrderFrom = Decided::Regional;
            }
        }
    }
    // format.dateOrder is only set when slash dates were found or the user gave an order. A file
    // without slash dates reports Unknown.
    format.dateOrder = slashes || overrides.dateOrder != DateOrder::Unknown ? order : DateOrder::Unknown;
    return order;
}

} // namespace

bool isTimeColumn(const CellSource &cells, int col)
{
    return isTimeHeader(cells.cell(col, 0)) || isStampText(firstCell(cells, col));
}

unsigned leadingTimeColumns(const CellSource &cells)
{
    unsigned bits = 0;
    // Only columns 1 and 2 are checked. Bit c is set for column c, so a date in column 1 and a
    // time in column 2 give 6.
    for (int c = 1; c <= std::min(2, cells.columns()); ++c)
        if (isTimeColumn(cells, c))
            bits |= 1u << c;
    return bits;
}

StampPlan planStamps(const CellSource &cells, unsigned timeBits, DateOrder regionalOrder,
                     const CsvOverrides &overrides, CsvFormat &format)
{
    const bool date1 = timeBits & 2u, time2 = timeBits & 4u;
    StampPlan plan;
    // The date column is 1 when column 1 holds stamps, else 2. A separate time column exists only
    // when both do. For example, bits 4 alone give dateCol 2 and timeCol 0.
    plan.dateCol = date1 ? 1 : time2 ? 2 : 0;
    plan.timeCol = date1 && time2 ? 2 : 0;
    if (plan.dateCol == 0)
        return plan;
    const DateOrder order = decideDateOrder(cells, plan.dateCol, regionalOrder, overrides, format);
    plan.order = order == DateOrder::Unknown ? DateOrder::MonthDay : order;  // as parseStamp reads slash dates
    // Spreadsheet serial day numbers (days since 1899-12-30) only under a date or time header.
    plan.serials = plan.dateCol > 0 && isTimeHeader(cells.cell(plan.dateCol, 0));
    return plan;
}

StampPlan firstLinesPlan(std::string_view text, char delimiter, DateOrder regionalOrder, const CsvOverrides &overrides)
{
    const LineCells cells(text, delimiter, 20);
    // The decisions written into `format` are dropped; only the plan is wanted.
    CsvFormat unused;
    return planStamps(cells, leadingTimeColumns(cells), regionalOrder, overrides, unused);
}

RowStampReader::RowStampReader(const StampPlan &plan) : m_plan(plan) {}

Stamp RowStampReader::stamp(std::string_view text)
{
    constexpr size_t kDate = 10;  // "2026-03-01", "01.03.2026", "03/01/2026"
    // When the text starts with the remembered 10-byte date part and a plain clock follows after a
    // blank (or after 'T' for a year-first date), only the clock is read and added to that day's
    // midnight.
    if (m_datePrefix && text.size() > kDate + 1 && text.substr(0, kDate) == m_lastDate) {
        int64_t clock;
        if ((text[kDate] == ' ' || (text[kDate] == 'T' && m_yearFirst)) && RowStampReader::plainClock(text.substr(kDate + 1), clock))
            return {StampKind::DateTime, m_lastStamp.seconds + clock};
    }
    // A whole text equal to the last one, such as a date-only cell repeated on every row, returns
    // the cached stamp without parsing.
    if (m_any && text == m_lastDate)
        return m_lastStamp;
    const Stamp st = parseStamp(text, m_plan.order);
    m_anew = true;
    m_any = true;
    m_datePrefix = false;
    m_lastDate = text;
    m_lastStamp = st;
    // A date and a time: its date part is kept for the rows that follow.
    if (st.kind == StampKind::DateTime && text.size() > kDate + 1 && isDigit(text[0])) {
        const Stamp day = parseStamp(text.substr(0, kDate), m_plan.order);
        if (day.kind == StampKind::DateOnly) {
            m_datePrefix = true;
            m_lastDate = text.substr(0, kDate);
            m_lastStamp = day;
            // A non-digit at index 4 means a "2026-03-01" shape, the only one where 'T' may join
            // date and time.
            m_yearFirst = !isDigit(text[4]);
        }
    }
    return st;
}

Stamp RowStampReader::timeOfDay(std::string_view text) const
{
    int64_t clock;
    // The plain clock is tried first. Other shapes ("9:30", "09:30 PM") go through parseStamp, and
    // the caller accepts only TimeOnly.
    return RowStampReader::plainClock(text, clock) ? Stamp{StampKind::TimeOnly, clock} : parseStamp(text, m_plan.order);
}

void RowStampReader::setOrder(DateOrder order)
{
    m_plan.order = order;
    // The cached date and stamp were parsed under the old order, so they are forgotten.
    m_any = m_datePrefix = false;
}

int64_t RowStampReader::readAnyShape(std::string_view date, std::string_view time, bool &utc)
{
    // The flag is cleared first; stamp() sets it again only when it parses afresh.
    m_anew = false;
    Stamp st = stamp(date);
    // A date alone is joined with the time cell. If that cell holds no time, the row gets no stamp
    // at all.
    if (st.kind == StampKind::DateOnly && m_plan.timeCol > 0) {
        const Stamp t = timeOfDay(time);
        // A date whose time cell gives no time has no time either.
        st = t.kind == StampKind::TimeOnly ? Stamp{StampKind::DateTime, st.seconds + t.seconds} : Stamp{};
    }
    // Serial numbers are tried only when no shape matched.
    if (st.kind == StampKind::None && m_plan.serials)
        st = serialStamp(date);
    utc = st.utc;
    // A time alone in the date column gives kNoTime.
    return st.kind == StampKind::DateTime || st.kind == StampKind::DateOnly ? st.seconds : kNoTime;
}

void readTimes(const CellSource &cells, int dateCol, int timeCol, DateOrder regionalOrder,
               const CsvOverrides &overrides, CsvFormat &format)
{
    // The bits are rebuilt as leadingTimeColumns would give them. A date column other than 1 or 2
    // gives no bits, and so a plan with no date column and no times.
    const unsigned bits = dateCol == 1 ? (2u | (timeCol == 2 ? 4u : 0u)) : dateCol == 2 ? 4u : 0u;
    readTimes(cells, planStamps(cells, bits, regionalOrder, overrides, format), format);
}

bool readTimeRows(const CellSource &cells, const StampPlan &plan, int first, int last, int64_t *times, uint8_t *utc)
{
    RowStampReader reader(plan);
    // planStamps makes a time column only as column 2 beside date column 1, so then both cells are
    // fetched in one rowCells call.
    const int span = plan.timeCol > 0 ? plan.timeCol - plan.dateCol + 1 : 1;
    bool anyNamed = false;
    std::string_view pair[2];
    for (int r = first; r <= last; ++r) {
        if (span == 2)
            cells.rowCells(r, plan.dateCol, 2, pair);
        else
            pair[0] = cells.cell(plan.dateCol, r);
        bool named = false;
        times[r] = reader.read(pair[0], span == 2 ? pair[1] : plan.timeCol > 0 ? cells.cell(plan.timeCol, r) : std::string_view(), named);
        utc[r] = named;
        anyNamed = anyNamed || named;
    }
    return anyNamed;
}

void readTimes(const CellSource &cells, const StampPlan &plan, CsvFormat &format)
{
    format.times = {};
    format.utcTimes.clear();
    if (plan.dateCol <= 0) {
        summariseTimes(format);
        return;
    }
    const int rows = cells.rows();
    // Index 0 (the header) is never written; rows without a stamp keep kNoTime.
    std::vector<int64_t> times(size_t(rows) + 1, kNoTime);
    // Which rows' stamps carried their own offset (kept only when one did).
    std::vector<uint8_t> utc(size_t(rows) + 1, 0);
    std::atomic<bool> anyUtc{false};
    // Rows first .. last; each part of a long file on a thread of its own (the rows are
    // independent; a part starts its own memory of the last date).
    const auto readRows = [&](int first, int last) {
        if (readTimeRows(cells, plan, first, last, times.data(), utc.data()))
            anyUtc.store(true, std::memory_order_relaxed);
    };
    constexpr int kRowsEach = 1 << 16;
    // One part per 65536 rows, at least 1, and at most the hardware's thread count limited to 1–4
    // (a reported 0 counts as 1). For example, 300000 rows give 4 parts and 100000 rows give 1.
    const int parts = std::clamp(rows / kRowsEach, 1, int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)));
    if (parts == 1) {
        readRows(1, rows);
    } else {
        WorkerPool pool(parts);
        // Part p covers rows*p/parts+1 to rows*(p+1)/parts, with the product taken in 64 bits. For
        // 300000 rows in 4 parts this gives 1–75000, 75001–150000 and so on. The parts write
        // disjoint indices; only anyUtc is shared, hence the atomic.
        pool.run(parts, [&](int p) { readRows(1 + int(int64_t(rows) * p / parts), int(int64_t(rows) * (p + 1) / parts)); });
    }
    format.times = StampTimes(times);
    // The per-row flags are kept only when some stamp named its offset; otherwise utcTimes stays
    // empty.
    if (anyUtc.load())
        format.utcTimes = std::move(utc);
    summariseTimes(format);
}

void summariseTimes(CsvFormat &format)
{
    // The span from the first and the last stamp, the nominal interval from every step.
    format.firstTime = format.lastTime = kNoTime;
    format.step = 0;
    // Index 0 is the header, so the rows are 1 to size-1.
    const int rows = format.times.empty() ? 0 : int(format.times.size()) - 1;
    for (int r = rows; r >= 1 && format.lastTime == kNoTime; --r)
        format.lastTime = format.times[size_t(r)];
    StepTally steps;
    int64_t previous = kNoTime;
    format.sharedTimes = 0;
    bool repeating = false;
    format.times.each(1, size_t(rows) + 1, [&](size_t, int64_t t) {
        if (t == kNoTime)
            return;
        if (format.firstTime == kNoTime)
            format.firstTime = t;
        // Only rising steps are tallied: repeated or backward times add no step. A row without a
        // stamp is passed over, so the step spans it.
        if (previous != kNoTime && t > previous)
            steps.add(double(t - previous));
        // A time written again on the next row is one time its readings share.
        const bool repeat = previous != kNoTime && t == previous;
        // Runs are counted, not rows: times 10, 10, 10, 20, 20 give 2.
        format.sharedTimes += repeat && !repeating;
        repeating = repeat;
        previous = t;
    });
    // StepTally's nominal interval in whole seconds, or 0 for irregular steps.
    format.step = int64_t(steps.nominal());
}

} // namespace vez
