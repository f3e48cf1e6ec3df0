#include "testregistry.h"
#include "vezcalcrun.h"
#include "pdfpages.h"

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;
using namespace pdftest;

namespace {

QList<QJsonObject> logEntries(const QString &log)
{
    QList<QJsonObject> out;
    for (const QByteArray &line : readFile(log).split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

const QByteArray kProbes = "Date,Time,P1,P2\r\n12/05/2007,10:30,20,30\r\n12/05/2007,10:40,25,25\r\n12/05/2007,10:50,30,20\r\n";

} // namespace

class RecordReportTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
    }

    // Every field of the report, read back from the PDF's text.
    void reportStatesWhatWasComputedFromWhat()
    {
        QTemporaryDir home, data;
        const QString csv = writeFile(data.filePath("probes.csv"), kProbes);
        const QString pdf = data.filePath("report.pdf");
        const Run r = vezcalc({"--home", home.path(), "--energy", "19.87", "--kcal", "--report", pdf, csv});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Data set\tAll rows\r\n"));  // the table goes on to standard output
        const QString text = pdfText(pdf);
        const QList<QJsonObject> log = logEntries(home.filePath("VEZ_Log.jsonl"));
        QCOMPARE(log.size(), 2);  // the computation, then the report
        const QByteArray computationLine = readFile(home.filePath("VEZ_Log.jsonl")).split('\n').first();
        const QString anchor = QCryptographicHash::hash(computationLine, QCryptographicHash::Sha256).toHex();
        const QString inputHash = QCryptographicHash::hash(kProbes, QCryptographicHash::Sha256).toHex();
        const QStringList expected = {
            "KALORIX II - Report of Record",
            "Program KALORIX II, version 2.0",
            "Input file Path " + QDir::toNativeSeparators(csv),  // plain letters, no "fi" ligature
            QStringLiteral("Size %1 bytes").arg(kProbes.size()),
            "SHA-256 " + inputHash,
            "Activation energy 19.87 kcal/mole",
            "Energy sweep no",
            "Label columns left out detected",
            "Data in \u00B0F no",
            "Data set All rows",
            "P1 (19.87 kcal/mole) 25.9",
            "P2 (19.87 kcal/mole) 25.9",
            "P1 3 20 30 25 25.9 78.5",  // series, readings, min, max, mean, VEZ C and F
            "PASS Worked example: expected 25.9 \u00B0C, computed 25.9 \u00B0C",
            "PASS Worked example in \u00B0F: expected 78.5 \u00B0F, computed 78.5 \u00B0F",
            "PASS Energy sweep: expected",
            "VERDICT: PASS - all 11 reference cases computed as expected.",
            "Entry #1 SHA-256 " + anchor,
            "Performed by",
            "Reviewed by",
            "Archival form: PDF/A-1b; this build's tests check:",
        };
        for (const QString &field : expected)
            QVERIFY2(text.contains(field), qPrintable(field + "\n--- in ---\n" + text));
        // "Page n of m" on every page.
        const QRegularExpressionMatch pages = QRegularExpression("Page 1 of (\\d+)").match(text);
        QVERIFY(pages.hasMatch());
        for (int n = 1; n <= pages.captured(1).toInt(); ++n)
            QVERIFY(text.contains(QStringLiteral("Page %1 of %2").arg(n).arg(pages.captured(1))));
        QCOMPARE(text.count(QRegularExpression("PASS \\w")), 11);  // each case once, none torn over two pages
        QVERIFY(text.contains(QRegularExpression("Computed \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\(UTC[+-]\\d\\d:\\d\\d")));

        // The report's own line names the computation's line and the report as written.
        QCOMPARE(log[1]["kind"].toString(), QString("report"));
        QCOMPARE(log[1]["computations"].toArray(), QJsonArray{anchor});
        QCOMPARE(log[1]["report"].toObject()["sha256"].toString(),
                 QString(QCryptographicHash::hash(readFile(pdf), QCryptographicHash::Sha256).toHex()));
    }

    // The same input and settings give the same text, but for the time and the log anchor.
    void sameInputSameText()
    {
        QTemporaryDir home, data;
        const QString csv = writeFile(data.filePath("probes.csv"), kProbes);
        QCOMPARE(vezcalc({"--home", home.path(), "--report", data.filePath("1.pdf"), csv}).status, 0);
        QTest::qWait(1100);
        QCOMPARE(vezcalc({"--home", home.path(), "--report", data.filePath("2.pdf"), csv}).status, 0);
        const auto masked = [](QString t) {
            t.replace(QRegularExpression("Computed \\S+ \\S+"), "Computed -");
            t.replace(QRegularExpression("Entry #\\d+ SHA-256 [0-9a-f]{64}"), "Entry -");
            return t;
        };
        const QString one = pdfText(data.filePath("1.pdf")), two = pdfText(data.filePath("2.pdf"));
        QVERIFY(one != two);
        QCOMPARE(masked(one), masked(two));
    }

