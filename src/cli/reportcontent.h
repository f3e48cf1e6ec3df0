#pragma once
// What a report of record shows of the file itself: how it was read, its time analysis and
// its graph (the profile when the run shows one result, every column otherwise), drawn as the
// window draws them, from the computation's own run.
#include "cli/cliargs.h"
#include "report/recordreport.h"
#include "road/road.h"

// Asks the run to keep what the report is drawn from: the figures, the converted columns, the
// reading list and the stamps.
void keepForReport(vez::RoadOptions &options);

// Fills the format, time analysis and graphs of `file` (the run's FILE) from `run`, a run made
// with keepForReport's options (none for standard input). What cannot be drawn or analysed is
// left out with a note in its place; the computation's own result stands. What the graph is
// drawn from (the run's columns, averages and reading list) is let go once it is drawn.
void addFileContent(const CliArgs &a, RecordReport::FileRecord &file, vez::RoadOutcome *run);
