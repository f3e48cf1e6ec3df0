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

struct Options {
    SourceType sourceType = SourceType::Csv;
    bool dataInF = false;        // "Data in °F"
    bool excludeLabels = false;  // the box that leaves the label columns out
    bool rowAverage = false;
    bool rowLowHigh = false;
    bool allDataSets = false;
    bool unequalTime = false;
    bool sweep = false;          // the quarter-to-double energy sweep
    bool pointsOnly = false;
    bool kcal = false;           // the energy's unit
    std::string energyText = vez::kDefaultEnergyText;
    Choice column;               // "All columns" or one column
    Choice dataSet;              // "All rows", "Every 2nd row" ...
    // A file with timestamps: the rule of the time weights, times going backwards skipped
    // instead of refused, and the period [from, to) as typed (blank: that end open).
    vez::TimeRule timeRule = vez::TimeRule::Steps;
    bool skipBadTimes = false;
    std::string periodFrom, periodTo;
    // The settings the window has no control for, as a computation opened again from the log
    // brings them (vezcalc's --tz, --max-gap, --limits, --class, --rolling): its recomputation,
    // log line and report keep them.
    std::string zone;  // empty: this computer's
    std::optional<double> maxGapSeconds;
    std::optional<vez::Limits> limits;
    vez::StorageClassChoice storageClass = vez::StorageClassChoice::None;
    std::string ownClass;  // its definition, for a class of the user's own
    double rollingSeconds = vez::Computation().rollingSeconds;

    bool csv() const { return sourceType == SourceType::Csv; }
    // Leading columns that take no part: none while the box is clear, else the file's labels.
    int exclusionCount(const LabelColumns &labels) const { return labels.excluded(excludeLabels); }
    // The computation these options ask for: the value the log, the report and History's
    // "Open again" hold. The label box leaves out the columns the load detects.
    vez::Computation computation() const;
    // The settings without a control taken from `c` (History's "Open again").
    void keepUncontrolled(const vez::Computation &c);
    // The choices of a compute request: the computation's, with the label columns the loaded
    // file shows left out when the box asks it.
    vez::ComputeChoices computeChoices(const LabelColumns &labels) const;
};

} // namespace session
