#pragma once
// vezcalc's standard streams.
#include <string>

// Is standard error a terminal (someone is watching)?
bool standardErrorIsTerminal();

// Writes the result to standard output, every write checked and the flush: 0, or 2 after
// saying on standard error that the result was lost.
int writeResultToStdout(const std::string &text);
