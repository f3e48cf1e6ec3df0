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

// A cell that reads as a time, a date or both: "10:30", "12/05/2007", "2007-05-12T10:30:00Z".
bool looksLikeTimestamp(std::string_view cell)
{
    int groups = 0;  // runs of digits
    bool digits = false, colon = false;
    for (const char c : vez::trimBlanks(cell)) {
        if (c >= '0' && c <= '9') {
            groups += digits ? 0 : 1;
            digits = true;
            continue;
        }
        digits = false;
        colon = colon || c == ':';
        if (std::string_view(":/-. TZ+APMapm").find(c) == std::string_view::npos)
            return false;
    }
    return colon ? groups >= 2 : groups >= 3;
}

} // namespace

vez::TimePeriod periodOption(const CliArgs &a, const vez::LocalZone &zone)
{
    return vez::typedPeriod(a.from, a.to, zone, "--from", "--to");
}

vez::PeriodCut keepPeriod(const CliArgs &a, const std::string &file, vez::DataGrid &grid, vez::CsvFormat &format)
{
    if (a.from.empty() && a.to.empty())
        return {};
    const vez::LocalZone zone(a.tz);
    vez::PeriodCut cut = vez::cutToPeriod(grid, format, periodOption(a, zone), zone, grid, format);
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

vez::ComputeRequest csvRequest(const CliArgs &a, const std::string &file, const vez::DataGrid &grid,
                               const vez::CsvFormat &format, const vez::NumberLocale &locale,
                               std::vector<vez::Message> &notes)
{
    vez::ComputeChoices c;
    c.columnChoice = a.column;
    if (a.exclude >= 0)
        c.exclusionCount = a.exclude;
    c.dataSet = a.dataSet;
    c.allDataSets = a.allDataSets;
    c.average = a.rowAverage;
    c.lowHigh = a.rowLowHigh;
    c.sweep = a.sweep;
    c.unequalTime = a.unequalTime;
    c.zone = a.tz;
    c.timeRule = a.trapezoid ? vez::TimeRule::Trapezoid : vez::TimeRule::Steps;
    c.badTimes = a.skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
    if (!a.to.empty())
        c.periodEnd = periodOption(a, vez::LocalZone(a.tz)).to;
    c.dataInF = a.fahrenheit;
    c.energyText = a.energy;
    c.kcal = a.kcal;
    vez::BuiltRequest built = vez::buildComputeRequest(grid, c, locale, &format);
    vez::ComputeRequest &rq = built.request;
    if (a.column != vez::kAllColumns
        && std::find(rq.columnItems.begin(), rq.columnItems.end(), a.column) == rq.columnItems.end())
        throw std::invalid_argument("no column \"" + a.column + "\" in " + file);
    rq.buildDisplay = false;
    for (vez::RequestNote &n : built.notes) {
        // Without the time column the box would speak of, vezcalc stops instead of going on.
        if (n.cleared == vez::RequestNote::Cleared::UnequalTime && format.timeLabels == 0
            && !looksLikeTimestamp(grid.cell(1, 1)) && !looksLikeTimestamp(grid.cell(2, 1)))
            throw RequestStop{unequalTimeRefused()};
        notes.push_back(std::move(n.message));
    }
    return std::move(rq);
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
