#pragma once
// vezcalc --stats: the time analysis of a logger file, one row per probe.
#include "cli/cliargs.h"

int runTimeStats(const CliArgs &a);

namespace vez {
class LocalZone;
struct ProbeAnalysis;
struct TimeAnalysisOptions;
}
struct ResultRecord;

// The analysis the time options ask for (--unequal-time, --time-rule, --skip-bad-times, the
// period, --rolling, --limits, --class). Throws std::invalid_argument for a period that is none.
vez::TimeAnalysisOptions timeAnalysisOptions(const CliArgs &a, const vez::LocalZone &zone);
// A probe's time columns of the summary table.
void setTimeColumns(ResultRecord &line, const vez::ProbeAnalysis &p, const vez::LocalZone &zone);
