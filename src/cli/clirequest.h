#pragma once
// The compute request for a loaded CSV file under the command line's options, built as the
// window builds it when that file is picked with the same options.
#include "cli/cliargs.h"
#include "engine/computation.h"
#include "engine/computerun.h"
#include "engine/csvformat.h"
#include "engine/message.h"
#include "engine/localzone.h"
#include "engine/rowtimes.h"
#include "engine/timeseries.h"
#include "engine/vezerror.h"

#include <optional>
#include <string>
#include <vector>

// A request that cannot be made: the run of the file stops with the message.
struct RequestStop {
    vez::Message message;
};

// The computation the options ask for, of a file read as CSV (`csv`) or as a reading list.
vez::Computation computationOf(const CliArgs &a, bool csv = true);

// Throws std::invalid_argument when the file (`file`, loaded into `grid`) has no column of the
// chosen name, RequestStop for --unequal-time on a file the unequal-time check refuses whose
// first two columns hold no time or date (the window would clear the box and compute equal
// intervals, which is not what a script asked for). The boxes after which the window goes on with the option cleared are added to
// `notes`.
vez::ComputeRequest csvRequest(const vez::Computation &c, const std::string &file, const vez::DataGrid &grid,
                               const vez::CsvFormat &format, const vez::NumberLocale &locale,
                               std::vector<vez::Message> &notes);

// With --from or --to: the loaded file cut to the rows whose time lies in the period; the cut
// names the period as the result file's trailer does and the file's row of each row kept
// (without them: no text and no rows, the file untouched). A file without a timestamp column,
// or none of whose rows lies in the period, raises RequestStop.
vez::PeriodCut keepPeriod(const vez::Computation &c, const std::string &file, vez::DataGrid &grid, vez::CsvFormat &format);

// What every way of vezcalc computes of a loaded delimited file: the rows of the period cut
// (the trailer's text of it kept), the request under the computation with the file's row of
// each row kept, and the boxes after which the window goes on. Raises as keepPeriod and
// csvRequest do.
struct PreparedCsv {
    vez::ComputeRequest request;
    std::vector<vez::Message> notes;
    std::string period;
};
PreparedCsv prepareCsv(const vez::Computation &c, const std::string &file, vez::DataGrid &grid,
                       vez::CsvFormat &format, const vez::NumberLocale &locale);

// How a run ended that gives no result: content refused (`where`), an unforeseen error (its
// report), a stop of the formula (its box), or no probe column computed (the no-data box).
struct OutcomeStop {
    enum class Kind { Refusal, Error, Stopped, NoData } kind;
    std::string where;
    vez::Message message;
};
std::optional<OutcomeStop> outcomeStop(const vez::ComputeOutcome &out, const std::string &file);

// What --verbose and a refusal print: "FILE: TEXT".
std::string fileNote(const std::string &file, const std::string &text);

// The error report of an unforeseen failure, as the window shows it, without its final line end.
vez::Message errorStopMessage(const vez::VezError &e, const char *formTag, const char *moduleTag,
                              const std::string &sourceFilePath);

// The entry checks of a file selection on the typed energy: the message the run stops with, or
// none. An energy past the range of a double ends through the error report, as in the window.
std::optional<vez::Message> energyEntryStop(const std::string &energy, const char *formTag,
                                            const std::string &sourceFilePath);
