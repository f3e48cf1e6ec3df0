/*
 * Turns a loaded grid and a computation's choices into a compute request, and gives the result
 * header and the typed-energy check. With a CSV format, CsvLayout fills the grid fields from what
 * the format found; without one, they come from the grid itself. After the choices are copied in,
 * options the data cannot support are cleared, and each clearing is recorded as a note for the
 * caller to show.
 */
#include "engine/computerequest.h"

#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/rowtimes.h"
#include "engine/series.h"

namespace vez {

BuiltRequest buildComputeRequest(const DataGrid &grid, const ComputeChoices &c, const NumberLocale &locale,
                                 const CsvFormat *format)
{
    BuiltRequest built;
    ComputeRequest &rq = built.request;
    if (format) {
        // An unset exclusion count is passed as -1.
        CsvLayout::describeFile(rq, grid, *format, c.exclusionCount.value_or(-1), c.dataInF);
    } else {
        rq.grid = &grid;
        rq.dataColumnCount = CsvLayout::dataColumnCount(grid);
        rq.dataRowCount = grid.rowsInUse();
        // When unset, the label-column count is detected from the grid.
        rq.exclusionCount = c.exclusionCount ? *c.exclusionCount : CsvLayout::detectExclusion(grid);
        rq.columnItems = CsvLayout::columnItems(grid, rq.dataColumnCount, rq.exclusionCount);
        rq.dataInF = c.dataInF;
    }
    rq.columnChoice = c.columnChoice;
    rq.dataSetIndex = dataSetIndex(c.dataSet);
    rq.allDataSets = c.allDataSets;
    rq.average = c.average;
    rq.lowHigh = c.lowHigh;
    rq.sweep = c.sweep;
    rq.unequalTime = c.unequalTime;
    rq.fileRows = c.fileRows;
    rq.energyText = c.energyText;
    rq.kcal = c.kcal;
    rq.locale = locale;

    // All data sets needs at least 10 rows. With 9 rows the option is cleared with a note and the
    // run keeps the single chosen data set.
    if (rq.allDataSets && rq.dataRowCount < 10) {
        built.notes.push_back({RequestNote::Cleared::AllDataSets, messages::notEnoughRowsForAllDataSets(true)});
        rq.allDataSets = false;
    }
    // Timestamps found by the format replace the first-column times, so unequalTime is cleared
    // here and the check below is skipped.
    if (rq.unequalTime && format && format->hasTimes()) {
        // The file's own timestamps weigh the readings; the columns stay the probes.
        RowTimes times = rowTimes(grid, *format, rq.dataRowCount, LocalZone(c.zone));
        if (!times.ok())
            throw ReadRefusal("row " + std::to_string(times.badRow) + ": cannot read the time \"" + times.badText
                              + "\"");
        // Rows without a time stop the build only under the Refuse rule.
        if (!times.missingRows.empty() && c.badTimes == BadTimeRule::Refuse)
            throw ReadRefusal(times.missingText);
        rq.rowTimes = std::move(times.times);
        rq.timeRule = c.timeRule;
        rq.maxGap = c.maxGap;
        rq.periodEnd = c.periodEnd;
        rq.badTimes = c.badTimes;
        rq.unequalTime = false;
    }
    // If the first-column time check fails, the option is cleared with a note instead of refusing
    // the run.
    if (rq.unequalTime && !unequalTimeCheck(grid)) {
        built.notes.push_back({RequestNote::Cleared::UnequalTime, messages::unequalTimeCheckFailed()});
        rq.unequalTime = false;
    }
    return built;
}

std::vector<std::string> resultHeader(const ComputeRequest &request)
{
    if (request.unequalTime)
        return {"Activation Energy", "VEZ (C)"};
    std::vector<std::string> header{"Data set"};
    const auto [first, last] = dataSetRange(request);
    // With all data sets the range is 0..9, giving 11 fields in all.
    for (int k = first; k <= last; ++k)
        header.emplace_back(kDataSetNames[size_t(k)]);
    return header;
}

std::optional<Message> energyEntryStop(std::string_view energyText)
{
    if (trimBlanks(energyText).empty())
        return messages::mustEnterActivationEnergy();
    // Only the leading number counts: any value of zero or below is refused.
    if (leadingNumber(energyText) <= 0)
        return messages::activationEnergyNotPositive();
    return std::nullopt;
}

} // namespace vez
