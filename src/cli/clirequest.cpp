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

namespace {

// A cell the program's own timestamp reading takes for a time, a date or both.
bool readsAsTimestamp(std::string_view cell)
{
    const vez::StampKind kind = vez::parseStamp(vez::trimBlanks(cell), vez::DateOrder::Unknown).kind;
    return kind == vez::StampKind::DateTime || kind == vez::StampKind::DateOnly || kind == vez::StampKind::TimeOnly;
}

} // namespace

vez::Computation computationOf(const CliArgs &a, bool csv)
{
    vez::Computation c;
    c.type = csv ? vez::SourceType::Csv : vez::SourceType::ReadingList;
    c.column = a.column;
    if (a.exclude >= 0)
        c.exclude = a.exclude;
    c.dataSet = a.dataSet;
    c.allDataSets = a.allDataSets;
    c.rowAverage = a.rowAverage;
    c.rowLowHigh = a.rowLowHigh;
    c.unequalTime = a.unequalTime;
    c.fahrenheit = a.fahrenheit;
    c.energy = a.energy;
    c.unit = a.kcal ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ;
    c.sweep = a.sweep;
    c.timeRule = a.trapezoid ? vez::TimeRule::Trapezoid : vez::TimeRule::Steps;
    c.from = a.from;
    c.to = a.to;
    c.zone = a.tz;
    c.badTimes = a.skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
    if (a.hasLimits)
        c.limits = vez::Limits{a.limitLow, a.limitHigh};
    if (a.maxGapSeconds > 0)
        c.maxGapSeconds = a.maxGapSeconds;
    vez::setStorageClass(c, a.storageClass);  // checked with the options
    c.rollingSeconds = a.rollingSeconds;
    return c;
}

vez::PeriodCut keepPeriod(const vez::Computation &c, const std::string &file, vez::DataGrid &grid, vez::CsvFormat &format)
{
    if (c.from.empty() && c.to.empty())
        return {};
    const vez::LocalZone zone(c.zone);
    vez::PeriodCut cut = vez::cutToPeriod(grid, format, vez::periodOf(c, zone, "--from", "--to"), zone, grid, format);
    if (cut.stop == vez::PeriodCut::Stop::None)
        return cut;
    vez::Message m;
    m.icon = vez::MessageIcon::Exclamation;
    m.lines = {file + ": "
               + (cut.stop == vez::PeriodCut::Stop::NoTimes
                      ? "no timestamp column: --from and --to need a date and time in the first column or the first two"
                      : cut.why())};
    throw RequestStop{m};
}

std::string fileNote(const std::string &file, const std::string &text) { return file + ": " + text; }

vez::ComputeRequest csvRequest(const vez::Computation &c, const std::string &file, const vez::DataGrid &grid,
                               const vez::CsvFormat &format, const vez::NumberLocale &locale,
                               std::vector<vez::Message> &notes)
{
    vez::ComputeChoices choices = vez::computeChoices(c);
    if (!c.to.empty())
        choices.periodEnd = vez::periodOf(c, vez::LocalZone(c.zone), "--from", "--to").to;
    vez::BuiltRequest built = vez::buildComputeRequest(grid, choices, locale, &format);
    vez::ComputeRequest &rq = built.request;
    if (c.column != vez::kAllColumns
        && std::find(rq.columnItems.begin(), rq.columnItems.end(), c.column) == rq.columnItems.end())
        throw std::invalid_argument("no column \"" + c.column + "\" in " + file);
    rq.buildDisplay = false;
    for (vez::RequestNote &n : built.notes) {
        // Without the time column the box would speak of, vezcalc stops instead of going on.
        if (n.cleared == vez::RequestNote::Cleared::UnequalTime && format.timeLabels == 0
            && !readsAsTimestamp(grid.cell(1, 1)) && !readsAsTimestamp(grid.cell(2, 1)))
            throw RequestStop{unequalTimeRefused()};
        notes.push_back(std::move(n.message));
    }
    return std::move(rq);
}

PreparedCsv prepareCsv(const vez::Computation &c, const std::string &file, vez::DataGrid &grid,
                       vez::CsvFormat &format, const vez::NumberLocale &locale)
{
    PreparedCsv p;
    vez::PeriodCut cut = keepPeriod(c, file, grid, format);
    p.period = std::move(cut.text);
    p.request = csvRequest(c, file, grid, format, locale, p.notes);
    p.request.fileRows = std::move(cut.rows);
    return p;
}

std::optional<OutcomeStop> outcomeStop(const vez::ComputeOutcome &out, const std::string &file)
{
    if (!out.refusal.empty())
        return OutcomeStop{OutcomeStop::Kind::Refusal, out.refusal, {}};
    if (out.stop == vez::StopKind::Error)
        return OutcomeStop{OutcomeStop::Kind::Error, {},
                           errorStopMessage(vez::VezError(out.errorNumber, out.errorDetail), "vez70", "p03", file)};
    if (out.stopped())
        return OutcomeStop{OutcomeStop::Kind::Stopped, {}, *out.message};
    if (std::none_of(out.results.begin(), out.results.end(), [](const auto &r) { return r.has_value(); }))
        return OutcomeStop{OutcomeStop::Kind::NoData, {}, vez::messages::noData()};
    return std::nullopt;
}

vez::Message errorStopMessage(const vez::VezError &e, const char *, const char *, const std::string &sourceFilePath)
{
    return errorInCliWords(e, sourceFilePath);
}

std::optional<vez::Message> energyEntryStop(const std::string &energy, const char *formTag,
                                            const std::string &sourceFilePath)
{
    try {
        return vez::energyEntryStop(energy);
    } catch (const vez::VezError &e) {
        return errorStopMessage(e, formTag, "p03", sourceFilePath);
    }
}
