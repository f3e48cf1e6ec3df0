// One computation, two ways in: a set of options run by vezcalc, and its log line opened again
// in the window, give the same result file, the same logged settings and results, and the same
// report text.
#include "testregistry.h"
#include "windowfixture.h"
#include "cli/vezcalcrun.h"
#include "pdfpages.h"

#include "app/busypointer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QTest>

using namespace pdftest;

namespace {

// Keeps only the log lines whose "kind" is "compute", in file order. A file that cannot be opened
// gives an empty list. A blank or unparsable line becomes an empty object with no kind, so it is
// dropped.
QList<QJsonObject> computeEntries(const QString &path)
{
    QFile f(path);
    QList<QJsonObject> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.value("kind").toString() == "compute")
            out << entry;
    }
    return out;
}

// A site label and three probes over twelve rows.
QByteArray probes()
{
    // CRLF rows. P1 cycles 18..22, P2 cycles 20..22 and P3 falls 25..22. For example, row 6 gives
    // "north,19,20,23".
    QByteArray csv = "Site,P1,P2,P3\r\n";
    for (int r = 0; r < 12; ++r)
        csv += "north," + QByteArray::number(18 + r % 5) + "," + QByteArray::number(20 + r % 3) + ","
               + QByteArray::number(25 - r % 4) + "\r\n";
    return csv;
}

} // namespace

class ComputationRoadTest : public QObject {
    Q_OBJECT

private slots:
    // Resets the busy pointer after each row, so a row that fails mid-run does not leave the next
    // row looking busy.
    void cleanup() { BusyPointer::setNormal(); }

    void vezcalcAndTheWindowAgree_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("options");
        const QStringList unequal{"--unequal-time"};
        QTest::newRow("column") << probes() << QStringList{"--column", "P2"};
        QTest::newRow("all columns") << probes() << QStringList{};
        QTest::newRow("data set") << probes() << QStringList{"--data-set", "Every 2nd row"};
        QTest::newRow("data sets") << probes() << QStringList{"--all-data-sets"};
        // One column's results in several data sets: the all-columns graph, of every column.
        QTest::newRow("column, data sets") << probes() << QStringList{"--column", "P2", "--all-data-sets"};
        QTest::newRow("row average") << probes() << QStringList{"--row-average"};
        QTest::newRow("low/high") << probes() << QStringList{"--row-low-high"};
        QTest::newRow("fahrenheit") << probes() << QStringList{"--fahrenheit"};
        QTest::newRow("sweep") << probes() << QStringList{"--sweep"};
        QTest::newRow("kcal") << probes() << QStringList{"--kcal", "--energy", "20"};
        QTest::newRow("steps") << timedProbes() << unequal + QStringList{"--time-rule", "steps"};
        QTest::newRow("trapezoid") << timedProbes() << unequal + QStringList{"--time-rule", "trapezoid"};
        QTest::newRow("period") << timedProbes() << unequal + QStringList{"--from", "2026-03-01 06:00", "--to", "2026-03-01 18:00"};
        QTest::newRow("zone") << timedProbes() << unequal + QStringList{"--tz", "America/New_York", "--to", "2026-03-01 18:00"};
        QTest::newRow("skip") << timedProbes(true) << unequal + QStringList{"--skip-bad-times"};
        QTest::newRow("outage") << timedProbes() << unequal + QStringList{"--max-gap", "30min"};
        QTest::newRow("limits") << timedProbes() << QStringList{"--limits", "2:8"};
        QTest::newRow("class") << timedProbes() << QStringList{"--class", "cct"};
        QTest::newRow("rolling") << timedProbes() << QStringList{"--rolling", "12h"};
    }
    void vezcalcAndTheWindowAgree()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, options);
        // Reports are compared only when pdftotext is on the PATH. Without it, the row ends after
        // the result-file comparison.
        const bool reports = !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
        WindowFixture f;
        f.program->clock.date = QDate::currentDate();
        f.addFile("file.csv", content);
        const QString cliResult = f.programFolder() + "/cli.txt", cliReport = f.programFolder() + "/cli.pdf";
        // --home puts vezcalc's log and files in the fixture's program folder, which is where the
        // window and computeEntries read them later.
        QStringList args{"--home", f.programFolder(), "-o", cliResult};
        if (reports)
            args << "--report" << cliReport;
        // The options come between the common arguments and the data file, which is always last.
        const clitest::Run run = clitest::vezcalc(args + options + QStringList{f.dataFolder() + "file.csv"});
        // A nonzero exit fails the row and shows vezcalc's error output.
        QVERIFY2(run.status == 0, run.err.constData());

        FrmMeanKineticTemp &w = f.start();
        // Exactly one recent logged computation is expected. It is reopened in the window, so the
        // window reruns the same settings.
        const std::vector<LoggedComputation> logged = w.records().recent(1);
        QCOMPARE(logged.size(), size_t(1));
        w.openAgain(logged.front());
        // Flushing writes the window's pending log line to the file before it is read back.
        w.records().flush();
        const QList<QJsonObject> log = computeEntries(f.programFolder() + "/" + ComputationLog::fileName);
        // vezcalc's line, then the window's (the load's own run, if any, in between).
        QVERIFY(log.size() >= 2);
        QCOMPARE(log.first()["by"].toString(), QString("vezcalc"));
        // The full settings objects must match, but only the "rows" part of the results is
        // compared.
        QCOMPARE(log.last()["settings"].toObject(), log.first()["settings"].toObject());
        QCOMPARE(log.last()["results"].toObject()["rows"], log.first()["results"].toObject()["rows"]);
        QFile cli(cliResult);
        QVERIFY(cli.open(QIODevice::ReadOnly));
        // Dates are stripped from both result files first, so a run that crosses midnight still
        // matches.
        QCOMPARE(clitest::withoutDate(f.resultFile()), clitest::withoutDate(cli.readAll()));
        if (!reports)
            return;
        const QString windowReport = f.dataFolder() + "window.pdf";
        // Queues the answer to the save dialog that cmdReport_Click opens, so the window's report
        // goes to window.pdf.
        f.dialogs().saveAnswers.push_back(windowReport);
        w.cmdReport_Click();
        const QString one = withoutTimeAndAnchor(pdfText(windowReport)), two = withoutTimeAndAnchor(pdfText(cliReport));
        // same becomes the length of the common prefix. The failure message then shows 400
        // characters of each text, starting 40 characters before the first difference.
        qsizetype same = 0;
        while (same < one.size() && same < two.size() && one[same] == two[same])
            ++same;
        QVERIFY2(one == two, qPrintable("window: ..." + one.mid(same - 40, 400) + "\nvezcalc: ..." + two.mid(same - 40, 400)));
    }
};

VEZ_TEST(ComputationRoadTest)
#include "computationroadtest.moc"
