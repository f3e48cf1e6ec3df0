// vezcalc: the program's computation for scripts. Computes a source file exactly as the window
// does when that file is picked with the same options, and writes what the window writes to the
// result file (header, result lines, trailer, CR LF) to standard output or --output.
#include "cli/cliargs.h"
#include "cli/clilog.h"
#include "cli/outputguard.h"
#include "cli/clirun.h"
#include "cli/reportmodule.h"
#include "cli/summary.h"
#include "cli/timestats.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <string>

namespace {

int run(int argc, char **argv)
{
    CliArgs args;
    std::string error;
    if (!parseCliArgs(argc, argv, args, error)) {
        std::fprintf(stderr, "vezcalc: %s (try --help)\n", error.c_str());
        return 2;
    }
    if (args.help) {
        std::fputs(cliUsage().c_str(), stdout);
        return 0;
    }
    if (args.version) {
        std::puts("vezcalc (KALORIX II) 2.0");
        return 0;
    }
    if (args.verifyLog)
        return runVerifyLog(args);
    if (const std::string clash = armOutputs(args); !clash.empty()) {
        std::fprintf(stderr, "vezcalc: %s\n", clash.c_str());
        return 2;
    }
    // The drawing and PDF code is opened only for a run that writes a report, before any work.
    if (!args.validationReport.empty())
        return ReportModule::open("--validation-report")
                   ? ReportModule::entries().validationReport(args.validationReport, argc, argv)
                   : 2;
    if (args.stats)
        return runTimeStats(args);
    if (!args.report.empty() && !ReportModule::open("--report"))
        return 2;
    return args.summary || !args.filesFrom.empty() ? runSummary(args) : runCli(args);
}

} // namespace

int main(int argc, char **argv)
{
    // Nothing may end the program by a signal: whatever escapes is reported as a failure.
    int status = 2;
    // The per-user folder of the computation log is the window's.
    QCoreApplication::setApplicationName(QStringLiteral("KALORIX II"));
    QCoreApplication::setOrganizationName(QStringLiteral("Kalorix Labs"));
    try {
        status = run(argc, argv);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "vezcalc: %s\n", e.what());
        return 2;
    } catch (...) {
        std::fputs("vezcalc: unexpected failure\n", stderr);
        return 2;
    }
    // Standard output is closed here so that a write that fails only now is not lost either.
    if (std::fclose(stdout) != 0 && status == 0) {
        std::fputs("vezcalc: cannot write to standard output\n", stderr);
        return 2;
    }
    return status;
}
