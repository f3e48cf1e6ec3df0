#pragma once
// From a loaded CSV file and a computation's choices to a compute request: the label columns
// and the column list of the file, the checks that clear an option before the run, the entry
// check of the typed energy and the result file's header. The one road builds every request
// with it (road/road.h, buildRequest: every way of vezcalc and the window's session). The
// choices come from a Computation (engine/computation.h, computeChoices()), the one value of a
// computation's settings; a setting is added there, and mapped here once.
#include "engine/computerun.h"
#include "engine/csvformat.h"
#include "engine/message.h"
#include "engine/timeseries.h"

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

// A computation's choices as the request builder takes them (computeChoices() makes them from a
// Computation), with what the period's cut adds: the grid rows' file rows and the period's end.
struct ComputeChoices {
    std::string columnChoice = kAllColumns;
    std::optional<int> exclusionCount;  // unset: the label columns the file shows
    std::string dataSet;                // the data-set text ("All rows", "Every 2nd row" ...)
    bool allDataSets = false;
    bool average = false;
    bool lowHigh = false;
    bool sweep = false;
    // What the user asked: the readings weighted by their times. On a file with a timestamp
    // column its stamps weigh them, read in `zone` (empty: the machine's), under `timeRule`, a
    // weight ending at `periodEnd`, a time going backwards refused or skipped as `badTimes`
    // says (the request then holds rowTimes and leaves its unequalTime false); else the first
    // column's times, after the unequal-time check.
    bool unequalTime = false;
    std::string zone;
    TimeRule timeRule = TimeRule::Steps;
    double maxGap = 0;  // the outage threshold; 0: twice the nominal interval
    double periodEnd = std::numeric_limits<double>::infinity();
    BadTimeRule badTimes = BadTimeRule::Refuse;
    // The grid holds a period of the file: the file's row of each grid row (SeriesContext).
    std::vector<int> fileRows;
    bool dataInF = false;
    std::string energyText = kDefaultEnergyText;
    bool kcal = false;
};

// A check that let the run go on with an option cleared, and the box that says so.
struct RequestNote {
    enum class Cleared { AllDataSets, UnequalTime } cleared;
    Message message;
};

struct BuiltRequest {
    ComputeRequest request;
    std::vector<RequestNote> notes;  // in the order the boxes show
};

// The request for `grid` (which it points to: keep the grid alive) under `choices`, read as
// `format` found the file (its probe columns, time labels, separators and unit); without a
// format, a grid of the program's own rules read with `locale`. The column count past the
// 16-bit range raises error 6, as the load does; a row time that cannot be read for the
// time-weighted computation raises a ReadRefusal naming the row.
BuiltRequest buildComputeRequest(const DataGrid &grid, const ComputeChoices &choices, const NumberLocale &locale,
                                 const CsvFormat *format = nullptr);

// The result file's header fields: "Data set" and the data sets the run computes, or the
// energy table's two fields in the time-weighted mode.
std::vector<std::string> resultHeader(const ComputeRequest &request);

// The entry check of a file pick on the typed energy: the box that stops the pick, or none.
// A number past the range of a double raises error 6 (VezError), as reading it does.
std::optional<Message> energyEntryStop(std::string_view energyText);

} // namespace vez
