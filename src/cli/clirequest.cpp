#include "cli/clirequest.h"

#include "cli/cliwords.h"
#include "engine/csvlayout.h"
#include "engine/errorreporttext.h"
#include "engine/messages.h"
#include "engine/vezerror.h"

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

vez::ComputeRequest csvRequest(const CliArgs &a, const std::string &file, const vez::DataGrid &grid,
                               const vez::NumberLocale &locale, std::vector<vez::Message> &notes)
{
    vez::ComputeRequest rq;
    rq.grid = &grid;
    rq.dataColumnCount = vez::CsvLayout::dataColumnCount(grid);
    rq.dataRowCount = grid.rowsInUse();
    rq.exclusionCount = a.exclude >= 0 ? a.exclude : vez::CsvLayout::detectExclusion(grid);
    rq.columnItems = vez::CsvLayout::columnItems(grid, rq.dataColumnCount, rq.exclusionCount);
    if (a.column != vez::kAllColumns
        && std::find(rq.columnItems.begin(), rq.columnItems.end(), a.column) == rq.columnItems.end())
        throw std::invalid_argument("no column \"" + a.column + "\" in " + file);
    rq.columnChoice = a.column;
    rq.dataSetIndex = vez::dataSetIndex(a.dataSet);
    rq.allDataSets = a.allDataSets;
    rq.average = a.rowAverage;
    rq.lowHigh = a.rowLowHigh;
    rq.sweep = a.sweep;
    rq.unequalTime = a.unequalTime;
    rq.dataInF = a.fahrenheit;
    rq.energyText = a.energy;
    rq.kcal = a.kcal;
    rq.locale = locale;
    rq.buildDisplay = false;

    if (rq.allDataSets && rq.dataRowCount < 10) {
        notes.push_back(vez::messages::notEnoughRowsForAllDataSets(true));
        rq.allDataSets = false;
    }
    if (rq.unequalTime && !vez::unequalTimeCheck(grid)) {
        if (!looksLikeTimestamp(grid.cell(1, 1)) && !looksLikeTimestamp(grid.cell(2, 1)))
            throw RequestStop{unequalTimeRefused()};
        notes.push_back(vez::messages::unequalTimeCheckFailed());
        rq.unequalTime = false;
    }
    return rq;
}

vez::Message errorStopMessage(const vez::VezError &e, const char *formTag, const char *moduleTag,
                              const std::string &sourceFilePath)
{
    vez::ErrorReportFacts f;
    f.number = e.number();
    f.description = vez::errorDescription(e.number());
    f.sourceFilePath = sourceFilePath;
    f.formTraceTag = formTag;
    f.moduleTraceTag = moduleTag;
    f.date = QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy")).toStdString();
    vez::Message m = vez::errorReportMessage(f);
    m.lines.pop_back();  // the report's final line end
    return m;
}

std::optional<vez::Message> energyEntryStop(const std::string &energy, const char *formTag,
                                            const std::string &sourceFilePath)
{
    if (vez::trimBlanks(energy).empty())
        return vez::messages::mustEnterActivationEnergy();
    try {
        if (vez::leadingNumber(energy) <= 0)
            return vez::messages::activationEnergyNotPositive();
    } catch (const vez::VezError &e) {
        return errorStopMessage(e, formTag, "p03", sourceFilePath);
    }
    return std::nullopt;
}
