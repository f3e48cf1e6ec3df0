// The report module's one exported function.
#include "cli/reportentries.h"

#include "cli/clireport.h"
#include "cli/recordreportrun.h"
#include "cli/reportcontent.h"

#include <QtGlobal>
#include <cstring>

namespace {
// The entries are positional, so their order must follow the fields of ReportEntries.
const ReportEntries entries{runValidationReport, writeRecordReport, writeSummaryReport, keepForReport};
}

// A null `build`, or any build string other than VEZ_REPORT_BUILD, gets null instead of the table.
extern "C" Q_DECL_EXPORT const ReportEntries *vez_report_entries(const char *build)
{
    return build && std::strcmp(build, VEZ_REPORT_BUILD) == 0 ? &entries : nullptr;
}
