#pragma once
// How a delimited logger export is read, decided from the file's own content: the delimiter,
// the decimal separator (and digit grouping), the lines above the header, the unit each column
// names, which columns are no probes, and the time stamps. The machine's regional setting is
// asked only where the file leaves a question truly open, and the answer says so. Pure C++.
#include "engine/numbertext.h"
#include "engine/stamptimes.h"
#include "engine/tempunit.h"
#include "engine/vezerror.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

enum class DateOrder : uint8_t { Unknown, DayMonth, MonthDay };

// Where a decision came from.
// How a choice was made: by the file's content, the regional setting, the user, or (the day and
// month order of dates that fit both) by which order makes the dates step forward evenly.
enum class Decided : uint8_t { File, Regional, User, Sequence };

// What the user (the format dialog, vezcalc's options) says instead of the detection.
struct CsvOverrides {
    char delimiter = 0;        // ',', ';', '\t'; 0: detect
    char decimal = 0;          // '.' or ','; 0: detect
    int skipLines = -1;        // lines above the header; -1: detect
    DateOrder dateOrder = DateOrder::Unknown;
    std::vector<std::string> keepColumns;  // headers of columns to take as probes after all
    bool keepTrailer = false;  // the summary lines after the readings read as readings after all
    std::string sheet;         // a workbook's sheet by name or number; "": the first with readings
    bool operator==(const CsvOverrides &) const = default;
};

// A column the reading leaves out, and why ("humidity", "voltage", "time" ...).
struct LeftOutColumn {
    std::string header;
    std::string why;
};

// Content that cannot be read for sure: where it is and why, for the error report and
// vezcalc's standard error ("row 7, column "Temp": "5,2,1" is not a number").
class ReadRefusal : public VezError {
public:
    explicit ReadRefusal(const std::string &where, const std::string &file = {})
        : VezError(ErrTypeMismatch, where), m_file(file)
    {
    }
    const std::string &where() const { return detail(); }
    const std::string &file() const { return m_file; }  // "" where the reader had no name

private:
    std::string m_file;
};
// A reading at or below absolute zero (-273.1 degrees C) refused: `where` names its place
// ("line 4"), `text` what it was written as.
void refuseBelowAbsoluteZero(double celsius, const std::string &where, std::string_view text);
// "row R, column "C": "cell" WHY".
std::string cellRefusalText(int row, std::string_view header, std::string_view cell, std::string_view why);

