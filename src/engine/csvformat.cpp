#include "engine/csvformat.h"
#include "engine/timestamps.h"

#include "engine/showntext.h"

#include "engine/parallel.h"
#include "engine/series.h"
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

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string lower(std::string_view s)
{
    std::string out(s);
    for (char &c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

using Line = TextLine;

} // namespace

std::vector<TextLine> firstLines(std::string_view text, size_t count)
{
    std::vector<Line> lines;
    size_t i = 0;
    while (i < text.size() && lines.size() < count) {
        size_t end = i;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.push_back({text.substr(i, end - i), i});
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        i = end + 1;
    }
    return lines;
}

namespace {

bool isBlankLine(std::string_view line) { return trimBlanks(line).empty(); }

// Leading label columns of a data line, by the load's own label test: column 2 holding a
// character outside the numeric set makes two, column 1 one.
int labelColumns(const std::vector<std::string> &fields)
{
    const auto label = [&](size_t i) { return i < fields.size() && !isNumericText(trimBlanks(fields[i])); };
    if (label(1))
        return 2;
    return label(0) ? 1 : 0;
}

// A data line under a header of `width` fields: the same count, every cell right of the labels
// empty or numeric; `anyNumber` is set when one of them holds something.
bool looksLikeData(const std::vector<std::string> &fields, size_t width, int labels, bool &anyNumber)
{
    if (fields.size() != width || size_t(labels) >= width)
        return false;
    for (size_t i = size_t(labels); i < fields.size(); ++i) {
        const std::string_view cell = trimBlanks(fields[i]);
        if (!isNumericText(cell))
            return false;
        anyNumber = anyNumber || !cell.empty();
    }
    return true;
}

constexpr std::array<char, 3> kDelimiters = {',', ';', '\t'};

// The delimiter of a header line: of those it holds, the one whose field count on the header
// most of the next 20 non-empty lines share; the comma first on a tie, and when none occurs.
char chooseDelimiter(const std::vector<Line> &lines, size_t h)
{
    char best = ',';
    int bestVotes = -1;
    for (const char d : kDelimiters) {
        if (lines[h].text.find(d) == std::string_view::npos)
            continue;
        const size_t width = splitLine(lines[h].text, d).size();
        int votes = 0, seen = 0;
        for (size_t k = h + 1; k < lines.size() && seen < 20; ++k) {
            if (isBlankLine(lines[k].text))
                continue;
            ++seen;
            votes += splitLine(lines[k].text, d).size() == width ? 1 : 0;
        }
        if (votes > bestVotes) {
            best = d;
            bestVotes = votes;
        }
    }
    return best;
}

// Line h is the header when the next min(5, remaining) non-empty lines are data of its width.
// Below line 1 the header must name its probes (a probe cell outside the numeric set) and no
// line above it may itself look like data of that width: else the file is data with a stray
// text line, or ragged, and the first line stays the header as it always was.
bool isHeaderAt(const std::vector<Line> &lines, size_t h, char d)
{
    const std::vector<std::string> header = splitLine(lines[h].text, d);
    const size_t width = header.size();
    int labels = -1, checked = 0;
    bool anyNumber = false;
    for (size_t k = h + 1; k < lines.size() && checked < 5; ++k) {
        if (isBlankLine(lines[k].text))
            continue;
        const std::vector<std::string> fields = splitLine(lines[k].text, d);
        if (labels < 0)
            labels = labelColumns(fields);
        if (!looksLikeData(fields, width, labels, anyNumber))
            return false;
        ++checked;
    }
    if (checked == 0 || !anyNumber)
        return false;
    if (h == 0)
        return true;
    // A header names its probes: a line whose probe cells are numbers is a data line.
    if (std::all_of(header.begin() + std::min<size_t>(size_t(labels), width), header.end(),
                    [](const std::string &c) { return isNumericText(trimBlanks(c)); }))
        return false;
    for (size_t k = 0; k < h; ++k) {
        bool any = false;
        if (looksLikeData(splitLine(lines[k].text, d), width, labels, any) && any)
            return false;
    }
    return true;
}

} // namespace

void refuseBelowAbsoluteZero(double celsius, const std::string &where, std::string_view text)
{
    if (celsius <= -273.1)
        throw ReadRefusal(where + ": \"" + std::string(trimBlanks(text)) + "\" is at or below absolute zero (-273.1 \xC2\xB0" "C)");
}

std::string cellRefusalText(int row, std::string_view header, std::string_view cell, std::string_view why)
{
    // Quoted as shown: escaped, and cut short, so a hostile cell cannot flood the message.
    return "row " + std::to_string(row) + ", column \"" + shownText(header) + "\": \"" + shownText(cell) + "\" "
           + std::string(why);
}

std::vector<std::string> splitLine(std::string_view line, char delimiter)
{
    std::vector<std::string> fields;
    size_t i = 0;
    for (;;) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        }
        while (i < line.size() && line[i] != delimiter)
            field += line[i++];
        fields.push_back(std::move(field));
        if (i >= line.size())
            break;
        ++i;  // the delimiter
    }
    return fields;
}

