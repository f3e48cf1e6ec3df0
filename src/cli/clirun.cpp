#include "cli/clirun.h"

#include "cli/cliinput.h"
#include "engine/showntext.h"
#include "cli/clilog.h"
#include "cli/clirequest.h"
#include "cli/outputguard.h"
#include "cli/cliwords.h"
#include "cli/reportmodule.h"
#include "cli/resultwarning.h"
#include "cli/summary.h"
#include "road/road.h"
#include "cli/terminal.h"

#include "engine/classicalfile.h"
#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/rowtimes.h"
#include "engine/vezerror.h"
#include "results/resultfile.h"
#include "source/delimitedload.h"
#include "fileio/filenames.h"
#include "fileio/platformfile.h"
#include "source/refusedfile.h"
#include "source/sourcefiles.h"
#include "source/systemlocale.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>

namespace {

// What the window would show in a box goes to standard error, lines joined by newlines, in
// vezcalc's words.
void say(const vez::Message &m)
{
    const std::string text = inCliWords(m).text("\n");
    std::fprintf(stderr, "%s\n", text.c_str());
}

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    int columns = 2;
    bool trim = false;
    std::string period;  // the period the rows were cut to, for the trailer
    // With a report of a file: the run and its source, which the report is drawn from.
    std::shared_ptr<vez::RoadOutcome> run;
};

// A run that stops: the message, exit status 1, nothing on standard output.
struct Stop {
    vez::Message message;
};

// Content that cannot be read for sure: the file, and where and why.
Stop refusal(const std::string &file, const std::string &where)
{
    vez::Message m;
    m.lines = {fileNote(file, where)};
    return Stop{m};
}

// A warning that changes the result: said even with --quiet, and the run's stop with --strict.
void warn(const CliArgs &a, const std::string &text)
{
    if (!a.strict) {
        sayResultWarning(a, text);
        return;
    }
    vez::Message m;
    m.lines = {strictStop(text)};
    throw Stop{m};
}

Stop reportStop(const vez::VezError &e, const char *formTag, const char *moduleTag, const std::string &sourceFilePath)
{
    return Stop{errorStopMessage(e, formTag, moduleTag, sourceFilePath)};
}

// The run and the source whose rows it holds.
struct KeptRun {
    explicit KeptRun(vez::FileSource s) : source(std::move(s)) {}
    vez::FileSource source;
    vez::RoadOutcome outcome;
};

// The file through the one road; its stops in vezcalc's words. A report of a file is drawn
// from this same run, which then keeps what the report needs.
Table computeTable(const CliArgs &a, const vez::NumberLocale &locale, bool csv)
{
    auto kept = std::make_shared<KeptRun>(vez::FileSource(
        a.file,
        [&](vez::DataGrid &grid, vez::CsvFormat &format) {
            if (!loadCsvInput(a, grid, a.file, format))
                throw std::runtime_error("cannot read " + a.file);
        },
        [&] {
            vez::TextList lines = readingListLines(a.file);
            if (a.verbose)
                std::fprintf(stderr, "vezcalc: %s: a reading list of %zu lines\n", vez::shownText(a.file).c_str(),
                             lines.size());
            return lines;
        }));
    vez::FileSource &source = kept->source;
    vez::RoadOutcome &out = kept->outcome;
    const bool report = !a.report.empty() && !isStandardInput(a.file);
    vez::RoadOptions options = roadOptions(locale);
    if (report)
        ReportModule::entries().keepForReport(options);
    std::string leftOut;  // said once the run is back: with --strict it stops the run
    options.loaded = [&](const vez::CsvFormat &format) {
        if (a.verbose)
            std::fprintf(stderr, "%s\n", fileNote(a.file, format.line()).c_str());
        if (!format.leftOut.empty())
            leftOut = format.leftOutText();
    };
    try {
        out = vez::run(computationOf(a, csv), source, options);
    } catch (const vez::RefusedFile &refused) {
        throw Stop{refused.message()};
    } catch (const vez::ReadRefusal &e) {
        throw refusal(a.file, e.where());
    }
    if (!leftOut.empty())
        warn(a, fileNote(a.file, leftOut));
    if (csv && a.verbose)
        std::fprintf(stderr, "vezcalc: %s: a CSV file of %d columns (%d label columns) and %d rows\n", vez::shownText(a.file).c_str(),
                     out.dataColumnCount, out.exclusionCount, out.dataRowCount);
    if (csv && !a.quiet)
        for (const vez::Message &m : out.notes)
            say(m);
    if (const std::optional<OutcomeStop> stop = outcomeStop(out))
        throw stop->kind == OutcomeStop::Kind::Refusal ? refusal(a.file, stop->where) : Stop{stop->message};
    if (!out.skippedRows.empty())
        warn(a, fileNote(a.file, out.skippedRows));
    return Table{out.compute.header, out.compute.table, csv ? out.compute.tableColumns : 2, csv, out.period,
                 report ? std::shared_ptr<vez::RoadOutcome>(kept, &kept->outcome) : nullptr};
}

