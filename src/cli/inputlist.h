#pragma once
// The files of a run over many files, in order: each FILE as given, a folder as its *.csv,
// *.xlsx and *.VEZ files (sorted as the window's list; with --recursive its subfolders' after
// them, each sorted so), and the names of --files-from. The run's own outputs (-o, --report)
// found in a folder are never taken as inputs.
#include "cli/cliargs.h"

#include <string>
#include <vector>

// False (and `error`, for "vezcalc: ERROR") for an argument that is neither a file nor a folder,
// or a list that cannot be read. Subfolders left out without --recursive are named on standard
// error, each once, unless --quiet.
bool listInputs(const CliArgs &a, std::vector<std::string> &files, std::string &error);

// The names of a --files-from list: one a line (a CR before the line end dropped), or each
// ended by a NUL with `nul`; empty names left out.
std::vector<std::string> namesOfList(const std::string &text, bool nul);
