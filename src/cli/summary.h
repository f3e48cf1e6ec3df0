#pragma once
// vezcalc --summary: many files (and the *.csv and *.VEZ files of folders) computed as the
// window computes each of them with the same options, into one comma-separated table:
//   file,series,readings,vez_c,vez_f,min_c,max_c,mean_c,stop
// one line per file and result. A file that stops gets one line with the stop's message in
// `stop` and no numbers, and the others go on. Files are shared out over the cores.
#include "cli/cliargs.h"
#include "cli/resultrecord.h"
#include "records/inputfacts.h"

#include <QJsonObject>

#include <string>
#include <vector>

namespace vez {
struct NumberLocale;
class ReadingMemo;
}

struct FileSummary {
    InputFacts input;                // the file as it was read, for the log (set by the summary)
    std::vector<ResultRecord> lines;
    std::vector<std::string> notes;  // boxes after which the window goes on, how the file was read
    // What makes the result differ from what was asked (columns left out, rows skipped): said
    // even with --quiet.
    std::vector<std::string> warnings;
    bool stopped = false;
    std::string format;              // how a CSV file was read
};

// One file under the options; `threads` for the computation inside the file; `memo`, when
// given, what cell texts read as in the earlier files of the calling thread.
FileSummary summariseFile(const CliArgs &options, const std::string &path, const vez::NumberLocale &locale, int threads,
                          vez::ReadingMemo *memo);

// A file's lines for the log: its stop, or a line per series.
QJsonObject summaryResults(const FileSummary &fs);

// The whole command; returns the exit status (0, 1 when any file stopped, 2 usage or output).
int runSummary(const CliArgs &options);

// `text` to --output (written whole, the old file kept on failure) or to standard output:
// 0, or 2 after saying on standard error why it could not be written.
int writeOutput(const std::string &text, const CliArgs &options);
