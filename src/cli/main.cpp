// vezcalc: the program's computation for scripts. Computes a source file exactly as the window
// does when that file is picked with the same options, and writes what the window writes to the
// result file (header, result lines, trailer, CR LF) to standard output or --output.
#include "cli/cliargs.h"
#include "cli/clireport.h"
#include "cli/clirun.h"
#include "cli/summary.h"

#include <cstdio>
#include <string>

int main(int argc, char **argv)
{
    CliArgs args;
    std::string error;
    if (!parseCliArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "vezcalc: %s (try --help)\n", error.c_str());
        return 2;
    }
    if (args.help) {
        std::fputs(cliUsage(), stdout);
        return 0;
    }
    if (args.version) {
        std::puts("vezcalc (KALORIX II) 2.0");
        return 0;
    }
    if (!args.validationReport.empty())
        return runValidationReport(args.validationReport, argc, argv);
    return args.summary ? runSummary(args) : runCli(args);
}
