#pragma once
// The compute request for a loaded CSV file under the command line's options, built as the
// window builds it when that file is picked with the same options.
#include "cli/cliargs.h"
#include "engine/computation.h"
#include "road/road.h"
#include "engine/computerun.h"
#include "engine/message.h"
#include "engine/vezerror.h"

#include <optional>
#include <string>
#include <vector>

// A request that cannot be made: the run of the file stops with the message.
using RequestStop = vez::RequestStop;

// The computation the options ask for, of a file read as CSV (`csv`) or as a reading list.
vez::Computation computationOf(const CliArgs &a, bool csv = true);

// What vezcalc asks of the one road beyond the results table: numbers read as `locale`
// says, and --unequal-time on a file whose first two columns hold no time or date stops the
// run (the window would clear the box and compute equal intervals, which is not what a script
// asked for).
vez::RoadOptions roadOptions(const vez::NumberLocale &locale);

// How a run ended that gives no result, in vezcalc's words: content refused (`where`), an
// unforeseen error (its report), a stop of the formula or of a reading list (its box), or no
// probe column computed (the no-data box).
struct OutcomeStop {
    enum class Kind { Refusal, Error, Stopped, NoData } kind;
    std::string where;
    vez::Message message;
};
std::optional<OutcomeStop> outcomeStop(const vez::RoadOutcome &out);

// What --verbose and a refusal print: "FILE: TEXT".
std::string fileNote(const std::string &file, const std::string &text);

// The error report of an unforeseen failure, as the window shows it, without its final line end.
vez::Message errorStopMessage(const vez::VezError &e, const char *formTag, const char *moduleTag,
                              const std::string &sourceFilePath);

// The entry checks of a file selection on the typed energy: the message the run stops with, or
// none. An energy past the range of a double ends through the error report, as in the window.
std::optional<vez::Message> energyEntryStop(const std::string &energy, const char *formTag,
                                            const std::string &sourceFilePath);
