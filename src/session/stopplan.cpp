/*
 * Maps each kind of stop to a fixed order of window steps, held in constexpr arrays, and
 * translates the engine's compute and recalculation stop kinds into those stops. stopSteps returns
 * a span over the matching static array, so callers walk the steps in order without copying.
 * stopName gives a readable label for tests. computeStop and recalcStop return nothing where no
 * plan applies, which leaves a recalculation error to the error trap.
 */
#include "session/stopplan.h"

#include <array>

namespace session {

namespace {

using S = StopStep;

// Every plan ends with the status line emptied and hidden: no "Processing ." of a run that
// stopped stays over the results once its message is dismissed.
constexpr std::array kNoData{S::CloseFiles, S::HideStatus, S::NormalPointer, S::Beep, S::ShowMessage,
                             S::ClearStatus};
// The pointer returns and the beep sounds before the graph and the files close, so the message
// shows with the graphs already gone. The status is emptied before it is hidden.
constexpr std::array kLogGuard{S::NormalPointer, S::Beep, S::ClosePlot, S::CloseFiles, S::ShowMessage,
                               S::ClearStatus, S::HideStatus};
// No beep here, and the pointer returns only just before the message.
constexpr std::array kPlausibility{S::ClosePlot, S::CloseFiles, S::ClearStatus, S::HideStatus,
                                   S::NormalPointer, S::ShowMessage};
// No message box of its own: the error report takes its place, after the result file is closed.
constexpr std::array kComputeError{S::CloseFiles, S::ReportError, S::ClearStatus, S::HideStatus};
constexpr std::array kReadRefused{S::CloseFiles, S::ReportRefusal, S::ClearStatus, S::HideStatus};
// Neither the pointer nor the files are touched; only the graph closes before the message.
constexpr std::array kEnergyEntry{S::ClosePlot, S::ShowMessage, S::ClearStatus, S::HideStatus};
constexpr std::array kSlashAtEnds{S::NormalPointer, S::ClosePlot, S::ShowMessage, S::ClearStatus,
                                  S::HideStatus};
// The list is cleared after the message, and its tip asks for a file again.
constexpr std::array kClassicalList{S::NormalPointer, S::ClosePlot, S::HideResultsGrid, S::ShowMessage,
                                    S::ClearReadingList, S::HideListCommands, S::EmptyListTip,
                                    S::ClearStatus, S::HideStatus};
// Unlike the classical log guard's plan, this one also clears the reading list and hides its
// count.
constexpr std::array kClassicalPlausibility{S::HideResultsGrid, S::ClearReadingList, S::HideCount,
                                            S::ClosePlot, S::NormalPointer, S::ShowMessage, S::ClearStatus,
                                            S::HideStatus};
constexpr std::array kClassicalLogGuard{S::HideResultsGrid, S::NormalPointer, S::Beep, S::ClosePlot,
                                        S::ShowMessage, S::ClearStatus, S::HideStatus};
constexpr std::array kClassicalSweep{S::CloseFiles, S::HideResultsGrid, S::NormalPointer, S::Beep,
                                     S::ClosePlot, S::ShowMessage, S::ClearStatus, S::HideStatus};
constexpr std::array kGraphDecimalComma{S::ClosePlot, S::CloseFiles, S::NormalPointer, S::ShowMessage,
                                        S::ClearStatus, S::HideStatus};
// No table of an older run stays on display as if it belonged to the file that failed.
constexpr std::array kFolderMissing{S::NormalPointer, S::Beep, S::ShowMessage, S::ClearStatus, S::HideStatus};
// No beep and no message: the error trap that follows reports the error.
constexpr std::array kClassicalErrorExit{S::CloseFiles, S::ClosePlot, S::HideGraphSelected,
                                         S::HideResultsGrid, S::ClearStatus, S::HideStatus};

} // namespace

std::span<const StopStep> stopSteps(Stop stop)
{
    switch (stop) {
    case Stop::NoData: return kNoData;
    case Stop::LogGuard: return kLogGuard;
    case Stop::PlausibilityGuard: return kPlausibility;
    case Stop::ComputeError: return kComputeError;
    case Stop::ReadRefused: return kReadRefused;
    case Stop::EnergyEntry: return kEnergyEntry;
    case Stop::SlashAtEnds: return kSlashAtEnds;
    case Stop::ClassicalList: return kClassicalList;
    case Stop::ClassicalPlausibility: return kClassicalPlausibility;
    case Stop::ClassicalLogGuard: return kClassicalLogGuard;
    case Stop::ClassicalSweep: return kClassicalSweep;
    case Stop::GraphDecimalComma: return kGraphDecimalComma;
    case Stop::ClassicalErrorExit: return kClassicalErrorExit;
    case Stop::FolderMissing: return kFolderMissing;
    }
    // Reached only for a value outside the enum; the empty span means no steps are walked.
    return {};
}

const char *stopName(Stop stop)
{
    switch (stop) {
    case Stop::NoData: return "NoData";
    case Stop::LogGuard: return "LogGuard";
    case Stop::PlausibilityGuard: return "PlausibilityGuard";
    case Stop::ComputeError: return "ComputeError";
    case Stop::ReadRefused: return "ReadRefused";
    case Stop::EnergyEntry: return "EnergyEntry";
    case Stop::SlashAtEnds: return "SlashAtEnds";
    case Stop::ClassicalList: return "ClassicalList";
    case Stop::ClassicalPlausibility: return "ClassicalPlausibility";
    case Stop::ClassicalLogGuard: return "ClassicalLogGuard";
    case Stop::ClassicalSweep: return "ClassicalSweep";
    case Stop::GraphDecimalComma: return "GraphDecimalComma";
    case Stop::ClassicalErrorExit: return "ClassicalErrorExit";
    case Stop::FolderMissing: return "FolderMissing";
    }
    // The fallback for a value outside the named stops.
    return "?";
}

std::optional<Stop> computeStop(vez::StopKind kind)
{
    switch (kind) {
    case vez::StopKind::NoData: return Stop::NoData;
    case vez::StopKind::LogGuard: return Stop::LogGuard;
    case vez::StopKind::PlausibilityGuard: return Stop::PlausibilityGuard;
    case vez::StopKind::Error: return Stop::ComputeError;
    // A run that did not stop has no plan.
    case vez::StopKind::None: break;
    }
    return std::nullopt;
}

std::optional<Stop> recalcStop(vez::RecalcStop stop)
{
    switch (stop) {
    // Both energy complaints share one plan; the message comes with the part, so each still shows
    // its own.
    case vez::RecalcStop::MustEnterEnergy:
    case vez::RecalcStop::NotPositive: return Stop::EnergyEntry;
    case vez::RecalcStop::SlashAtEnds: return Stop::SlashAtEnds;
    case vez::RecalcStop::LogGuard: return Stop::LogGuard;
    case vez::RecalcStop::PlausibilityGuard: return Stop::PlausibilityGuard;
    // An error is raised by recalcStopped instead, so it gets no plan here.
    case vez::RecalcStop::Error:
    case vez::RecalcStop::None: break;
    }
    return std::nullopt;
}

} // namespace session