void detectLines(std::string_view text, const CsvOverrides &overrides, CsvFormat &format)
{
    constexpr size_t kHeaderSearch = 30;
    const std::vector<Line> lines = firstLines(text, kHeaderSearch + 21);
    format.delimiterFrom = overrides.delimiter ? Decided::User : Decided::File;
    const auto delimiterAt = [&](size_t h) { return overrides.delimiter ? overrides.delimiter : chooseDelimiter(lines, h); };
    size_t header = 0;
    if (overrides.skipLines >= 0) {
        header = size_t(overrides.skipLines);
    } else {
        bool found = false;
        for (size_t h = 0; h < std::min(kHeaderSearch, lines.size()) && !found; ++h)
            if (!isBlankLine(lines[h].text) && isHeaderAt(lines, h, delimiterAt(h))) {
                header = h;
                found = true;
            }
        // A header further down: the lines above it are no data, and no row of them is to be read
        // as one (a plain file of numbers has no header anywhere and is read as before).
        for (size_t h = kHeaderSearch; h < lines.size() && !found; ++h)
            if (!isBlankLine(lines[h].text) && isHeaderAt(lines, h, delimiterAt(h)))
                throw ReadRefusal("no header line in the first 30 lines: is it a logger export?");
    }
    format.preamble.clear();
    if (header >= lines.size()) {
        // Skipped past what was looked at: find the line start the long way.
        size_t at = 0, n = 0;
        while (n < header && at < text.size()) {
            const size_t end = text.find_first_of("\r\n", at);
            if (end == std::string_view::npos) {
                at = text.size();
                break;
            }
            format.preamble.emplace_back(text.substr(at, end - at));
            at = end + 1 + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 1 : 0);
            ++n;
        }
        format.headerOffset = at;
        format.preambleLines = int(n);
        format.delimiter = overrides.delimiter ? overrides.delimiter : ',';
        return;
    }
    for (size_t k = 0; k < header; ++k)
        format.preamble.emplace_back(lines[k].text);
    format.preambleLines = int(header);
    format.headerOffset = lines.empty() ? 0 : lines[header].offset;
    format.delimiter = lines.empty() ? (overrides.delimiter ? overrides.delimiter : ',') : delimiterAt(header);
}

// ---- units -------------------------------------------------------------------------------

