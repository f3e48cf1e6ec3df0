#pragma once
// The main window's options as values: what each box, button and list of choices holds. The
// window sets them as its controls change (by the user or from code) and every decision reads
// them here, never the controls. computation() is the one value of them that a computation
// is logged, reported and opened again by.
#include "engine/computation.h"
#include "engine/computerequest.h"
#include "engine/rowtimes.h"
#include "session/labelcolumns.h"

#include <optional>
#include <string>

namespace session {

// The ends of the period as the window's messages name its fields.
inline constexpr const char *kFromName = "\"From\"";
inline constexpr const char *kToName = "\"To\"";
// A period the window cannot use is said in its own box, its ends named as its fields.
inline const vez::PeriodWords kPeriodWords{vez::PeriodWords::Place::Window, kFromName, kToName};

// The time choices of a file with timestamps as the time line's fields give them: what a change
// of the line asks the session to take.
struct TimeChoices {
    vez::TimeRule timeRule = vez::TimeRule::Steps;
    vez::BadTimeRule badTimes = vez::BadTimeRule::Refuse;
    std::string from, to;                 // the period's texts, trimmed
    std::optional<double> maxGapSeconds;  // the outage threshold; unset: twice the interval
};
// The time choices of a computation (History's "Open again"), its period's texts trimmed as the
// fields trim them.
TimeChoices timeChoicesOf(const vez::Computation &c);

// The source type as the window's two buttons choose it (the button's index).
enum class SourceType { Classical = 0, Csv = 1 };

// The options hold a computation: every setting a control holds is the computation's own (the
// source type, degrees F, the energy and its unit, the column and data set chosen, the row
// boxes, the data sets, the time weights, the sweep, the time rule, the skip box, the period),
// and so are those the window has no control for, as a computation opened again from the log
// brings them (vezcalc's --tz, --max-gap, --limits, --class, --rolling): its recomputation, log
// line and report keep them. The window writes a control's form into its setting as the control
// changes, and back only when a setting is set from elsewhere. The label box alone holds its
// setting in another form (the columns the load detects): computation() writes it in.
struct Options : vez::Computation {
private:
    using vez::Computation::exclude;

public:
    // No column and no data set chosen until their lists are filled.
    Options()
    {
        column.clear();
        dataSet.clear();
    }

    bool excludeLabels = false;  // the box that leaves the label columns out
    bool pointsOnly = false;
    int columnIndex = -1;        // the column list's entry: 0 "All columns", -1 none picked

    // Leading columns that take no part: none while the box is clear, else the file's labels.
    int exclusionCount(const LabelColumns &labels) const { return labels.excluded(excludeLabels); }
    // The computation these options ask for: the value the log, the report and History's
    // "Open again" hold. The label box leaves out the columns the load detects.
    vez::Computation computation() const;
    // The settings without a control taken from `c` (History's "Open again").
    void keepUncontrolled(const vez::Computation &c);
    TimeChoices timeChoices() const { return {timeRule, badTimes, from, to, maxGapSeconds}; }
    void takeTimeChoices(const TimeChoices &t);
};

} // namespace session
