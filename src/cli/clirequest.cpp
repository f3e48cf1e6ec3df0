/*
 * Turns the command line into the engine's computation and road options, and turns the road's
 * outcome or error into the messages vezcalc stops with. computationOf copies the parsed settings
 * and sets only the source type. outcomeStop maps each kind of RoadStop onto an OutcomeStop, and
 * errors pass through errorStopMessage into the command line's words.
 */
#include "cli/clirequest.h"

#include "cli/cliwords.h"
#include "engine/computerequest.h"
#include "engine/errorreporttext.h"
#include "engine/messages.h"
#include "engine/rowtimes.h"
#include "engine/vezerror.h"
#include "source/csvload.h"
#include "source/systemlocale.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <string_view>
#include <stdexcept>

vez::Computation computationOf(const CliArgs &a, bool csv)
{
    // A copy, so a.settings stays unchanged and the same options can give both a CSV and a
    // reading-list computation in one run.
    vez::Computation c = a.settings;
    c.type = csv ? vez::SourceType::Csv : vez::SourceType::ReadingList;
    return c;
}

std::string fileNote(const std::string &file, const std::string &text) { return file + ": " + text; }

vez::RoadOptions roadOptions(const vez::NumberLocale &locale)
{
    vez::RoadOptions o;
    o.locale = locale;
    o.noTimeColumnStop = unequalTimeRefused();
    return o;
}

std::optional<OutcomeStop> outcomeStop(const vez::RoadOutcome &out)
{
    // An outcome without a stop holds results, so there is nothing to report.
    if (!out.stop)
        return std::nullopt;
    const vez::RoadStop &s = *out.stop;
    switch (s.kind) {
    case vez::RoadStop::Kind::Refusal: return OutcomeStop{OutcomeStop::Kind::Refusal, s.where, {}};
    case vez::RoadStop::Kind::Error:
        return OutcomeStop{OutcomeStop::Kind::Error, {},
                           errorStopMessage(vez::VezError(s.errorNumber, s.errorDetail), "vez70", "p03", out.name)};
    case vez::RoadStop::Kind::Stopped:
        // Stops from a reading list's formula are reworded with the plausibility and decimal they
        // carry; other stops keep their own message.
        return OutcomeStop{OutcomeStop::Kind::Stopped, {},
                           s.ofListFormula ? listStopInCliWords(*s.message, s.plausibility, s.listDecimal) : *s.message};
    // NoData breaks out of the switch to the no-data message below, and so does any kind not named
    // in the cases.
    case vez::RoadStop::Kind::NoData: break;
    }
    return OutcomeStop{OutcomeStop::Kind::NoData, {}, vez::messages::noData()};
}

vez::Message errorStopMessage(const vez::VezError &e, const char *, const char *, const std::string &sourceFilePath)
{
    return errorInCliWords(e, sourceFilePath);
}

std::optional<vez::Message> energyEntryStop(const std::string &energy, const char *formTag,
                                            const std::string &sourceFilePath)
{
    // An energy that the entry check cannot take raises a VezError, which is turned into the error
    // report instead of escaping.
    try {
        return vez::energyEntryStop(energy);
    } catch (const vez::VezError &e) {
        return errorStopMessage(e, formTag, "p03", sourceFilePath);
    }
}