namespace {

// The header with every way of writing the degree sign made one byte (for the tokens below),
// lower-cased: "Â°" (UTF-8 read as Windows-1252 once), U+00BA (the ordinal the program prints)
// and U+00B0, longest first.
std::string normalisedHeader(std::string_view header)
{
    static constexpr std::string_view kDegreeSigns[] = {"\xC3\x82\xC2\xB0", "\xC3\x82\xC2\xBA", "\xC2\xBA", "\xC2\xB0"};
    std::string s;
    s.reserve(header.size());
    for (size_t i = 0; i < header.size();) {
        size_t sign = 0;
        for (std::string_view d : kDegreeSigns)
            if (header.substr(i, d.size()) == d) {
                sign = d.size();
                break;
            }
        if (sign) {
            s += '\x01';
            i += sign;
        } else {
            s += header[i++];
        }
    }
    return lower(s);
}

// Tokens of a normalised header: runs of letters, digits, '%' and the degree byte.
std::vector<std::string> tokens(const std::string &s)
{
    std::vector<std::string> out;
    std::string cur;
    for (const char c : s) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '%' || c == '\x01') {
            cur += c;
        } else if (!cur.empty()) {
            out.push_back(cur);
            cur.clear();
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

bool enclosed(const std::string &s, char letter)
{
    const std::string a = std::string("(") + letter + ")", b = std::string("[") + letter + "]";
    return s.find(a) != std::string::npos || s.find(b) != std::string::npos;
}

} // namespace

namespace {

// A temperature worked out from others (dew point, heat index, wet bulb): no probe of the
// storage, though its header names degrees. "" for a header that names none.
std::string derivedTemperature(const std::vector<std::string> &t)
{
    const auto pair = [&](std::string_view a, std::string_view b) {
        for (size_t k = 0; k + 1 < t.size(); ++k)
            if (t[k] == a && t[k + 1] == b)
                return true;
        return false;
    };
    const auto starts = [&](std::string_view word) {
        return std::any_of(t.begin(), t.end(), [&](const std::string &tok) { return tok.rfind(word, 0) == 0; });
    };
    if (pair("dew", "point") || starts("dewpoint") || starts("taupunkt") || std::find(t.begin(), t.end(), "td") != t.end())
        return "dew point";
    if (pair("heat", "index") || starts("heatindex"))
        return "heat index";
    if (pair("wet", "bulb") || starts("wetbulb") || starts("feuchtkugel"))
        return "wet bulb";
    return {};
}

} // namespace

TempUnit headerUnit(std::string_view header, std::string *quantity)
{
    const std::string s = normalisedHeader(header);
    const std::vector<std::string> t = tokens(s);
    const auto has = [&](std::string_view tok) { return std::find(t.begin(), t.end(), tok) != t.end(); };
    // A derived temperature is left out, and read in the unit its header names when kept.
    const std::string derived = quantity ? derivedTemperature(t) : std::string();
    if (quantity)
        *quantity = derived;
    const auto hasDegree = [&](char letter) {
        for (const std::string &tok : t)
            for (size_t at = tok.find('\x01'); at != std::string::npos; at = tok.find('\x01', at + 1))
                if (at + 1 < tok.size() && tok[at + 1] == letter && (at + 2 == tok.size() || !std::isalpha(uint8_t(tok[at + 2]))))
                    return true;
        return false;
    };
    if (hasDegree('f') || has("degf") || has("fahrenheit") || enclosed(s, 'f'))
        return TempUnit::Fahrenheit;
    if (hasDegree('c') || has("degc") || has("celsius") || enclosed(s, 'c'))
        return TempUnit::Celsius;
    if (has("kelvin") || enclosed(s, 'k') || (t.size() >= 2 && t.back() == "k"))
        return TempUnit::Kelvin;
    if (quantity && derived.empty()) {
        const std::string whole(trimBlanks(s));
        std::string q;
        if (whole == "humidity" || whole == "feuchte" || has("%rh") || has("%rf") || has("%") || enclosed(s, '%'))
            q = "humidity";
        else if (t.size() >= 2 && (t.back() == "v" || t.back() == "mv"))
            q = "voltage";
        else if (has("hpa"))
            q = "pressure";
        else if (has("lx"))
            q = "light";
        else if (has("ppm"))
            q = "concentration";
        *quantity = q;
    }
    return TempUnit::None;
}

TempUnit cellUnit(std::string_view cell, size_t &numberLength)
{
    cell = trimBlanks(cell);
    size_t n = 0;
    bool digit = false;
    while (n < cell.size() && (isDigit(cell[n]) || cell[n] == '.' || cell[n] == ',' || ((cell[n] == '-' || cell[n] == '+') && n == 0))) {
        digit = digit || isDigit(cell[n]);
        ++n;
    }
    if (!digit || n == cell.size())
        return TempUnit::None;
    const std::string unit = normalisedHeader(trimBlanks(cell.substr(n)));
    numberLength = n;
    if (unit == "\x01" "c" || unit == "c" || unit == "degc")
        return TempUnit::Celsius;
    if (unit == "\x01" "f" || unit == "f" || unit == "degf")
        return TempUnit::Fahrenheit;
    if (unit == "k" || unit == "\x01" "k")
        return TempUnit::Kelvin;
    return TempUnit::None;
}

bool isTimeHeader(std::string_view header)
{
    static const std::array<std::string_view, 8> names = {"date", "time", "datum", "zeit", "timestamp", "uhrzeit",
                                                          "datetime", "date/time"};
    const std::string s = lower(trimBlanks(header));
    if (std::find(names.begin(), names.end(), s) != names.end())
        return true;
    const std::vector<std::string> t = tokens(s);
    return !t.empty() && std::all_of(t.begin(), t.end(), [&](const std::string &tok) {
        return std::find(names.begin(), names.end(), tok) != names.end();
    });
}

// ---- decimal separator -------------------------------------------------------------------

namespace {

// A cell made of an optional sign, digits and separators, each separator between digits.
struct NumberShape {
    int commas = 0, points = 0;
    char last = 0;            // the last separator
    bool wellFormed = false;  // separators only between digits
};
NumberShape shapeOf(std::string_view s)
{
    NumberShape sh;
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    if (i >= s.size() || !isDigit(s[i]))
        return sh;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (isDigit(c))
            continue;
        if ((c != ',' && c != '.') || i + 1 >= s.size() || !isDigit(s[i + 1]))
            return sh;
        (c == ',' ? sh.commas : sh.points)++;
        sh.last = c;
    }
    sh.wellFormed = true;
    return sh;
}

// Digits grouped by threes with `group`, then optionally `decimal` and digits.
bool groupedShape(std::string_view s, char group, char decimal)
{
    size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
    size_t run = 0, groups = 0;
    for (; i < s.size() && s[i] != decimal; ++i) {
        if (isDigit(s[i])) {
            ++run;
            continue;
        }
        if (s[i] != group || run == 0 || (groups == 0 ? run > 3 : run != 3))
            return false;
        ++groups;
        run = 0;
    }
    return groups > 0 && run == 3;
}

} // namespace

