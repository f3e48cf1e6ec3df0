#pragma once
// The comma-separated table of vezcalc --summary, and the cell rules of every comma-separated
// table vezcalc writes:
//   file,series,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,format,
//   first,last,hours,below_h,above_h,excursions,max_rolling_vez_c,max_rolling_after,unknown_h,
//   sha256,size,log_seq
// Fields are quoted as RFC 4180 has it when they hold a comma, a quote or a line end. A text
// cell that a spreadsheet would take for a formula (starting with =, +, -, @, a tab or a
// carriage return) gets a leading ' so that it stays text; numbers are written as they are.
#include <string>
#include <string_view>

namespace SummaryTable {

// A probe of a file with timestamps: its first and last reading's time, the hours its readings
// stand for, with limits the hours below and above and the excursions, and its highest rolling
// VEZ and where that window starts. Empty otherwise.
struct TimeFields {
    // maxRollingStart: the highest window is (it, it + L]; unknownH: outages and empty cells.
    std::string first, last, hours, belowH, aboveH, excursions, maxRollingC, maxRollingStart, unknownH;
};

struct Line {
    std::string file, series;
    long readings = 0;
    std::string vezC, vezF, minC, maxC, meanC, stop, format;
    TimeFields time;
    // The bytes computed (hex SHA-256 and size) and the computation log's line of the file;
    // empty when unknown (a file that could not be read, a log that could not be written).
    std::string sha256, size, logSeq;
};

// A text that a spreadsheet would take for a formula, with its leading '; any other as it is.
std::string formulaSafe(std::string_view text);
// A text cell (a file or series name, a message): neutralised, then quoted as needed.
std::string textCell(std::string_view text);
// A number cell: quoted as needed, never changed otherwise ("-5" stays "-5").
std::string numberCell(std::string_view text);

std::string header();
// One line, CR LF at its end; a line with a stop has no reading count.
std::string row(const Line &line);

} // namespace SummaryTable
