#pragma once
// vezcalc --stats: the time analysis of a logger file, one row per probe.
#include "cli/cliargs.h"

int runTimeStats(const CliArgs &a);