void detectDecimal(const CellSource &cells, int firstProbe, const CsvOverrides &overrides,
                   const NumberLocale &regional, CsvFormat &format)
{
    constexpr int kSampleRows = 500;
    const int rows = std::min(cells.rows(), kSampleRows);
    int commaDecimal = 0, pointDecimal = 0;
    std::vector<std::string> bothKinds;  // cells that hold both separators or one of them twice
    std::vector<std::string> points, commas;
    for (int r = 1; r <= rows; ++r) {
        const int n = std::min(cells.columns(), cells.cellsInRow(r));
        for (int c = std::max(1, firstProbe); c <= n; ++c) {
            const std::string_view s = trimBlanks(cells.cell(c, r));
            if (s.empty())
                continue;
            const NumberShape sh = shapeOf(s);
            if (!sh.wellFormed || sh.commas + sh.points == 0)
                continue;
            if (sh.commas == 1 && sh.points == 0) {
                ++commaDecimal;
                if (commas.size() < 64)
                    commas.emplace_back(s);
            } else if (sh.points == 1 && sh.commas == 0) {
                ++pointDecimal;
                if (points.size() < 64)
                    points.emplace_back(s);
            } else if (bothKinds.size() < 64) {
                bothKinds.emplace_back(s);
            }
        }
    }
    format.decimalSeen = commaDecimal + pointDecimal + int(bothKinds.size()) > 0;
    char decimal = 0;
    if (overrides.decimal) {
        decimal = overrides.decimal;
        format.decimalFrom = Decided::User;
    } else if (commaDecimal > 0) {
        decimal = ',';
    } else if (pointDecimal > 0) {
        decimal = '.';
    } else if (!bothKinds.empty()) {
        // Only grouped numbers: the separator that comes last is the decimal one.
        const NumberShape sh = shapeOf(bothKinds.front());
        decimal = sh.commas && sh.points ? sh.last : (sh.commas ? '.' : ',');
    }
    if (!decimal) {
        // Nothing in the file tells: the regional setting answers, and the format line says so.
        format.numbers = regional;
        format.decimalFrom = Decided::Regional;
        return;
    }
    if (!overrides.decimal)
        format.decimalFrom = Decided::File;
    const char group = decimal == ',' ? '.' : ',';
    // Grouping only where every number that shows the group separator is grouped by it.
    const std::vector<std::string> &groupSingles = decimal == ',' ? points : commas;
    bool grouped = !bothKinds.empty() || !groupSingles.empty();
    for (const std::vector<std::string> *list : std::array<const std::vector<std::string> *, 2>{&bothKinds, &groupSingles})
        for (const std::string &s : *list)
            grouped = grouped && groupedShape(s, group, decimal);
    format.numbers.decimal.assign(1, decimal);
    format.numbers.group = grouped ? std::string(1, group) : std::string();
}

void checkRaggedCommas(const CellSource &cells, const CsvFormat &format)
{
    const int width = cells.cellsInRow(0);
    // No row holds text past the header's fields: nothing was split (the usual case, known
    // without a walk over every row).
    if (format.delimiter != ',' || cells.columns() <= width)
        return;
    for (int r = 1; r <= cells.rows(); ++r) {
        const int n = cells.cellsInRow(r);
        if (n <= width)
            continue;
        bool digits = true;
        for (int c = width + 1; c <= n && digits; ++c) {
            const std::string_view s = trimBlanks(cells.cell(c, r));
            digits = !s.empty() && std::all_of(s.begin(), s.end(), isDigit);
        }
        if (digits)
            throw ReadRefusal("row " + std::to_string(r) + " has " + std::to_string(n) + " fields, the header "
                              + std::to_string(width) + ": decimal commas in a comma-separated file?");
    }
}

// ---- the format line ---------------------------------------------------------------------

