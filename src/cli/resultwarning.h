#pragma once
// A warning that changes a result (an energy read as less than was typed, a column left out,
// rows skipped) is said even with --quiet: a script that
// silences notes must still learn that its figure is not the one it asked for. With --strict
// it is a refusal instead: the file stops with it (exit 1).
#include "cli/cliargs.h"

#include <string>

// Says `line` (a whole line, without its end) on standard error; true when --strict makes the
// run stop on it.
bool sayResultWarning(const CliArgs &a, const std::string &line);

// The stop --strict makes of a warning.
std::string strictStop(const std::string &warning);
