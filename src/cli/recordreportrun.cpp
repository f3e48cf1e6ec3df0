#include "cli/recordreportrun.h"

#include "cli/clilog.h"
#include "cli/summary.h"
#include "engine/vezerror.h"
#include "report/recordreport.h"
#include "source/systemlocale.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <cstdio>

namespace {

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

QString q(const std::string &s) { return QString::fromStdString(s); }

// The settings as a reader of the report names them.
std::vector<std::pair<QString, QString>> settingLines(const CliArgs &a)
{
    const QString rows = a.rowAverage ? QStringLiteral("row averages")
                         : a.rowLowHigh ? QStringLiteral("row low/high values")
                                        : QStringLiteral("readings as they are");
    return {
        {QStringLiteral("Activation energy"), q(a.energy) + (a.kcal ? QStringLiteral(" kcal/mole") : QStringLiteral(" kJ/mole"))},
        {QStringLiteral("Energy sweep"), yesNo(a.sweep)},
        {QStringLiteral("Column"), q(a.column)},
        {QStringLiteral("Data set"), a.allDataSets ? QStringLiteral("All data sets") : q(a.dataSet)},
        {QStringLiteral("Label columns left out"), a.exclude < 0 ? QStringLiteral("detected") : QString::number(a.exclude)},
        {QStringLiteral("Rows"), rows},
        {QStringLiteral("Data in \u00B0F"), yesNo(a.fahrenheit)},
        {QStringLiteral("Unequal time intervals"), yesNo(a.unequalTime)},
    };
}

QStringList texts(const std::vector<std::string> &cells)
{
    QStringList out;
    for (const std::string &c : cells)
        out << q(c);
    return out;
}

} // namespace

int writeRecordReport(const CliArgs &a, const InputFacts &input, const std::vector<std::string> &header,
                      const std::vector<std::vector<std::string>> &rows, const ComputationLog::Appended &logged)
{
    // The PDF needs fonts, not a screen: a script on a server has none.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "vezcalc";
    char *argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);

    RecordReport::Facts f;
    f.computed = QDateTime::currentDateTime();
    f.user = ComputationLog::userName();
    f.host = ComputationLog::hostName();
    f.input = input;
    f.settings = settingLines(a);
    f.header = texts(header);
    for (const std::vector<std::string> &r : rows)
        f.rows.push_back(texts(r));
    // Each series' readings and range, as the summary states them (the same computation).
    const FileSummary series = summariseFile(a, a.file, SystemLocale::numbers(), 2, nullptr);
    if (!series.stopped)
        for (const SummaryLine &l : series.lines)
            f.series.push_back({q(l.series), l.readings, q(l.minC), q(l.maxC), q(l.meanC), q(l.vezC), q(l.vezF)});
    f.validation = ValidationReport::evaluate(ValidationReport::referenceCases());
    f.logFile = logPath(a);
    f.logSequence = logged.ok ? logged.sequence : 0;
    f.logSha256 = logged.sha256;
    f.logWarning = logged.warning;

    const QString path = QString::fromLocal8Bit(a.report.c_str());
    QByteArray bytes;
    try {
        bytes = RecordReport::write(path, f);
    } catch (const vez::VezError &e) {
        std::fprintf(stderr, "vezcalc: cannot write the report %s: %s\n", a.report.c_str(), vez::errorDescription(e.number()));
        return 2;
    }
    // The report's own line: which computation it shows, and the hash of what was written.
    QJsonObject entry{
        {QStringLiteral("kind"), QStringLiteral("report")},
        {QStringLiteral("by"), QStringLiteral("vezcalc")},
        {QStringLiteral("computation"), logged.ok ? QJsonValue(logged.sha256) : QJsonValue()},
        {QStringLiteral("report"),
         QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())},
                     {QStringLiteral("sha256"),
                      QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex())}}}};
    const ComputationLog::Appended own = ComputationLog(f.logFile).append(entry);
    if (!own.ok)
        std::fprintf(stderr, "vezcalc: warning: %s\n", qPrintable(own.warning));
    return 0;
}
