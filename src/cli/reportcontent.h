#pragma once
// What a report of record shows of the file itself: how it was read, its time analysis and
// its graph (the profile when the run shows one result, every column otherwise), drawn as the
// window draws them.
#include "cli/cliargs.h"
#include "report/recordreport.h"

// Fills the format, time analysis and graphs of `file` (the run's FILE). What cannot be drawn
// or analysed is left out with a note in its place; the computation's own result stands.
void addFileContent(const CliArgs &a, RecordReport::FileRecord &file);