int writeTable(const Table &t, const CliArgs &a, const std::string &sourceName)
{
    const std::string body = ResultFile::body(t.rows, t.columns, t.trim,
                                              t.period.empty() ? sourceName : sourceName + ", " + t.period,
                                              ResultFile::dateText(QDate::currentDate()));
    if (!a.output.empty()) {
        // Written whole beside the old file and put in its place: a failure keeps the old one.
        ResultFile file;
        file.open(QString::fromStdString(a.output), t.header);
        file.writeBody(body);
        file.close();
        return 0;
    }
    return writeResultToStdout(ResultFile::headerLine(t.header) + "\r\n" + body);
}

} // namespace

int runCli(const CliArgs &a)
{
    // The records for other programs are the summary's, of one file (or folder).
    if (a.format == "csv" || a.format == "json" || a.format == "jsonl")
        return runSummary(a);
    const QString path = FileNames::fromBytes(a.file);
    if (!isStandardInput(a.file)) {
        const PlatformFile::Kind kind = PlatformFile::kindOf(path);
        if (kind != PlatformFile::Kind::Regular || !FileNames::isReadable(path)) {
            const std::string why = kind == PlatformFile::Kind::Missing   ? "no such file"
                                    : kind == PlatformFile::Kind::Regular ? "permission denied"
                                    : kind == PlatformFile::Kind::Folder  ? "it is a folder"
                                                                           : std::string("it is ") + PlatformFile::kindName(kind) + ", not a file";
            std::fprintf(stderr, "vezcalc: cannot read %s: %s\n", vez::shownText(a.file).c_str(), why.c_str());
            return 2;
        }
    }
    if (const std::string clash = outputsOverwriteInput(a, {a.file}); !clash.empty()) {
        std::fprintf(stderr, "vezcalc: %s\n", clash.c_str());
        return 2;
    }
    const std::string sourceName = isStandardInput(a.file) ? a.file : FileNames::toBytes(QFileInfo(path).fileName()).toStdString();
    const bool csv = readsAsCsv(a, a.file);
    const vez::NumberLocale locale = SystemLocale::numbers();
    const std::string &sourcePath = a.file;  // vezcalc's messages name the file as it was given
    // A run that stops is logged with its message, and leaves no report. The input's facts are
    // taken after the computation, of the bytes it read.
    const auto stopped = [&](const vez::Message &m) {
        say(m);
        logComputation(a, inputFactsOf(a.file), stopResults(recordStopText(m)));
        if (!a.report.empty())
            std::fprintf(stderr, "vezcalc: no report written: the computation stopped\n");
        return 1;
    };
    if (const std::optional<vez::Message> stop = energyEntryStop(a.settings.energy, csv ? "vez70" : "vez16", sourcePath))
        return stopped(*stop);
    if (const std::optional<std::string> note = energyReadingNote(a.settings.energy, a.settings.kcal())) {
        if (a.strict) {
            vez::Message m;
            m.lines = {strictStop(*note)};
            return stopped(m);
        }
        sayResultWarning(a, *note);
    }
    QElapsedTimer clock;
    clock.start();
    try {
        Table t;
        try {
            t = computeTable(a, locale, csv);
        } catch (const vez::FileRefused &e) {
            std::fprintf(stderr, "vezcalc: cannot read %s: %s\n", vez::shownText(a.file).c_str(), e.reason().c_str());
            return 2;
        } catch (const vez::VezError &e) {
            throw reportStop(e, csv ? "vez70" : "vez16", "p03", sourcePath);
        }
        if (a.verbose)
            std::fprintf(stderr, "vezcalc: computed in %lld ms\n", static_cast<long long>(clock.elapsed()));
        const InputFacts input = inputFactsOf(a.file);
        const ComputationLog::Appended logged = logComputation(a, input, tableResults(t.header, t.rows));
        const int status = writeTable(t, a, sourceName);
        if (status != 0 || a.report.empty())
            return status;
        return ReportModule::entries().recordReport(a, input, t.header, t.rows, logged, t.run.get());
    } catch (const Stop &s) {
        return stopped(s.message);
    } catch (const vez::FileRefused &e) {
        std::fprintf(stderr, "vezcalc: cannot write %s: %s\n", a.output.c_str(), e.reason().c_str());
        return 2;
    } catch (const RequestStop &s) {
        return stopped(s.message);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "vezcalc: %s\n", e.what());
        return 2;
    } catch (const vez::VezError &e) {
        std::fprintf(stderr, "vezcalc: %s: %s\n", a.output.c_str(), vez::errorDescription(e.number()));
        return 2;
    }
}
