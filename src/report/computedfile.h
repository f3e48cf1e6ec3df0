#pragma once
// What a report of record states of a computed file, put together in one place for every
// caller that writes one (the window and the command line): the settings that shaped the
// result, how a delimited file was read, the figures of each series, and the time analysis
// over the file's own time stamps.
#include "engine/computation.h"
#include "engine/computerun.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/seriesfigures.h"
#include "engine/timeanalysis.h"
#include "report/recordreport.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace RecordReport {

// The settings as a reader of the report names them.
// A reading list (not a delimited file) has no columns, data sets or row modes.
std::vector<std::pair<QString, QString>> settingLines(const vez::Computation &c);

// A line per result: its readings, range, mean and VEZ.
std::vector<Series> seriesTable(const std::vector<vez::SeriesFigures> &figures);

// Fills the format, the series' figures and, where the file has time stamps, the time analysis
// (or the note why there is none) of `file`. `request` runs again over its grid, read as
// `format` found it, its figures collected as it goes; the run's outcome comes back for the
// graph (with the reading list and converted columns). Raises what the run raises.
// The time analysis is that of `computation` (its zone, period and options); a stop of it
// names `fileName`.
// The same of a run already made: its series' `figures`, over `grid` read as `format` found it.
void addDelimitedFacts(FileRecord &file, const vez::CsvFormat &format, const vez::DataGrid &grid, int exclusionCount,
                       const std::vector<vez::SeriesFigures> &figures, const std::string &fileName,
                       const vez::Computation &computation);
vez::ComputeOutcome addDelimitedContent(FileRecord &file, vez::ComputeRequest request, const vez::CsvFormat &format,
                                        const std::string &fileName, const vez::Computation &computation);

} // namespace RecordReport
