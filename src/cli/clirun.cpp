#include "cli/clirun.h"

#include "cli/clilog.h"
#include "cli/clirequest.h"
#include "cli/recordreportrun.h"
#include "cli/terminal.h"

#include "engine/classicalfile.h"
#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/vezerror.h"
#include "results/resultfile.h"
#include "source/delimitedload.h"
#include "source/sourcefiles.h"
#include "source/systemlocale.h"
#include "source/textlines.h"

#include <QDate>
#include <QFileInfo>
#include <cstdio>

namespace {

// What the window would show in a box goes to standard error, lines joined by newlines.
void say(const vez::Message &m)
{
    const std::string text = m.text("\n");
    std::fprintf(stderr, "%s\n", text.c_str());
}

struct Table {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    int columns = 2;
    bool trim = false;
};

// A run that stops: the message, exit status 1, nothing on standard output.
struct Stop {
    vez::Message message;
};

Stop reportStop(const vez::VezError &e, const char *formTag, const char *moduleTag, const std::string &sourceFilePath)
{
    return Stop{errorStopMessage(e, formTag, moduleTag, sourceFilePath)};
}

Table csvTable(const CliArgs &a, const QString &path, const vez::NumberLocale &locale)
{
    vez::DataGrid grid;
    if (!vez::loadDelimitedText(grid, path.toStdString(), ',', true))
        throw std::runtime_error("cannot read " + a.file);
    std::vector<vez::Message> notes;
    const vez::ComputeRequest rq = csvRequest(a, a.file, grid, locale, notes);
    for (const vez::Message &m : notes)
        say(m);
    const vez::ComputeOutcome out = vez::runCompute(rq);
    if (out.stop == vez::StopKind::Error)
        throw reportStop(vez::VezError(out.errorNumber, out.errorDetail), "vez70", "p03", "");
    if (out.stopped())
        throw Stop{*out.message};
    return Table{out.header, out.table, out.tableColumns, true};
}

Table classicalTable(const CliArgs &a, const QString &path, const vez::NumberLocale &locale)
{
    const std::vector<std::string> lines = TextLines::read(path);
    const vez::ClassicalList list = vez::readClassicalLines(lines, a.fahrenheit, locale);
    if (list.stop)
        throw Stop{*list.stop};
    const vez::ClassicalResult r = vez::computeClassical(list, a.energy, a.kcal, a.sweep, locale);
    if (r.stop)
        throw Stop{*r.stop};
    Table t;
    t.header = {"Activation Energy", "VEZ (C)"};
    t.rows = a.sweep ? r.sweep : std::vector<std::vector<std::string>>{{r.activationEnergyText, r.resultValue}};
    return t;
}

int writeTable(const Table &t, const CliArgs &a, const std::string &sourceName)
{
    const std::string body = ResultFile::body(t.rows, t.columns, t.trim, sourceName,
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
    const QString path = QString::fromLocal8Bit(a.file.c_str());
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) {
        std::fprintf(stderr, "vezcalc: cannot read %s: %s\n", a.file.c_str(),
                     info.exists() ? (info.isDir() ? "it is a folder" : "permission denied") : "no such file");
        return 2;
    }
    const std::string sourceName = info.fileName().toStdString();
    const bool csv = vez::SourceFiles::isCsvName(info.fileName());
    const vez::NumberLocale locale = SystemLocale::numbers();
    const std::string sourcePath = csv ? "" : info.absoluteFilePath().toStdString();
    const InputFacts input = InputFacts::of(path);
    // A run that stops is logged with its message, and leaves no report.
    const auto stopped = [&](const vez::Message &m) {
        say(m);
        logComputation(a, input, stopResults(m.text("\n")));
        if (!a.report.empty())
            std::fprintf(stderr, "vezcalc: no report written: the computation stopped\n");
        return 1;
    };
    if (const std::optional<vez::Message> stop = energyEntryStop(a.energy, csv ? "vez70" : "vez16", sourcePath))
        return stopped(*stop);
    try {
        Table t;
        try {
            t = csv ? csvTable(a, path, locale) : classicalTable(a, path, locale);
        } catch (const vez::VezError &e) {
            throw reportStop(e, csv ? "vez70" : "vez16", "p03", sourcePath);
        }
        const ComputationLog::Appended logged = logComputation(a, input, tableResults(t.header, t.rows));
        const int status = writeTable(t, a, sourceName);
        if (status != 0 || a.report.empty())
            return status;
        return writeRecordReport(a, input, t.header, t.rows, logged);
    } catch (const Stop &s) {
        return stopped(s.message);
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "vezcalc: %s\n", e.what());
        return 2;
    } catch (const vez::VezError &e) {
        std::fprintf(stderr, "vezcalc: %s: %s\n", a.output.c_str(), vez::errorDescription(e.number()));
        return 2;
    }
}