    // The graph of the run, drawn as the window draws it: every column for "All columns", the
    // profile for one; vector drawing (no picture in the PDF) with ink across the graph's box.
    void reportShowsTheGraph_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all columns") << QStringList{}
                                     << QStringList{"Temperature Profile for All Columns from 3 temperature readings (20-30",
                                                    "File: probes.csv", "P1", "P2", "Temperature Reading Sequence"};
        QTest::newRow("one column") << QStringList{"--column", "P2"}
                                    << QStringList{"Temperature profile", "Mean Kinetic Temperature = 25.9",
                                                   "from 3 temperature readings (20-30", "Temperature Reading Sequence"};
        QTest::newRow("reading list") << QStringList{"--type", "vez"}
                                      << QStringList{"Temperature profile", "Mean Kinetic Temperature ="};
    }
    void reportShowsTheGraph()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, texts);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
            QSKIP("pdftoppm and pdfimages (poppler-utils) are not installed");
        QTemporaryDir home, data;
        const bool list = options.contains("vez");
        const QString input = list ? writeFile(data.filePath("list.VEZ"), "20\r\n25\r\n30\r\n22\r\n")
                                   : writeFile(data.filePath("probes.csv"), kProbes);
        const QString pdf = data.filePath("report.pdf");
        QCOMPARE(vezcalc(QStringList{"--home", home.path(), "--report", pdf} + options + QStringList{input}).status, 0);
        const int page = pageWith(pdf, "Temperature Reading Sequence");
        QVERIFY(page > 0);
        const QString text = pdfText(pdf, page);
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + "\n--- in ---\n" + text));
        // The graph stands in the top half of its page: lines and circles across its width (the
        // last fifth of the page holds the legend's column, empty for a profile).
        const QImage image = pdfPage(pdf, page);
        QVERIFY(!image.isNull());
        const QList<int> ink = inkAcross(image, 0.1, 0.45);
        for (qsizetype fifth = 0; fifth < 4; ++fifth)
            QVERIFY2(ink[fifth] > 50, qPrintable(QString::number(ink[fifth])));
        QProcess images;
        images.start(QStringLiteral("pdfimages"), {"-list", pdf});
        images.waitForFinished(30000);
        // The list's two header lines and no picture under them.
        QCOMPARE(images.readAllStandardOutput().trimmed().split('\n').size(), 2);
    }

    // How the file was read and, over its time stamps, each probe's times, limits and rolling VEZ.
    void reportStatesFormatAndTimes()
    {
        QTemporaryDir home, data;
        const QString csv = writeFile(data.filePath("fridge.csv"),
                                      "Logger 4711\r\nExported 2026-03-02\r\n"
                                      "Time;T1 [\xC2\xB0" "C];RH [%]\r\n"
                                      "2026-03-01 00:00;5,0;40\r\n2026-03-01 01:00;9,5;41\r\n"
                                      "2026-03-01 02:00;6,0;42\r\n2026-03-01 03:00;5,5;40\r\n");
        const QString pdf = data.filePath("report.pdf");
        QCOMPARE(vezcalc({"--home", home.path(), "--limits", "2:8", "--tz", "UTC", "--report", pdf, csv}).status, 0);
        const QString text = pdfText(pdf);
        const QStringList expected = {
            "Delimiter semicolon (found in the file)",
            "Decimal separator comma (found in the file)",
            "Preamble 2 line(s) above the header",
            "Units \u00B0C named in the headers",
            "Columns left out RH [%] (humidity)",
            "Limits 2 to 8 \u00B0C",
            "Over the file's own time stamps, in the time zone UTC.",
            "Probe T1 [\u00B0C] Readings 4 First reading 2026-03-01 00:00:00",
            "Highest rolling VEZ (\u00B0C)",
            "Above the limits (h) 1",
            "Excursions above 1",
        };
        for (const QString &field : expected)
            QVERIFY2(text.contains(field), qPrintable(field + "\n--- in ---\n" + text));

        // Without time stamps there is nothing to analyse over time, and the report says nothing of it.
        const QString plain = writeFile(data.filePath("plain.csv"), "T1,T2\r\n20,21\r\n22,23\r\n");
        QCOMPARE(vezcalc({"--home", home.path(), "--report", pdf, plain}).status, 0);
        QVERIFY(!pdfText(pdf).contains("Time analysis"));
    }

    // A summary's report: the front table over every file, then a page per file with its own
    // input facts and log anchor; a file that stopped says so in both.
    void summaryReport()
    {
        QTemporaryDir home, data;
        writeFile(data.filePath("a.csv"), kProbes);
        writeFile(data.filePath("b.VEZ"), "20\r\n2x\r\n");
        const QString pdf = home.filePath("summary.pdf");
        QCOMPARE(vezcalc({"--home", home.path(), "--summary", "--report", pdf, data.path()}).status, 1);
        const QString text = pdfText(pdf);
        const QList<QByteArray> lines = readFile(home.filePath("VEZ_Log.jsonl")).split('\n');
        QCOMPARE(lines.size(), 4);  // a, b, the report, and the last line end
        const QStringList expected = {
            "Files File Series VEZ (\u00B0C) Range (\u00B0C) a.csv P1 25.9 20 to 30 a.csv P2 25.9 20 to 30 b.VEZ stopped: ",
            "VERDICT: PASS",
            "File 1 of 2: a.csv",
            "SHA-256 " + QCryptographicHash::hash(kProbes, QCryptographicHash::Sha256).toHex(),
            "Entry #1 SHA-256 " + QCryptographicHash::hash(lines[0], QCryptographicHash::Sha256).toHex(),
            "File 2 of 2: b.VEZ",
            "The computation stopped:",
            "Entry #2 SHA-256 " + QCryptographicHash::hash(lines[1], QCryptographicHash::Sha256).toHex(),
            "Performed by",
            "Page 1 of ",
        };
        for (const QString &field : expected)
            QVERIFY2(text.contains(field), qPrintable(field + "\n--- in ---\n" + text));
        QCOMPARE(QJsonDocument::fromJson(lines[2]).object()["computations"].toArray().size(), 2);
    }

    // A reading list has no columns, data sets or row modes: its report names none.
    void readingListSettings()
    {
        QTemporaryDir home, data;
        const QString pdf = data.filePath("report.pdf");
        QCOMPARE(vezcalc({"--home", home.path(), "--fahrenheit", "--report", pdf,
                          writeFile(data.filePath("list.VEZ"), "68\r\n77/86\r\n")}).status, 0);
        const QString text = pdfText(pdf);
        const QString settings = text.section("Settings ", 1).section(" Input ", 0, 0);
        QCOMPARE(settings, QString("Activation energy 83.144 kJ/mole Energy sweep no Data in \u00B0F yes"));
        QVERIFY(text.contains("Reading list 2 20 27.5 23.75"));  // 68 F, and the pair 77/86 F as its midpoint
    }

    // A log that cannot be written leaves the report without an anchor, and it says why.
    void reportWithoutLog()
    {
        QTemporaryDir data;
        const QString notAFolder = writeFile(data.filePath("home"), "a file where the folder should be");
        const QString pdf = data.filePath("report.pdf");
        QCOMPARE(vezcalc({"--home", notAFolder, "--report", pdf, writeFile(data.filePath("probes.csv"), kProbes)}).status, 0);
        QVERIFY2(pdfText(pdf).contains("Entry not logged: The computation log " + QDir::toNativeSeparators(notAFolder)
                                       + "/VEZ_Log.jsonl could not be written: "),
                 qPrintable(pdfText(pdf)));
    }

    // No report from a run that stops, and none, not even in part, where it cannot be written.
    void noHalfReports()
    {
        QTemporaryDir home, data;
        const QString pdf = data.filePath("report.pdf");
        const Run stop = vezcalc({"--home", home.path(), "--column", "T", "--report", pdf,
                                  writeFile(data.filePath("empty.csv"), "T\r\n\r\n")});
        QCOMPARE(stop.status, 1);
        QVERIFY2(stop.err.endsWith("vezcalc: no report written: the computation stopped\n"), stop.err.constData());
        QVERIFY(!QFile::exists(pdf));

        const QString csv = writeFile(data.filePath("probes.csv"), kProbes);
        const Run missing = vezcalc({"--home", home.path(), "--report", data.filePath("gone/report.pdf"), csv});
        QCOMPARE(missing.status, 2);
        QVERIFY2(missing.err.contains("vezcalc: cannot write the report " + data.filePath("gone/report.pdf").toUtf8() + ": "),
                 missing.err.constData());
        QCOMPARE(QDir(data.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList({"empty.csv", "probes.csv"}));
    }
};

VEZ_TEST(RecordReportTest)
#include "recordreporttest.moc"
