#pragma once
// The time analysis of every probe of a loaded logger file, over its own time stamps: what the
// statistics over time show, and what a report of record states of them.
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/timeanalysis.h"

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace vez {

// Why the analysis cannot be made (no time stamps, a time going backwards ...).
struct TimeStatsStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ProbeTimes {
    std::string name;
    ProbeAnalysis analysis;
};

// Every probe of `grid` (read as `format` found it), its figures after its `labels` label
// columns (-1: as the load detects them); `file` names the file in a stop. Raises TimeStatsStop.
// Unless `keepReadings` (a graph draws them), series and rolling arrays come back empty.
std::vector<ProbeTimes> analyseTimes(const std::string &file, int labels, bool dataInF, TimeAnalysisOptions options,
                                     const LocalZone &zone, const DataGrid &grid, const CsvFormat &format,
                                     bool keepReadings = false);

// A probe's figures by name, in the order of the statistics' header: the limits' and the
// storage class's only when `options` has them.
std::vector<std::pair<std::string, std::string>> probeFields(const ProbeTimes &p, const TimeAnalysisOptions &options,
                                                             const LocalZone &zone);

} // namespace vez
