#pragma once
// The command line of vezcalc: each option maps onto the window's control of that name.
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
    std::string output;
    std::string validationReport;  // --validation-report PATH: write the validation PDF, no FILE
    std::string home;              // --home DIR: the program folder, which holds the computation log
    bool verifyLog = false;        // --verify-log [FILE]: check the log's chain, no FILE
    std::string verifyLogFile;     // its FILE; empty: the log of the program folder
    std::string report;            // --report PATH: the report of record (PDF) of the run
    bool help = false;
    bool version = false;
};

bool parseCliArgs(int argc, char **argv, CliArgs &args, std::string &error);
const char *cliUsage();
