#pragma once
// The main window's options as values: what each box, button and list of choices holds. The
// window sets them as its controls change (by the user or from code) and every decision reads
// them here, never the controls. computation() is the one value of them that a computation
// is logged, reported and opened again by.
#include "engine/computation.h"
#include "engine/computerequest.h"
#include "session/labelcolumns.h"

#include <string>

namespace session {

enum class SourceType { Classical = 0, Csv = 1 };

// A list of choices: the entry chosen (-1 for none) and the text it shows.
struct Choice {
    int index = -1;
    std::string text;
};

// The options hold a computation: the settings a control holds as the computation does are
// its own (the row boxes, the data sets, the time weights, the sweep, the time rule), and so
// are those the window has no control for, as a computation opened again from the log brings
// them (vezcalc's --tz, --max-gap, --limits, --class, --rolling): its recomputation, log line
// and report keep them. The controls that hold a setting in another form (the source type, the
// label box, degrees F, the energy and its unit, the column and data set chosen, the skip box,
// the period) keep their own values beside it; those settings of the computation are hidden
// here, and computation() writes them in: the computation of the options is computation(),
// never the options taken as one.
struct Options : vez::Computation {
private:
    using vez::Computation::type;
    using vez::Computation::exclude;
    using vez::Computation::fahrenheit;
    using vez::Computation::energy;
    using vez::Computation::unit;
    using vez::Computation::from;
    using vez::Computation::to;
    using vez::Computation::badTimes;
    using vez::Computation::hasPeriod;

public:
    SourceType sourceType = SourceType::Csv;
    bool dataInF = false;        // "Data in °F"
    bool excludeLabels = false;  // the box that leaves the label columns out
    bool pointsOnly = false;
    bool kcal = false;           // the energy's unit
    std::string energyText = vez::kDefaultEnergyText;
    Choice column;               // "All columns" or one column
    Choice dataSet;              // "All rows", "Every 2nd row" ...
    // Times going backwards skipped instead of refused, and the period [from, to) as typed
    // (blank: that end open).
    bool skipBadTimes = false;
    std::string periodFrom, periodTo;

    bool csv() const { return sourceType == SourceType::Csv; }
    // Leading columns that take no part: none while the box is clear, else the file's labels.
    int exclusionCount(const LabelColumns &labels) const { return labels.excluded(excludeLabels); }
    // The computation these options ask for: the value the log, the report and History's
    // "Open again" hold. The label box leaves out the columns the load detects.
    vez::Computation computation() const;
    // The settings without a control taken from `c` (History's "Open again").
    void keepUncontrolled(const vez::Computation &c);
};

} // namespace session