struct CsvFormat {
    // A workbook's sheet the text came from (sheetNumber 0: no workbook); `sheetSkipped`: the
    // sheets before it held no readings.
    std::string sheetName;
    int sheetNumber = 0;
    std::vector<std::string> sheetNames;
    bool sheetSkipped = false;
    char delimiter = ',';
    Decided delimiterFrom = Decided::File;
    // The separators the cells are read with.
    NumberLocale numbers{".", ""};
    Decided decimalFrom = Decided::File;
    bool decimalSeen = false;  // a cell showed its decimal separator
    int preambleLines = 0;
    std::vector<std::string> preamble;
    size_t headerOffset = 0;   // where the header line starts in the decoded text
    // The unit the headers name: the one all of them name (None: no header names one, or
    // they name different ones, `mixedUnits`), and each grid column's own (index 0 unused;
    // None for a column whose header names none: the "Data in F" box decides for it).
    TempUnit unit = TempUnit::None;
    bool mixedUnits = false;
    bool unitlessProbes = false;  // a probe column whose header names no unit
    std::vector<TempUnit> columnUnits;
    std::vector<std::string> unitColumns;  // headers that name a unit
    std::vector<LeftOutColumn> leftOut;
    // Lines after the last reading whose stamp cell holds no stamp (Minimum, Average ...): left
    // out of the grid, or kept by the user (`trailerKept`).
    int trailerLines = 0;
    bool trailerKept = false;
    // Column 1 counts the rows (No., #, Index ... over 1, 2, 3 ...): it stays a probe column
    // as the user may want it, and the line says so. Its header, when it does.
    bool counterColumn = false;
    std::string counterHeader;
    bool unitInCells = false;    // some probe column writes its unit after each number
    bool numericHeader = false;  // every header cell a number (serial numbers): still the header
    // File columns (1 ..) of the grid's columns after the load: the probes follow the labels,
    // the left-out columns come last (empty: the file's own order).
    std::vector<int> fileColumnOf;
    int probeEnd = -1;         // the last grid column that takes part; -1: the grid's last
    unsigned timeLabels = 0;   // bit c set: leading column c (1 or 2) holds dates or times
    DateOrder dateOrder = DateOrder::Unknown;
    Decided dateOrderFrom = Decided::File;
    // Seconds since 1970-01-01 (UTC where the stamp names an offset, local time as written
    // otherwise) by grid row, index 0 unused; kNoTime where a row has none. Empty without a
    // time column.
    StampTimes times;
    // By row, 1 where the stamp named its offset (its time is UTC); empty when no stamp did.
    std::vector<uint8_t> utcTimes;
    int64_t firstTime = kNoTime, lastTime = kNoTime;
    // Some row holds a date (a column of times of day alone gives none).
    bool hasTimes() const { return firstTime != kNoTime; }
    int64_t step = 0;          // the nominal interval, seconds (see TimedSeries); 0: irregular steps
    double maxGap = 0;         // the user's outage threshold, for the line; 0: twice the interval
    size_t sharedTimes = 0;    // times written on several rows in a row (their readings share them)
    // The one line the window shows under the grid and vezcalc prints with --verbose.
    std::string line() const;
    // The unit of each grid column, the box deciding for the columns whose header names none;
    // empty when every probe column reads in the same unit (then `inFahrenheit` says which).
    std::vector<TempUnit> unitsFor(bool box) const;
    // Every probe column in degrees F: by its header, or by the box where the header names no
    // unit. (A file of mixed units answers for its columns without one.)
    bool inFahrenheit(bool box) const;
    // The columns left out by name: "left out: RH [%] (humidity), Batt (V) (voltage)"; "" for none.
    std::string leftOutText() const;
};

// ---- steps of the detection, each on its own for the tests -------------------------------

// The fields of one line split at `delimiter`, a field that starts with a double quote keeping
// delimiters up to its closing quote (quotes dropped, "" for a quote).
std::vector<std::string> splitLine(std::string_view line, char delimiter);

// Delimiter and header line from the first lines of the decoded text (the rest is not looked
// at). Fills delimiter, preambleLines, preamble and headerOffset.
void detectLines(std::string_view text, const CsvOverrides &overrides, CsvFormat &format);

// A header's unit, or the other quantity it names ("humidity", "voltage" ...) in `quantity`;
// a derived temperature ("dew point", "heat index", "wet bulb") gives its unit and its quantity.
TempUnit headerUnit(std::string_view header, std::string *quantity = nullptr);
// The unit written after the number in a cell ("5.2 °C", "41F", "278.3 K"), the number's
// length in the trimmed cell in `numberLength`; None for a cell without one.
TempUnit cellUnit(std::string_view cell, size_t &numberLength);
// True when a header names a date or a time.
bool isTimeHeader(std::string_view header);

// The decimal separator and grouping from the cells (columns from `firstProbe` on, the first
// `sampleRows` rows): `cell(col, row)` gives a text. `regional` answers an open question.
struct CellSource {
    virtual ~CellSource() = default;
    virtual std::string_view cell(int col, int row) const = 0;
    virtual int columns() const = 0;  // the last column any row holds text in, or more
    virtual int rows() const = 0;
    virtual int cellsInRow(int row) const = 0;
    // Cells first .. first + count - 1 of a row at once (a walk over every row).
    virtual void rowCells(int row, int first, int count, std::string_view *out) const
    {
        for (int k = 0; k < count; ++k)
            out[k] = cell(first + k, row);
    }
};
void detectDecimal(const CellSource &cells, int firstProbe, const CsvOverrides &overrides,
                   const NumberLocale &regional, CsvFormat &format);

// A comma-separated file whose rows hold more fields than the header, the extra ones digits:
// refused (the decimal commas were split). Other ragged files read as they always have.
void checkRaggedCommas(const CellSource &cells, const CsvFormat &format);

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
