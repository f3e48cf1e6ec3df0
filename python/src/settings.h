#pragma once
// The settings of a call from Python as vezcalc's options: keyword arguments arrive as the
// command line spells them (the package turns `energy=83.144` into "--energy 83.144"), so the
// module takes exactly what vezcalc takes and refuses what it refuses, in its words.
#include "cli/cliargs.h"
#include "engine/computation.h"

#include <stdexcept>
#include <string>
#include <vector>

// `options` read as vezcalc reads its command line, `path` its one FILE; std::invalid_argument
// with vezcalc's text for a usage error.
CliArgs argsOf(const std::vector<std::string> &options, const std::string &path);

// The options that compute as `c` does: a computation's written form (a logged entry, say)
// put back on a command line. The source type follows `c` too.
void applyComputation(CliArgs &a, const vez::Computation &c);
