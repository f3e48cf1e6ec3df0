#pragma once
// How a delimited logger export is read, decided from the file's own content: the delimiter,
// the decimal separator (and digit grouping), the lines above the header, the unit each column
// names, which columns are no probes, and the time stamps (read by timestamps.h). The machine's
// regional setting is asked only where the file leaves a question truly open, and the answer
// says so. Pure C++.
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

// The first `count` lines of a text with where each starts; CR LF, LF and CR end a line.
struct TextLine {
    std::string_view text;
    size_t offset = 0;
};
std::vector<TextLine> firstLines(std::string_view text, size_t count);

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

} // namespace vez
