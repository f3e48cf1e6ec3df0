#pragma once
// The compute command's logic, free of windows: from the loaded grid and the options, the
// results table (one result per column, data set and energy, or per energy in the
// time-weighted mode), what the single-result display shows, and the stop that ended the run
// early, if any. The window (or the command-line companion) shows the outcome.
#include "engine/datagrid.h"
#include "engine/formula.h"
#include "engine/message.h"
#include "engine/numbertext.h"
#include "engine/series.h"
#include "engine/timeweights.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vez {

struct ColumnReadings;
class ReadingMemo;

struct ComputeRequest {
    const DataGrid *grid = nullptr;
    int dataColumnCount = 0;
    int dataRowCount = 0;
    std::string columnChoice = kAllColumns;      // the text of the column choice
    std::vector<std::string> columnItems;         // the column list after "All columns"
    // Each data column's name from exclusionCount + 1 ("Column N" for a blank header); empty:
    // the column items name the columns in order (a file with no blank header).
    std::vector<std::string> columnNames;
    int exclusionCount = 0;
    int dataSetIndex = 0;
    bool allDataSets = false;
    bool average = false;
    bool lowHigh = false;
    bool sweep = false;
    // The first column's times weigh the readings (the mode of the unequal-time check of cell
    // (1, 1)). Not what the user asked (Computation::unequalTime): a file whose own timestamps
    // weigh the readings leaves it false and fills rowTimes instead.
    bool unequalTime = false;
    bool dataInF = false;
    std::string energyText = kDefaultEnergyText;
    bool kcal = false;
    NumberLocale locale;
    // The separators the file's cells are written with (its format); the locale's without one.
    std::optional<NumberLocale> cellNumbers;
    // Each grid column's unit where the headers give columns units of their own (see
    // SeriesContext); empty: every column in degrees F or C as dataInF says.
    std::vector<TempUnit> columnUnits;
    // A file's row times (UTC seconds, row r at index r - 1): with them, each reading weighs the
    // time it stands for within its series and data set, under `timeRule`, a weight ending at
    // `periodEnd`. Where every weight of a series comes out equal (steps), its plain mean holds.
    std::vector<double> rowTimes;
    TimeRule timeRule = TimeRule::Steps;
    double maxGap = 0;  // the outage threshold; 0: twice the nominal interval
    double periodEnd = std::numeric_limits<double>::infinity();
    // The file's row of each grid row when the grid holds a period of the file (SeriesContext).
    std::vector<int> fileRows;
    BadTimeRule badTimes = BadTimeRule::Refuse;  // a row whose time goes backwards
    int threads = 2;
    // The reading list and row averages of a single result, for a window to show.
    bool buildDisplay = true;
    // The row averages as numbers (averageValues) instead of texts, for a caller that only draws them.
    bool averageNumbers = false;
    // Keep the converted columns for the graphs (a window; the command-line companion draws none).
    bool keepColumns = false;
    // Called where the run lets pending window events through; dot = also add a status dot.
    std::function<void(bool dot)> progress;
    // Called with the values of each series the run sums (the columns of the range by their
    // position in it, the one row series, or the time-weighted readings in their order as
    // rows 1 ..), before they are summed, for a caller that wants more of them than their VEZ.
    // With several threads it is called from them.
    std::function<void(int series, const RowValues &values)> seriesValues;
    // The same for the columns as they were converted (each distinct value once and a code per
    // row); when set, it takes the columns' calls and seriesValues keeps the row series' only.
    // The column is summed before it is handed on and the run reads it no more: the callee may
    // let its codes go.
    std::function<void(int series, ColumnReadings &values)> seriesReadings;
    // Cell texts already read by the caller's earlier runs on this thread (may be null).
    ReadingMemo *readingMemo = nullptr;
    // Called once where the run has converted every column and will read no cell again (no
    // display to build, no failed cell to name), before the series are summed and handed on:
    // a caller that owns the grid may let its cells go before a long file's largest arrays are
    // made. Not called where the run may still read a cell.
    std::function<void()> cellsDone;
};

enum class StopKind { None, NoData, LogGuard, PlausibilityGuard, Error };

struct ComputeOutcome {
    bool unequalTimeMode = false;
    // Main mode, as the run resolved its options.
    bool average = false, lowHigh = false;
    ColumnRange range;
    bool forceAllColumns = false;        // a row option put the column choice back to "All columns"
    int16_t multiResultMode = 0;         // as the run leaves it
    bool multiAtStart = false;           // the value that decides what the single display shows
    bool multiResultModeSet = false;     // false in the time-weighted mode, which leaves it alone
    int16_t lowHighMode = 0;
    std::string dataSelectionText;
    int nAE = 1, nres = 1, dsFirst = 0, dsLast = 0;

    // The result file's header fields and the results table (row r at index r - 1).
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> table;
    int tableColumns = 2;  // columns 0 .. tableColumns - 1 of every line
    // Each result as computed, by table cell: results[(row - 1) * tableColumns + column] for
    // the cells that hold one.
    std::vector<std::optional<VezResult>> results;
    std::string activationEnergyText;

    // The single-result display as the run leaves it.
    std::string vezText, fahrenheitText;
    long countShown = -1;                  // -1: the count is hidden
    TextList entries;                      // the reading list
    // The row-average list the graphs lay over the readings: built for ranges of two columns or
    // more unless every data set was computed (the all-columns graph then draws none); empty
    // otherwise, so no graph draws an earlier run's averages.
    TextList averages;
    std::vector<double> averageValues;  // the same as the numbers they read as, with averageNumbers
    bool averagesSet = false;
    std::vector<PlotColumn> columns;       // the converted columns, with keepColumns
    bool graphProfile = false;             // a single result was shown: the profile graph runs
    // Time-weighted: the grid rows skipped because their time went backwards (BadTimeRule::Skip),
    // in order.
    std::vector<size_t> skippedTimeRows;
    // Of them, the rows whose local time does not exist (the clocks moved forward over it).
    std::vector<size_t> missingTimeRows;

    StopKind stop = StopKind::None;
    int errorNumber = 0;                   // for StopKind::Error
    std::string errorDetail;
    // For content refused (error 13): the row, column and cell text and why.
    std::string refusal;
    std::optional<Message> message;        // for the message stops

    bool stopped() const { return stop != StopKind::None; }
};

ComputeOutcome runCompute(const ComputeRequest &request);

// The data sets a request computes: every one (0 .. 9), or its one.
std::pair<int, int> dataSetRange(const ComputeRequest &request);
// The name of grid column `c` (from exclusionCount + 1) in results and records.
std::string columnName(const ComputeRequest &request, int c);

} // namespace vez
