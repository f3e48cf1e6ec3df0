#pragma once
#include "cli/cliargs.h"

// Runs the computation the arguments ask for; returns the exit status.
int runCli(const CliArgs &args);