namespace {

std::string stampText(int64_t seconds)
{
    const date::sys_seconds tp{std::chrono::seconds(seconds)};
    return date::format("%Y-%m-%d %H:%M", tp);
}

std::string plural(size_t n, const std::string &word) { return std::to_string(n) + " " + word + (n == 1 ? "" : "s"); }

} // namespace

std::string CsvFormat::line() const
{
    // The parts in the order the manual gives them; a new part takes its place there.
    std::vector<std::string> parts;
    if (sheetNumber > 0) {
        // A workbook's cells are numbers: no delimiter or decimal sign to tell.
        parts.push_back("workbook, sheet \"" + sheetName + "\" (" + std::to_string(sheetNumber) + " of "
                        + std::to_string(sheetNames.size()) + (sheetSkipped ? "; the sheets before it hold no readings)" : ")"));
    } else {
        parts.push_back(delimiter == ';' ? "semicolon-separated" : delimiter == '\t' ? "tab-separated" : "comma-separated");
        std::string dec = numbers.decimal == "," ? "decimal comma" : "decimal point";
        if (!numbers.group.empty() && decimalSeen)
            dec += ", digit grouping";
        if (decimalFrom == Decided::Regional)
            dec += " (regional setting)";
        parts.push_back(dec);
    }
    if (preambleLines > 0)
        parts.push_back(plural(size_t(preambleLines), "preamble line"));
    if (numericHeader)
        parts.push_back("header of numbers");
    if (unit != TempUnit::None) {
        parts.push_back(unitSymbol(unit));
    } else if (mixedUnits) {
        // Each unit once, in the order of the columns: "°F and K".
        std::vector<TempUnit> named;
        for (const TempUnit u : columnUnits)
            if (u != TempUnit::None && std::find(named.begin(), named.end(), u) == named.end())
                named.push_back(u);
        std::string units;
        for (size_t k = 0; k < named.size(); ++k)
            units += std::string(k == 0 ? "" : k + 1 == named.size() ? " and " : ", ") + unitSymbol(named[k]);
        parts.push_back(units);
    }
    if (unitInCells)
        parts.push_back("unit in the cells");
    if (!leftOut.empty()) {
        const bool same = std::all_of(leftOut.begin(), leftOut.end(),
                                      [&](const LeftOutColumn &c) { return c.why == leftOut.front().why; });
        parts.push_back(plural(leftOut.size(), same ? leftOut.front().why + " column" : "column") + " left out");
    }
    if (counterColumn)
        parts.push_back("column 1 " + (counterHeader.empty() ? std::string() : "\"" + counterHeader + "\" ")
                        + "counts the rows: tick Exclude column 1");
    if (trailerLines > 0)
        parts.push_back(plural(size_t(trailerLines), "summary line") + " after the readings "
                        + (trailerKept ? "read as readings" : "left out"));
    if (firstTime != kNoTime) {
        std::string span = stampText(firstTime) + " \xE2\x80\x93 " + stampText(lastTime);
        parts.push_back(span);
        parts.push_back(stepsText(double(step), maxGap));
        if (sharedTimes > 0)
            parts.push_back(plural(sharedTimes, "time") + " shared by several readings");
    }
    if (dateOrder != DateOrder::Unknown && dateOrderFrom != Decided::File)
        parts.push_back(std::string(dateOrder == DateOrder::DayMonth ? "day/month" : "month/day")
                        + (dateOrderFrom == Decided::Regional   ? " order (regional setting)"
                           : dateOrderFrom == Decided::Sequence ? " order (by the dates' sequence)"
                                                                : " order"));
    std::string out;
    for (const std::string &p : parts)
        out += (out.empty() ? "" : ", ") + p;
    return out;
}

bool CsvFormat::inFahrenheit(bool box) const
{
    return unit != TempUnit::None && !unitlessProbes ? unit == TempUnit::Fahrenheit : box;
}

std::vector<TempUnit> CsvFormat::unitsFor(bool box) const
{
    // Where every column reads in the unit the one flag says, no column needs its own.
    const TempUnit common = inFahrenheit(box) ? TempUnit::Fahrenheit : TempUnit::Celsius;
    const bool one = std::all_of(columnUnits.begin(), columnUnits.end(),
                                 [&](TempUnit u) { return u == TempUnit::None || u == common; });
    return one ? std::vector<TempUnit>() : columnUnits;
}

std::string CsvFormat::leftOutText() const
{
    std::string out;
    for (const LeftOutColumn &c : leftOut)
        out += (out.empty() ? "left out: " : ", ") + c.header + " (" + c.why + ")";
    return out;
}

} // namespace vez
