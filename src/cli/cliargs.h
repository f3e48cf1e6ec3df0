#pragma once
// The command line of vezcalc: each option maps onto the window's control of that name.
#include "engine/csvformat.h"

#include <string>
#include <vector>

struct CliArgs {
    std::string file;                // the first FILE
    std::vector<std::string> files;  // every FILE (and, with --summary, folder) in order
    bool summary = false;
    std::string column = "All columns";
    std::string dataSet = "All rows";
    bool allDataSets = false;
    int exclude = -1;  // -1: detected as the load does
    bool rowAverage = false;
    bool rowLowHigh = false;
    bool unequalTime = false;
    bool fahrenheit = false;
    std::string energy = "83.144";
    bool kcal = false;
    bool sweep = false;
    vez::CsvOverrides format;        // --delimiter, --decimal, --skip-lines, --date-order, --keep-column
    bool verbose = false;            // the format line of each CSV file on standard error
    std::string output;
    std::string validationReport;  // --validation-report PATH: write the validation PDF, no FILE
    bool help = false;
    bool version = false;
};

bool parseCliArgs(int argc, char **argv, CliArgs &args, std::string &error);
const char *cliUsage();
