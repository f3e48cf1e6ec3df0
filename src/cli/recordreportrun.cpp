#include "cli/recordreportrun.h"

#include "cli/clilog.h"
#include "cli/clireport.h"
#include "cli/clirequest.h"
#include "cli/reportcontent.h"
#include "cli/summary.h"
#include "engine/vezerror.h"
#include "report/computedfile.h"
#include "report/recordreport.h"
#include "source/sourcefiles.h"

#include <QFileInfo>
#include <cstdio>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

QStringList texts(const std::vector<std::string> &cells)
{
    QStringList out;
    for (const std::string &c : cells)
        out << q(c);
    return out;
}

std::vector<RecordReport::Series> seriesOf(const FileSummary &fs)
{
    std::vector<RecordReport::Series> out;
    if (!fs.stopped)
        for (const ResultRecord &l : fs.lines)
            out.push_back({q(l.series), l.readings, q(l.minC), q(l.maxC), q(l.meanC), q(l.vezC), q(l.vezF)});
    return out;
}

void setAnchor(RecordReport::FileRecord &file, const ComputationLog::Appended &logged)
{
    file.logSequence = logged.ok ? logged.sequence : 0;
    file.logSha256 = logged.sha256;
    file.logWarning = logged.warning;
}

// What every report states beside its files: who, where, when, how, and this copy's validation.
RecordReport::Facts commonFacts(const CliArgs &a, const ComputationLog::Appended &firstLogged, bool grid)
{
    RecordReport::Facts f;
    // The time of the log line, so that report and log say the same.
    f.computed = firstLogged.ok ? firstLogged.time : QDateTime::currentDateTime();
    f.user = ComputationLog::userName();
    f.host = ComputationLog::hostName();
    // A reading list (not `grid`) has no columns, data sets or row modes.
    f.settings = RecordReport::settingLines(computationOf(a, grid));
    f.validation = ValidationReport::evaluate(ValidationReport::referenceCases());
    f.logFile = logPath(a);
    return f;
}

// Writes the report and appends its own log line: the computations' lines it shows and the
// hash of what was written.
int writeReport(const CliArgs &a, const RecordReport::Facts &f)
{
    const QString path = QString::fromLocal8Bit(a.report.c_str());
    QByteArray bytes;
    try {
        bytes = RecordReport::write(path, f);
    } catch (const vez::VezError &e) {
        // A refusal says its own cause (a dangling link, a FIFO); a failure its number's words.
        const auto *refused = dynamic_cast<const vez::FileRefused *>(&e);
        std::fprintf(stderr, "vezcalc: cannot write the report %s: %s\n", a.report.c_str(),
                     refused ? refused->reason().c_str() : vez::errorDescription(e.number()));
        return 2;
    }
    const QJsonObject entry = RecordReport::logEntry(f, path, bytes, QStringLiteral("vezcalc"));
    const ComputationLog::Appended own = ComputationLog(f.logFile).append(entry);
    if (!own.ok)
        std::fprintf(stderr, "vezcalc: warning: %s\n", qPrintable(own.warning));
    return 0;
}

char programName[] = "vezcalc";
char *programArgv[] = {programName, nullptr};

} // namespace

int writeRecordReport(const CliArgs &a, const InputFacts &input, const std::vector<std::string> &header,
                      const std::vector<std::vector<std::string>> &rows, const ComputationLog::Appended &logged,
                      vez::RoadOutcome *run)
{
    OffscreenGui gui(1, programArgv);

    RecordReport::Facts f = commonFacts(a, logged, vez::SourceFiles::isCsvName(QFileInfo(input.path).fileName()));
    RecordReport::FileRecord file;
    file.input = input;
    file.header = texts(header);
    for (const std::vector<std::string> &r : rows)
        file.rows.push_back(texts(r));
    addFileContent(a, file, run);
    setAnchor(file, logged);
    f.files.push_back(file);
    return writeReport(a, f);
}

int writeSummaryReport(const CliArgs &a, const std::vector<FileSummary> &files,
                       const std::vector<ComputationLog::Appended> &logged)
{
    OffscreenGui gui(1, programArgv);

    RecordReport::Facts f = commonFacts(a, logged.empty() ? ComputationLog::Appended() : logged.front(), true);
    for (size_t i = 0; i < files.size(); ++i) {
        RecordReport::FileRecord file;
        file.input = files[i].input;
        file.series = seriesOf(files[i]);
        if (files[i].stopped)
            file.stop = q(files[i].lines.empty() ? std::string("stopped") : files[i].lines.front().stop);
        if (i < logged.size())
            setAnchor(file, logged[i]);
        f.files.push_back(file);
    }
    return writeReport(a, f);
}
