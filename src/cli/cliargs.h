#pragma once
// The command line of vezcalc: each option maps onto the window's control of that name.
#include "engine/computation.h"
#include "engine/csvformat.h"

#include <string>
#include <string_view>
#include <vector>

struct CliArgs {
    std::string file;                // the first FILE
    std::vector<std::string> files;  // every FILE (and, with --summary, folder) in order
    bool summary = false;
    std::string filesFrom;           // --files-from LIST: more FILEs, one a line ("-": standard input)
    bool nulNames = false;           // -0, --null: the list's names end with NUL, not a line end
    bool recursive = false;          // folders with their subfolders
    bool strict = false;             // a warning that changes a result stops the run instead
    // The computation's settings as the options give them: --column, --data-set, --exclude, the
    // row and time options, --fahrenheit, the energy options and the time analysis' options.
    // Its type is each FILE's own (computationOf).
    vez::Computation settings;
    vez::CsvOverrides csv;           // --delimiter, --decimal, --skip-lines, --date-order, --keep-column
    std::string output;
    std::string validationReport;  // --validation-report PATH: write the validation PDF, no FILE
    // How a FILE is read: "" by its name (a name with ".csv" is a CSV file; standard input,
    // "-", is one too), "csv" or "vez" (a reading list).
    std::string type;
    // The table's form: "tsv" the result file's bytes, "csv", "json" and "jsonl" (one JSON
    // record a line) the records for other programs; "" when not given: tsv for one file, the
    // summary table with --summary.
    std::string format;
    bool quiet = false;    // no progress and no notes on standard error
    bool verbose = false;  // how each file was read (a CSV file's format line) and the time taken
    // Time analysis (per-probe statistics over the label columns' timestamps); its table is
    // csv unless --format json.
    bool stats = false;
    std::string home;              // --home DIR: the program folder, which holds the computation log
    bool verifyLog = false;        // --verify-log [FILE]: check the log's chain, no FILE
    std::string verifyLogFile;     // its FILE; empty: the log of the program folder
    std::string expect;            // --expect SEQ:SHA256: the anchor a report printed, checked too
    std::string report;            // --report PATH: the report of record (PDF) of the run
    bool help = false;
    bool version = false;
};

// The name standard input goes by, as FILE and in the results.
inline const char *const kStandardInput = "-";

// False with `error` (in our words, for "vezcalc: ERROR (try --help)") on a usage error.
bool parseCliArgs(int argc, char **argv, CliArgs &args, std::string &error);
std::string cliUsage();

// The option among `names` that `typed` most likely meant ("--colum" -> "--column"), or "".
std::string closestOption(const std::string &typed, const std::vector<std::string> &names);
