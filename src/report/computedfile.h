#pragma once
// What a report of record states of a computed file, put together in one place for every
// caller that writes one (the window and the command line): the settings that shaped the
// result, how a delimited file was read, the figures of each series, and the time analysis
// over the file's own time stamps.
#include "engine/computerun.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/seriesfigures.h"
#include "engine/timeanalysis.h"
#include "report/recordreport.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RecordReport {

// The choices of a computation, whoever made them.
struct Choices {
    std::string energy;
    bool kcal = false;
    bool sweep = false;
    bool dataInF = false;
    bool grid = true;  // a delimited file: it has columns, data sets and row modes; a reading list has none
    std::string column = "All columns";
    std::string dataSet = "All rows";
    bool allDataSets = false;
    int exclude = -1;  // label columns left out; -1: those the load detected
    bool rowAverage = false;
    bool rowLowHigh = false;
    bool unequalTime = false;
    // Of the time analysis.
    std::string from, to;  // the period; empty: the file's start, its end
    std::string tz;        // empty: this computer's zone
    double rollingSeconds = 30 * 86400.0;
    std::optional<std::pair<double, double>> limits;
    std::string storageClass;
    bool trapezoid = false;
    bool skipBadTimes = false;  // times going backwards skipped instead of refused
};

// The settings as a reader of the report names them.
std::vector<std::pair<QString, QString>> settingLines(const Choices &c);

// A line per result: its readings, range, mean and VEZ.
std::vector<Series> seriesTable(const std::vector<vez::SeriesFigures> &figures);

// How the time analysis is made: the file it names in a stop, the "Data in °F" choice, the
// zone, and the analysis' options in that zone (which may throw std::invalid_argument).
struct TimeChoices {
    std::string file;
    bool dataInF = false;
    std::string tz;
    std::function<vez::TimeAnalysisOptions(const vez::LocalZone &)> options;
};

// Fills the format, the series' figures and, where the file has time stamps, the time analysis
// (or the note why there is none) of `file`. `request` runs again over its grid, read as
// `format` found it, its figures collected as it goes; the run's outcome comes back for the
// graph (with the reading list and converted columns). Raises what the run raises.
vez::ComputeOutcome addDelimitedContent(FileRecord &file, vez::ComputeRequest request, const vez::CsvFormat &format,
                                        const TimeChoices &time);

} // namespace RecordReport
