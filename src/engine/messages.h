#pragma once
// The engine's messages as data, word for word, so the window shows them through its dialogs
// and the command-line companion prints the same words.
#include "engine/message.h"

#include <string>

namespace vez::messages {

// The logarithm guard: six lines, or the first four (recalculation, classical files).
Message logGuard(bool full);
// The decimal-separator (plausibility) guard, with Help to topic 11; the classical form says
// "Click Help for more help information." instead of "Click Help button ...".
Message plausibilityGuard(bool classical);
// A data set that leaves no entry: critical, OK + Help to topic 3.
Message noData();
Message mustSelectSourceFile();
// "All data sets" with fewer than ten rows: the compute command's four lines, or the
// check box's two lines.
Message notEnoughRowsForAllDataSets(bool fromCompute);
Message unequalTimeCheckFailed();
Message mustEnterActivationEnergy();
Message activationEnergyNotPositive();
// Classical reading files: a character outside the allowed set (A), a slash at the start or
// end (B).
Message nonNumericEntry(const std::string &trimmedLine);
Message slashAtEnds();
// The recalculation's slash check on the first entry.
Message slashAtEndsOfFirstLine();
// The graphs' decimal-comma check: the profile graph has two empty lines before the pointer
// to the help, the all-columns graph one.
Message graphDecimalComma(int blankLines);
// The profile graph's slash check on the first entry.
Message graphSlashAtEnds();
Message clearUnequalTimeQuestion();

} // namespace vez::messages
