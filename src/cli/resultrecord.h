#pragma once
// One result of a file for other programs: a series, a data set and an energy, or the file's stop.
// The summary table and the csv and json forms are written from these.
#include "cli/cliargs.h"
#include "results/summarytable.h"

#include <string>
#include <vector>

struct ResultRecord {
    std::string file;
    std::string series;      // as the summary table names it: energy and data set appended
    std::string seriesName;  // the series alone: a column, "Row average", "Reading list" ...
    std::string dataSet;     // "All rows" ... "Every 10th row"; empty for a reading list
    std::string energy;      // the activation energy as the result file names it, "." decimals
    std::string unit;        // "kJ/mole" or "kcal/mole"
    long readings = 0;
    // VEZ rounded half up to 0.1; lowest, highest and mean reading in degrees C; general number
    // format with "." whatever the locale. Empty when the file stopped.
    std::string vezC, vezF, minC, maxC, meanC;
    std::string stop;  // the stop's message; empty when computed
    std::string format;  // how a CSV file was read (its format line); empty for a reading list
    SummaryTable::TimeFields time;  // the summary table's time columns; empty without timestamps
};

// The records in the documented csv and json forms (see --help and the man page). `date` is the
// day of the computation, ISO 8601.
std::string recordsCsv(const std::vector<ResultRecord> &records, const CliArgs &options, const std::string &date);
std::string recordsJson(const std::vector<ResultRecord> &records, const CliArgs &options, const std::string &date);
