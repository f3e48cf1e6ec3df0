#pragma once
// How a workbook cell's stored value becomes the text a comma-separated export of the sheet
// holds: numbers in the shortest text that reads back to the same double, with "." as the
// decimal point whatever the machine's setting; date cells (told by their number format) as
// ISO 8601 date and time.
#include <optional>
#include <string>
#include <string_view>

namespace vez::workbook {

// What a number format shows of a date serial number.
enum class DateKind { None, Date, Time, DateTime };

// The built-in formats by number: 14-17 dates, 18-21 and 45-47 times, 22 date and time.
DateKind builtinFormatKind(int numFmtId);
// A format code of the workbook's own ("yyyy-mm-dd hh:mm", "[$-407]d. mmmm yyyy", "0.00"):
// y and d name a date, h and s a time, m a month only beside y or d; quoted text, escaped
// characters and bracketed colours or locales count for nothing, elapsed-time brackets ([h],
// [mm], [ss]) for a time. The first section decides.
DateKind formatCodeKind(std::string_view code);

// The shortest fixed-point text that reads back as `value` ("21.37", "-0.5", "1000000").
std::string numberText(double value);

// A date serial number as text: "2026-03-01 00:00:00" for dates, "12:30:00" for a time-only
// format below one day; milliseconds are kept when there are any ("...:05.250"). The 1900
// system counts 1900-01-01 as day 1 and keeps its day 60, 1900-02-29; the 1904 system counts
// from 1904-01-01 as day 0. Nothing for a serial no calendar shows (negative, past 9999).
std::optional<std::string> dateText(double serial, bool date1904, DateKind kind);

// Cell texts escape control characters as _xHHHH_; this puts the characters back.
std::string unescapeText(std::string_view text);

} // namespace vez::workbook
