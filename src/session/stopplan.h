#pragma once
// What the window does when a command stops, as a table of ordered steps: one row per kind of
// stop, so the order (pointer, beep, graphs, files, status, message) is written once and the
// window walks it. The order is the program's own, quirks included: it decides whether the
// message shows over a closed graph, with the hourglass gone, after the beep.
#include "engine/computerun.h"
#include "engine/recalculate.h"

#include <optional>
#include <span>

namespace session {

enum class StopStep {
    NormalPointer,     // the hourglass goes
    Beep,
    ClosePlot,         // the plot window and the selected-range window close
    CloseFiles,        // the result file is closed
    ClearStatus,       // the status line is emptied ...
    HideStatus,        // ... and hidden
    HideResultsGrid,
    ClearReadingList,
    HideListCommands,  // Recalculate and Find
    HideCount,         // the count, its label and Find
    EmptyListTip,      // the reading list's tip asks for a file again
    HideGraphSelected, // the command that graphs the list's selection
    ShowMessage,       // the stop's own message box
    ReportError,       // the error report of the stop's error number
    ReportRefusal,     // the error report of content that cannot be read for sure, naming its place
};

enum class Stop {
    NoData,                 // the compute command found no reading
    LogGuard,               // the mean term is not positive (compute and recalculate)
    PlausibilityGuard,      // a VEZ over 100 degrees (compute and recalculate)
    ComputeError,           // an error inside the compute run
    ReadRefused,            // the compute run met a cell it cannot read for sure
    EnergyEntry,            // recalculate: no energy, or none above zero
    SlashAtEnds,            // recalculate: a pair with its slash at an end
    ClassicalList,          // a reading file that cannot be listed
    ClassicalPlausibility,  // a reading file's VEZ over 100 degrees: its list goes too
    ClassicalLogGuard,      // a reading file's mean term not positive: its list stays
    ClassicalSweep,         // a reading file's energy sweep stopped: no older table stays shown
    GraphDecimalComma,      // a graph whose smallest reading is over 100 degrees
    ClassicalErrorExit,     // a reading file's error: tidied up before the error trap reports it
    FolderMissing,          // Change folder found the data folder gone
};

std::span<const StopStep> stopSteps(Stop stop);
// The stop's name, for tests a person can read.
const char *stopName(Stop stop);

// The stop of a compute run and of a recalculation; nothing for a run that did not stop (and
// for a recalculation's error, which goes through the error trap).
std::optional<Stop> computeStop(vez::StopKind kind);
std::optional<Stop> recalcStop(vez::RecalcStop stop);

} // namespace session
