#pragma once
// What vezcalc asks of the platform: its standard streams, and its memory.
#include <string>

// Is standard error a terminal (someone is watching)?
bool standardErrorIsTerminal();

// Writes the result to standard output, every write checked and the flush: 0, or 2 after
// saying on standard error that the result was lost.
int writeResultToStdout(const std::string &text);

// Many files of the same size are read one after the other, each freed before the next: keep
// that memory in the process instead of handing it back to the system and asking for it again
// (a system call and fresh zeroed pages per file). The peak stays the largest file's.
void keepFreedMemory();
