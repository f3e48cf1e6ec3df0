#pragma once
// No file vezcalc writes may land on what the run reads or keeps: one of its inputs (writing the
// result table or the report over them would destroy the logger data), the computation log or
// its lock, or another of the run's outputs (--report X -o X would keep only one of them).
#include "cli/cliargs.h"

#include <string>
#include <vector>

// Arms the writes of this run: the log and its lock are protected from every write, and the
// outputs the command line names may be pipes or terminals (-o /dev/stdout). Returns the message
// for standard error when one output is the log, its lock or another output; empty otherwise.
std::string armOutputs(const CliArgs &a);

// The message for standard error when an output of `a` is the same file (device and inode, links
// followed) as one of `inputs`, empty when none is; the inputs are protected from every write.
std::string outputsOverwriteInput(const CliArgs &a, const std::vector<std::string> &inputs);
