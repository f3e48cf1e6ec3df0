/*
 * Writes the comma-separated summary: header gives the column names and row turns one Line into a
 * CR LF line. Text cells are first guarded against being read as formulas and then quoted, while
 * number cells are only quoted.
 */
#include "results/summarytable.h"

#include "engine/showntext.h"

namespace SummaryTable {

namespace {

std::string quoted(std::string_view text)
{
    // Fields are quoted only when they hold a comma, quote or line end; inner quotes are doubled,
    // so a"b,c becomes "a""b,c".
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

} // namespace

std::string formulaSafe(std::string_view text)
{
    // Example: =SUM(A1) becomes '=SUM(A1), and -5 in a text cell gets the quote too; numberCell
    // skips this step.
    static constexpr std::string_view kFormulaStart = "=+-@\t\r";
    // A lone "-" (standard input's name) is no formula and stays as it is.
    if (text.empty() || text == "-" || kFormulaStart.find(text.front()) == std::string_view::npos)
        return std::string(text);
    std::string guarded;
    guarded.reserve(text.size() + 1);
    guarded += '\'';
    guarded += text;
    return guarded;
}

std::string textCell(std::string_view text) { return quoted(formulaSafe(text)); }

std::string numberCell(std::string_view text) { return quoted(text); }

std::string header()
{
    return "file,series,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,format,first,last,hours,below_h,above_h,excursions,"
           "max_rolling_vez_c,max_rolling_after,unknown_h,sha256,size,log_seq\r\n";
}

std::string row(const Line &l)
{
    // A stopped line leaves the reading count empty, but every field after it is still written.
    const bool stopped = !l.stop.empty();
    // Names as a person reads them: their control and bidi characters escaped.
    std::string out = textCell(vez::escapedText(l.file)) + ',' + textCell(vez::escapedText(l.series)) + ',' + (stopped ? "" : std::to_string(l.readings));
    for (const std::string *number : {&l.vezC, &l.vezF, &l.minC, &l.maxC, &l.meanC})
        out += ',' + numberCell(*number);
    const TimeFields &t = l.time;
    out += ',' + textCell(l.stop) + ',' + textCell(l.format) + ',' + textCell(t.first) + ',' + textCell(t.last);
    for (const std::string *number : {&t.hours, &t.belowH, &t.aboveH, &t.excursions, &t.maxRollingC})
        out += ',' + numberCell(*number);
    // sha256, size and logSeq are appended raw, neither quoted nor guarded.
    return out + ',' + textCell(t.maxRollingStart) + ',' + numberCell(t.unknownH) + ',' + l.sha256 + ',' + l.size + ','
           + l.logSeq + "\r\n";
}

} // namespace SummaryTable
