#pragma once
// --report PATH: the report of record of one computed file or of a summary, and its line in
// the log.
#include "cli/cliargs.h"
#include "cli/summary.h"
#include "records/computationlog.h"
#include "records/inputfacts.h"
#include "road/road.h"

#include <string>
#include <vector>

// Writes the report of the run whose result table is `header`/`rows` and whose log line is
// `logged`, its file's content drawn from `run` (see keepForReport; none for standard input,
// and what the graph was drawn from is let go); 0, or 2 when the report could not be written
// (nothing is left behind then).
int writeRecordReport(const CliArgs &a, const InputFacts &input, const std::vector<std::string> &header,
                      const std::vector<std::vector<std::string>> &rows, const ComputationLog::Appended &logged,
                      vez::RoadOutcome *run);

// The report of a summary: a front table, then a page for each file (`logged[i]` is the log
// line of files[i]).
int writeSummaryReport(const CliArgs &a, const std::vector<FileSummary> &files,
                       const std::vector<ComputationLog::Appended> &logged);
