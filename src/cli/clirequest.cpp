#include "cli/clirequest.h"

#include "engine/csvlayout.h"
#include "engine/errorreporttext.h"
#include "engine/messages.h"
#include "engine/vezerror.h"
#include "source/csvload.h"
#include "source/systemlocale.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <stdexcept>

bool loadCsvForCli(const CliArgs &a, const std::string &path, vez::DataGrid &grid, vez::CsvFormat &format)
{
    return vez::loadCsvSource(grid, path, a.format, SystemLocale::numbers(), SystemLocale::dateOrder(), format);
}

std::string fileNote(const std::string &file, const std::string &text) { return file + ": " + text; }

vez::ComputeRequest csvRequest(const CliArgs &a, const std::string &file, const vez::DataGrid &grid,
                               const vez::CsvFormat &format, const vez::NumberLocale &locale,
                               std::vector<vez::Message> &notes)
{
    vez::ComputeRequest rq;
    vez::CsvLayout::describeFile(rq, grid, format, a.exclude, a.fahrenheit);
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
    rq.energyText = a.energy;
    rq.kcal = a.kcal;
    rq.locale = locale;
    rq.buildDisplay = false;

    if (rq.allDataSets && rq.dataRowCount < 10) {
        notes.push_back(vez::messages::notEnoughRowsForAllDataSets(true));
        rq.allDataSets = false;
    }
    if (rq.unequalTime && !vez::unequalTimeCheck(grid)) {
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
    if (const auto *refused = dynamic_cast<const vez::ReadRefusal *>(&e))
        f.refusal = refused->where();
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
