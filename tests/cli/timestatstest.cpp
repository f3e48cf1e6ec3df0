#include "testregistry.h"
#include "vezcalcrun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// Ten-minute readings of two probes; P2 misses one and has a longer step after 00:30.
const QByteArray kTwoProbes = "Date,Time,P1,P2\r\n"
                              "01/01/2026,00:00,4,5\r\n"
                              "01/01/2026,00:10,8,9\r\n"
                              "01/01/2026,00:20,2,\r\n"
                              "01/01/2026,00:30,8,1\r\n"
                              "01/01/2026,00:40,5,5\r\n";

QMap<QByteArray, QByteArray> row(const QByteArray &out, int n)
{
    const QList<QByteArray> lines = out.trimmed().split('\n');
    const QList<QByteArray> keys = lines[0].split(','), values = lines[n].split(',');
    QMap<QByteArray, QByteArray> m;
    for (int i = 0; i < keys.size() && i < values.size(); ++i)
        m[keys[i]] = values[i];
    return m;
}

} // namespace

class TimeStatsTest : public QObject {
    Q_OBJECT
private slots:
    void statsPerProbe()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        const Run r = vezcalc({"--stats", "--tz", "UTC", "--limits", "2:8", path});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.count('\n'), 3);
        const auto p1 = row(r.out, 1), p2 = row(r.out, 2);
        QCOMPARE(p1["probe"], QByteArray("P1"));
        QCOMPARE(p1["readings"], QByteArray("5"));
        QCOMPARE(p1["first"], QByteArray("2026-01-01 00:00:00+00:00"));
        QCOMPARE(p1["min_c"], QByteArray("2"));
        QCOMPARE(p1["min_time"], QByteArray("2026-01-01 00:20:00+00:00"));
        QCOMPARE(p1["max_time"], QByteArray("2026-01-01 00:10:00+00:00"));  // the first of the two 8s
        QCOMPARE(p1["mean_c"], QByteArray("5.4"));
        QCOMPARE(p1["sd_c"], QByteArray("2.60768096208106"));
        QCOMPARE(p1["rolling_short"], QByteArray("1"));
        QCOMPARE(p1["excursions_above"], QByteArray("0"));
        QCOMPARE(p2["readings"], QByteArray("4"));
        QCOMPARE(p2["gaps"], QByteArray("1"));
        QCOMPARE(p2["gap_h"], QByteArray("0.166666666666667"));
        QCOMPARE(p2["above_h"], QByteArray("0.166666666666667"));
        QCOMPARE(p2["below_h"], QByteArray("0.166666666666667"));
        QCOMPARE(p2["excursions_below"], QByteArray("1"));
        // The same file with the whole-file computation: the same VEZ as the statistics.
        const Run table = vezcalc({"--column", "P1", path});
        QVERIFY(table.out.contains("\t" + p1["vez_c"] + "\r\n"));
    }

    // A semicolon export with decimal commas and day.month.year dates reads its times as the
    // load found them: the same figures as the comma file.
    void dayMonthYearExport()
    {
        QTemporaryDir dir;
        const QString comma = writeFile(dir, "two.csv", kTwoProbes);
        QByteArray semi = "Datum;Zeit;P1;P2\r\n"
                          "01.01.2026;00:00;4,0;5\r\n"
                          "01.01.2026;00:10;8,0;9\r\n"
                          "01.01.2026;00:20;2,0;\r\n"
                          "01.01.2026;00:30;8,0;1\r\n"
                          "01.01.2026;00:40;5,0;5\r\n";
        const QString dotted = writeFile(dir, "dotted.csv", semi);
        const Run a = vezcalc({"--stats", "--tz", "UTC", "--limits", "2:8", comma});
        const Run b = vezcalc({"--stats", "--tz", "UTC", "--limits", "2:8", dotted});
        QCOMPARE(b.status, 0);
        QCOMPARE(b.out, a.out);
        // One column of both, with an offset written on every stamp: read as written, whatever the zone.
        const QString stamped = writeFile(dir, "stamped.csv", "Zeitstempel;P1\r\n01.01.2026 01:00 +01:00;4,5\r\n"
                                                              "01.01.2026 01:10 +01:00;5,5\r\n");
        const Run c = vezcalc({"--stats", "--tz", "America/New_York", stamped});
        QCOMPARE(c.status, 0);
        QCOMPARE(row(c.out, 1)["first"], QByteArray("2025-12-31 19:00:00-05:00"));
    }

    void periodAndJson()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        const Run r = vezcalc({"--stats", "--format", "json", "--tz", "Europe/Berlin", "--from", "2026-01-01 00:10",
                               "--to", "2026-01-01 00:40", "--class", "cct", path});
        QCOMPARE(r.status, 0);
        const QJsonObject doc = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(doc["zone"].toString(), QString("Europe/Berlin"));
        const QJsonArray probes = doc["probes"].toArray();
        QCOMPARE(probes.size(), 2);
        const QJsonObject p1 = probes[0].toObject();
        QCOMPARE(p1["readings"].toInt(), 3);  // 00:10, 00:20 and 00:30, the file read in Berlin too
        QCOMPARE(p1["first"].toString(), QString("2026-01-01 00:10:00+01:00"));
        QCOMPARE(p1["min_c"].toDouble(), 2.0);
        QCOMPARE(p1["class_evaluation"].toArray().size(), 0);  // 8, 2, 8: within 2 to 8
        // P2: 9, an empty cell, 1. The window holding the 9 alone reads 9; the one holding the
        // 1 holds the 9 too and stays below 8.
        const QJsonArray verdicts = probes[1].toObject()["class_evaluation"].toArray();
        QCOMPARE(verdicts.size(), 2);
        QCOMPARE(verdicts[0].toObject()["side"].toString(), QString("above"));
        QCOMPARE(verdicts[0].toObject()["window_vez_c"].toDouble(), 9.0);
        QCOMPARE(verdicts[0].toObject()["verdict"].toString(), QString("outside the class: evaluate"));
        QCOMPARE(verdicts[1].toObject()["side"].toString(), QString("below"));
        QCOMPARE(verdicts[1].toObject()["verdict"].toString(), QString("within the class"));
        QVERIFY(verdicts[1].toObject()["peak_allowed"].isNull());
    }

    // Standard input and --output as for the other tables: the same bytes as the file on
    // standard output, and --output never over the file read.
    void inputAndOutput()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        const Run direct = vezcalc({"--stats", "--tz", "UTC", path});
        QCOMPARE(direct.status, 0);

        QProcess piped;
        piped.start(QStringLiteral(VEZ_BIN_DIR "/vezcalc"), {"--stats", "--tz", "UTC", "-"});
        piped.write(kTwoProbes);
        piped.closeWriteChannel();
        QVERIFY(piped.waitForFinished(60000));
        QCOMPARE(piped.exitCode(), 0);
        QCOMPARE(piped.readAllStandardOutput(), direct.out);

        const QString out = dir.filePath("stats.csv");
        const Run written = vezcalc({"--stats", "--tz", "UTC", "-o", out, path});
        QCOMPARE(written.status, 0);
        QVERIFY(written.out.isEmpty());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), direct.out);

        const Run over = vezcalc({"--stats", "--tz", "UTC", "--output", path, path});
        QCOMPARE(over.status, 2);
        QFile kept(path);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), kTwoProbes);
    }

    // A probe named like a formula stays text in a spreadsheet, as in every table vezcalc writes.
    void formulaNamesStayText()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "f.csv", "Date,Time,=SUM(A1),\"-1,5\"\r\n01/01/2026,00:00,4,5\r\n"
                                                     "01/01/2026,00:10,-8,9\r\n");
        const Run r = vezcalc({"--stats", "--tz", "UTC", path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QVERIFY2(lines[1].startsWith("'=SUM(A1),2,"), lines[1].constData());
        QVERIFY2(lines[2].startsWith("\"'-1,5\",2,"), lines[2].constData());
        QVERIFY2(lines[1].contains(",-8,"), lines[1].constData());  // a negative number stays a number
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("no timestamp column") << QByteArray("P1,P2\r\n4,5\r\n5,6\r\n") << QStringList{} << 1
                                             << QByteArray("has no timestamp column");
        QTest::newRow("unreadable time") << QByteArray("Date,Time,P1\r\n01/01/2026,00:00,4\r\n01/01/2026,00:10,4\r\n"
                                                       "01/01/2026,25:10,4\r\n")
                                         << QStringList{} << 1 << QByteArray("row 3: cannot read the time");
        QTest::newRow("time going backwards") << QByteArray("Date,Time,P1\r\n01/01/2026,00:00,4\r\n01/01/2026,00:20,4\r\n"
                                                            "01/01/2026,00:10,4\r\n")
                                              << QStringList{} << 1 << QByteArray("row 3: the time goes backwards");
        QTest::newRow("skipped when asked") << QByteArray("Date,Time,P1\r\n01/01/2026,00:00,4\r\n01/01/2026,00:20,4\r\n"
                                                          "01/01/2026,00:10,4\r\n")
                                            << QStringList{"--skip-bad-times"} << 0 << QByteArray();
        QTest::newRow("period without readings") << kTwoProbes << QStringList{"--from", "2027-01-01"} << 1
                                                 << QByteArray("no reading in the period");
        QTest::newRow("low not below high") << kTwoProbes << QStringList{"--limits", "8:2"} << 2
                                            << QByteArray("--limits takes LOW:HIGH");
        QTest::newRow("unknown zone") << kTwoProbes << QStringList{"--tz", "Nowhere/Town"} << 2
                                      << QByteArray("Nowhere/Town");
        QTest::newRow("bad rolling window") << kTwoProbes << QStringList{"--rolling", "30x"} << 2
                                            << QByteArray("--rolling takes");
        QTest::newRow("result file's form") << kTwoProbes << QStringList{"--format", "tsv"} << 2
                                            << QByteArray("--stats writes csv or json");
        QTest::newRow("with --summary") << kTwoProbes << QStringList{"--summary"} << 2
                                        << QByteArray("--stats and --summary exclude each other");
        QTest::newRow("unknown class") << kTwoProbes << QStringList{"--class=crt2"} << 2
                                       << QByteArray("--class takes crt or cct");
        QTest::newRow("unknown time rule") << kTwoProbes << QStringList{"--time-rule", "simpson"} << 2
                                           << QByteArray("--time-rule takes steps or trapezoid");
        QTest::newRow("misspelt option") << kTwoProbes << QStringList{"--limit", "2:8"} << 2
                                         << QByteArray("did you mean --limits?");
    }
    void refusals()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QByteArray, message);
        QTemporaryDir dir;
        const QString path = writeFile(dir, "f.csv", file);
        const Run r = vezcalc(QStringList{"--stats", "--tz", "UTC"} + options + QStringList{path});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        if (status != 0)
            QVERIFY(r.out.isEmpty());
    }
};

VEZ_TEST(TimeStatsTest)
#include "timestatstest.moc"
