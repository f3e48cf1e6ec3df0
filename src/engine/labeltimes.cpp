/*
 * Parses logger label text into UTC seconds. The small cursor readers (digits, expect) advance a
 * shared index through trimmed text, and readDate, readClock and readOffset each consume their
 * part. parseTimestamp then checks that the whole text was used. readLabelTimes joins the two
 * label columns when there are two, parses each row, and converts wall-clock times through the
 * LocalZone, passing the previous row's UTC time on. timestampText goes the other way, for
 * display.
 */
#include "engine/labeltimes.h"

#include "engine/numbertext.h"

#include <date/date.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace vez {

namespace {

// Reads up to `most` digits (at least one) into n.
bool digits(std::string_view s, size_t &i, size_t most, int &n)
{
    const size_t start = i;
    n = 0;
    // The cap stops a run of digits early: with most = 2, "123" reads 12 and leaves "3" for the
    // caller to reject.
    while (i < s.size() && i - start < most && s[i] >= '0' && s[i] <= '9')
        n = n * 10 + (s[i++] - '0');
    // False only when no digit was read at all.
    return i > start;
}

bool expect(std::string_view s, size_t &i, char c)
{
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

bool readDate(std::string_view s, size_t &i, int &days)
{
    int a = 0, b = 0, c = 0;
    // Up to four digits fit both a year and a month; the separator that follows decides which
    // layout it was.
    if (!digits(s, i, 4, a))
        return false;
    date::year_month_day ymd{};
    if (expect(s, i, '-')) {  // year-month-day
        if (!digits(s, i, 2, b) || !expect(s, i, '-') || !digits(s, i, 2, c))
            return false;
        ymd = date::year{a} / unsigned(b) / unsigned(c);
    } else {  // month/day/year
        if (!expect(s, i, '/') || !digits(s, i, 2, b) || !expect(s, i, '/') || !digits(s, i, 4, c))
            return false;
        // The first group is the month and the second the day, so "1/5/…" is the fifth of January.
        ymd = date::year{c} / unsigned(a) / unsigned(b);
    }
    // ok() rejects impossible dates, such as a day 30 in February or month 13.
    if (!ymd.ok())
        return false;
    // Days since the Unix epoch, negative before it.
    days = date::sys_days{ymd}.time_since_epoch().count();
    return true;
}

bool readClock(std::string_view s, size_t &i, int &seconds)
{
    int h = 0, m = 0, sec = 0;
    if (!digits(s, i, 2, h) || !expect(s, i, ':') || !digits(s, i, 2, m))
        return false;
    // Seconds are optional: "08:30" reads as 30600 seconds, but a colon with no digits after it,
    // "08:30:", fails.
    if (expect(s, i, ':') && !digits(s, i, 2, sec))
        return false;
    if (h > 23 || m > 59 || sec > 59)
        return false;
    seconds = h * 3600 + m * 60 + sec;
    return true;
}

bool readOffset(std::string_view s, size_t &i, bool &hasOffset, double &offset)
{
    hasOffset = false;
    if (expect(s, i, 'Z')) {
        hasOffset = true;
        offset = 0;
        return true;
    }
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        const int sign = s[i++] == '-' ? -1 : 1;
        int h = 0, m = 0;
        if (!digits(s, i, 2, h) || !expect(s, i, ':') || !digits(s, i, 2, m) || h > 14 || m > 59)
            return false;
        hasOffset = true;
        // "-05:30" gives -(5 x 3600 + 30 x 60) = -19800 seconds, and subtracting it later moves
        // the wall clock on to UTC.
        offset = sign * (h * 3600.0 + m * 60.0);
    }
    // Without 'Z' or a sign nothing is read and the call still succeeds with hasOffset false,
    // which leaves the time to the zone.
    return true;
}

} // namespace

bool parseTimestamp(std::string_view text, double &seconds, bool &hasOffset, double &offset)
{
    const std::string_view s = trimBlanks(text);
    size_t i = 0;
    int days = 0, clock = 0;
    if (!readDate(s, i, days))
        return false;
    // A date alone stands for midnight of that day, with no offset.
    if (i < s.size()) {
        if (s[i] != ' ' && s[i] != 'T')
            return false;
        // Any run of blanks and 'T's between the date and the clock is accepted.
        while (i < s.size() && (s[i] == ' ' || s[i] == 'T'))
            ++i;
        if (!readClock(s, i, clock) || !readOffset(s, i, hasOffset, offset))
            return false;
    } else {
        hasOffset = false;
    }
    // seconds is written even when trailing text makes the result false.
    seconds = days * 86400.0 + clock;
    return i == s.size();
}

std::string timestampText(double utc, const LocalZone &zone)
{
    const double offset = zone.offsetAt(utc);
    const long long local = static_cast<long long>(std::floor(utc + offset));
    // Floor division for negative times: local -1 gives days = -86400 / 86400 = -1 and clock
    // 86399, the last second of the day before.
    const long long days = (local >= 0 ? local : local - 86399) / 86400;
    const long long clock = local - days * 86400;
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    // The offset is printed as whole minutes of its magnitude with the sign taken separately, so
    // -19800 prints "-05:30".
    const int off = static_cast<int>(std::abs(offset)) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld%c%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), clock / 3600, clock / 60 % 60, clock % 60,
                  offset < 0 ? '-' : '+', off / 60, off % 60);
    return text;
}

LabelTimes readLabelTimes(const DataGrid &grid, int rows, int labelColumns, const LocalZone &zone)
{
    LabelTimes out;
    // A row count of zero or less gives an empty result that is still ok().
    out.times.reserve(size_t(rows > 0 ? rows : 0));
    double previous = -std::numeric_limits<double>::infinity();
    std::string joined;
    for (int r = 1; r <= rows; ++r) {
        std::string_view text = grid.cell(1, r);
        if (labelColumns >= 2) {
            // Each cell is trimmed and the two are joined by one blank, so the pair reads like a
            // single-column label.
            joined.assign(trimBlanks(text));
            joined += ' ';
            joined += trimBlanks(grid.cell(2, r));
            text = joined;
        }
        double local = 0, offset = 0;
        bool hasOffset = false;
        if (!parseTimestamp(text, local, hasOffset, offset)) {
            // The first unreadable row ends the read. times is emptied so that no partial list is
            // used, and ok() becomes false.
            out.badRow = r;
            out.badText = std::string(text);
            out.times.clear();
            return out;
        }
        // An explicit offset is applied as written; otherwise the zone decides. previous is minus
        // infinity for the first row, so an ambiguous first time takes its first occurrence.
        const double utc = hasOffset ? local - offset : zone.toUtc(local, previous);
        out.times.push_back(utc);
        previous = utc;
    }
    return out;
}

} // namespace vez
