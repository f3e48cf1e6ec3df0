#pragma once
// The entry points of vezcalc's report module (the PDFs: the report of record and the validation
// report), as the program calls them once it has opened the module (cli/reportmodule.h). The
// module hands them over in one table from its one exported function.
#include "cli/cliargs.h"
#include "cli/summary.h"
#include "records/computationlog.h"
#include "records/inputfacts.h"
#include "road/road.h"

#include <string>
#include <vector>

struct ReportEntries {
    // runValidationReport (cli/clireport.h)
    int (*validationReport)(const std::string &path, int argc, char **argv);
    // writeRecordReport and writeSummaryReport (cli/recordreportrun.h)
    int (*recordReport)(const CliArgs &a, const InputFacts &input, const std::vector<std::string> &header,
                        const std::vector<std::vector<std::string>> &rows, const ComputationLog::Appended &logged,
                        vez::RoadOutcome *run);
    int (*summaryReport)(const CliArgs &a, const std::vector<FileSummary> &files,
                         const std::vector<ComputationLog::Appended> &logged);
    // keepForReport (cli/reportcontent.h)
    void (*keepForReport)(vez::RoadOptions &options);
};

// The module's exported function: the table when `build` is the build the module was made in
// (VEZ_REPORT_BUILD; a program and its module share their types only within one build), else
// null.
#define VEZ_REPORT_ENTRIES_NAME "vez_report_entries"
extern "C" {
using ReportEntriesFunction = const ReportEntries *(const char *build);
}
