#pragma once
// vezcalc's lines in the computation log, and the check of a log (--verify-log).
#include "cli/cliargs.h"
#include "records/computationlog.h"
#include "records/inputfacts.h"

#include <QJsonObject>
#include <string>
#include <vector>

// The computation log of vezcalc's program folder (--home, VEZ_HOME, else the per-user one).
QString logPath(const CliArgs &a);

// The facts of FILE as given on the command line, of the bytes the computation read: to be
// taken after the computation. Standard input ("-") is named "standard input".
InputFacts inputFactsOf(const std::string &file);

// A result table as the result file holds it: header fields, then the result lines.
QJsonObject tableResults(const std::vector<std::string> &header, const std::vector<std::vector<std::string>> &rows);

// A stop and its message.
QJsonObject stopResults(const std::string &message);

// Appends the line of one computation of `input`: `outcome` holds "results" or "stop". A log
// that cannot be written is said on standard error; the run goes on as if it had been.
ComputationLog::Appended logComputation(const CliArgs &a, const InputFacts &input, const QJsonObject &outcome);

// The lines of several computations, in order, appended at once.
std::vector<ComputationLog::Appended> logComputations(const CliArgs &a, const std::vector<InputFacts> &inputs,
                                                      const std::vector<QJsonObject> &outcomes);

// --verify-log [FILE]: prints the check; 0 intact, 1 a break or a torn last line, 2 unreadable.
int runVerifyLog(const CliArgs &a);
