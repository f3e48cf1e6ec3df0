#pragma once
// vezcalc --stats: the time analysis of a logger file, one row per probe.
#include "cli/cliargs.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/probetimes.h"
#include "engine/timeanalysis.h"
#include "results/summarytable.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// A stop of the analysis: why it cannot be made (no time stamps, a time going backwards ...).
using StatsStop = vez::TimeStatsStop;
using ProbeTimes = vez::ProbeTimes;

// A probe's figures as --stats names them, in the order of its header.
std::vector<std::pair<std::string, std::string>> probeFields(const ProbeTimes &p, const CliArgs &a,
                                                             const vez::LocalZone &zone);

// The table of a.file (csv, or json with --format json); raises what runTimeStats reports.
std::string timeStatsTable(const CliArgs &a);
int runTimeStats(const CliArgs &a);

namespace vez {
class LocalZone;
struct SeriesTimes;
struct TimeAnalysisOptions;
}

// The analysis the time options ask for (--unequal-time, --time-rule, --skip-bad-times, the
// period, --rolling, --limits, --class). Throws std::invalid_argument for a period that is none.
vez::TimeAnalysisOptions timeAnalysisOptions(const CliArgs &a, const vez::LocalZone &zone);
// A probe's time columns of the summary table.
SummaryTable::TimeFields timeFields(const vez::SeriesTimes &p, const vez::LocalZone &zone);
