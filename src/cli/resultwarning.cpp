/*
 * Prints result warnings whatever --quiet says; the return tells the caller whether --strict
 * stops.
 */
#include "cli/resultwarning.h"

#include <cstdio>

bool sayResultWarning(const CliArgs &a, const std::string &line)
{
    std::fprintf(stderr, "%s\n", line.c_str());
    return a.strict;
}

std::string strictStop(const std::string &warning) { return warning + " (stopped: --strict)"; }
