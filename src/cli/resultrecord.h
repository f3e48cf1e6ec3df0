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
    // The bytes computed: their SHA-256 (hex; empty when the file could not be read) and size;
    // the sequence number of the file's line in the computation log (0: not logged).
    std::string sha256;
    long long size = -1;
    long long logSeq = 0;
};

// The records in the documented forms (see --help and the man page), made as they come: the
// start of the table, each record, the end. The form is the options' --format: csv, json, jsonl
// (one JSON object a line, nothing before or after), else the summary table. `date` is the day
// of the computation, ISO 8601; `first` tells the first record of the table.
std::string recordsStart(const CliArgs &options, const std::string &date);
std::string recordText(const ResultRecord &record, const CliArgs &options, const std::string &date, bool first);
std::string recordsEnd(const CliArgs &options, bool any);
// A record's line of the summary table (SummaryTable::header() names its columns).
std::string summaryRecord(const ResultRecord &record);
