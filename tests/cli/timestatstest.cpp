/*
 * Runs the built vezcalc with --stats on small CSV files written into temporary folders and checks
 * the per-probe statistics, their JSON form, storage-class verdicts and the refusals. Each slot
 * writes its input with writeFile and runs vezcalc through the shared helper, which returns the
 * exit status, standard output and standard error. Fields are then read by name: row() pairs the
 * CSV header with one line, and the JSON slots parse the output with QJsonDocument. Several slots
 * also run the plain table or --summary on the same file and require the very same VEZ digits, so
 * the different computation paths must agree. refusals_data supplies rows of file, options, status
 * and message fragment to refusals.
 */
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

// Maps the header's column names to line n's values, so a test reads a field by name instead of by
// position.
QMap<QByteArray, QByteArray> row(const QByteArray &out, int n)
{
    // Trimming drops the final line end, so no empty element follows the last line. The split is
    // on '\n' only, so the last field of every line but the final one keeps its '\r'.
    const QList<QByteArray> lines = out.trimmed().split('\n');
    // n must be an existing line index: 0 is the header and probe k sits on line k.
    const QList<QByteArray> keys = lines[0].split(','), values = lines[n].split(',');
    QMap<QByteArray, QByteArray> m;
    // The loop stops at the shorter list. When a row is read from a const map, a name with no
    // value gives an empty QByteArray, which then fails the QCOMPARE instead of crashing.
    for (int i = 0; i < keys.size() && i < values.size(); ++i)
        m[keys[i]] = values[i];
    return m;
}

} // namespace

// QtTest runs each private slot as a test, and a slot named X_data feeds its rows to slot X.
class TimeStatsTest : public QObject {
    Q_OBJECT
private slots:
    // P1's readings are 4, 8, 2, 8 and 5, so the mean is 27/5 = 5.4. The squared deviations add up
    // to 27.2, and 27.2/4 = 6.8 gives sqrt(6.8) = 2.6077, which is the sample standard deviation
    // (divisor n-1). P2 lacks its 00:20 reading, so it has four readings and one ten-minute gap.
    void statsPerProbe()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        const Run r = vezcalc({"--stats", "--tz", "UTC", "--limits", "2:8", path});
        QCOMPARE(r.status, 0);
        // Three line ends: the header and one line for each of the two probes.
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
        // The missing 00:20 reading of P2 leaves one ten-minute step uncovered: 10/60 h.
        QCOMPARE(p2["gap_h"], QByteArray("0.166666666666667"));
        // P2's 9 is the only reading above the upper limit 8, and it holds for one ten-minute
        // step. Its 1 below 2 gives below_h the same 1/6 h.
        QCOMPARE(p2["above_h"], QByteArray("0.166666666666667"));
        QCOMPARE(p2["below_h"], QByteArray("0.166666666666667"));
        QCOMPARE(p2["excursions_below"], QByteArray("1"));
        // The same file with the whole-file computation: the same VEZ as the statistics.
        const Run table = vezcalc({"--column", "P1", path});
        // The statistics' vez_c text must appear verbatim as the last tab field of a plain table
        // line, so both paths must format the same digits.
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
        // The semicolon file gives byte-for-byte the same output, so decimal commas and
        // day.month.year dates are read into the same values and times.
        QCOMPARE(b.out, a.out);
        // One column of both, with an offset written on every stamp: read as written, whatever the zone.
        const QString stamped = writeFile(dir, "stamped.csv", "Zeitstempel;P1\r\n01.01.2026 01:00 +01:00;4,5\r\n"
                                                              "01.01.2026 01:10 +01:00;5,5\r\n");
        // Each stamp carries +01:00, so 01:00+01:00 is 00:00 UTC. New York at UTC-5 shows that as
        // 19:00 on the day before, which means --tz only sets the zone the times are written in.
        const Run c = vezcalc({"--stats", "--tz", "America/New_York", stamped});
        QCOMPARE(c.status, 0);
        QCOMPARE(row(c.out, 1)["first"], QByteArray("2025-12-31 19:00:00-05:00"));
    }

    // Checks a period in a named zone, the JSON form of the statistics and the cct class verdicts.
    // The file's wall-clock times are read as Berlin times. The --to time itself is outside the
    // period, so the reading at 00:40 is not counted.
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
        // P2: 9, an empty cell, 1. Half an hour is no 24-hour window: the record is judged
        // whole (9 and 1), and says so.
        const QJsonArray verdicts = probes[1].toObject()["class_evaluation"].toArray();
        // One verdict for each side of the range, above and below, since P2 has readings on both
        // sides.
        QCOMPARE(verdicts.size(), 2);
        QCOMPARE(verdicts[0].toObject()["side"].toString(), QString("above"));
        QVERIFY(verdicts[0].toObject()["window_note"].toString().startsWith("record shorter than 24 h"));
        // Although 9 is read, the VEZ of 9 and 1 together stays below 8.
        QVERIFY(verdicts[0].toObject()["window_vez_c"].toDouble() < 8);
        QCOMPARE(verdicts[0].toObject()["verdict"].toString(), QString("within the class"));
        QCOMPARE(verdicts[1].toObject()["side"].toString(), QString("below"));
        QCOMPARE(verdicts[1].toObject()["verdict"].toString(), QString("within the class"));
        // Under cct, which equals the own class range=2:8,allowed=0:15, P2's low reading of 1 lies
        // inside the allowed 0 to 15.
        QCOMPARE(verdicts[1].toObject()["peak_allowed"].toBool(), true);
        QCOMPARE(verdicts[1].toObject()["spike_allowed"].toBool(), true);
    }

    // A class of the user's own with the bounds of a named class judges as it does; tighter
    // bounds, as a manufacturer may set them, judge by themselves.
    void ownClassJudgesByItsBounds()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        // Runs the JSON statistics with the given class and returns the verdicts of P2, the second
        // probe. If the output is not JSON, the chain yields an empty array and the size checks
        // fail.
        auto verdicts = [&](const QString &storageClass) {
            const Run r = vezcalc({"--stats", "--format", "json", "--tz", "UTC", "--class", storageClass, path});
            return QJsonDocument::fromJson(r.out).object()["probes"].toArray()[1].toObject()["class_evaluation"].toArray();
        };
        const QJsonArray cct = verdicts("cct");
        QCOMPARE(cct.size(), 2);
        // The whole arrays must be equal, notes and verdict texts included, when cct's bounds are
        // written out as an own class.
        QCOMPARE(verdicts("range=2:8,allowed=0:15,window=24h,vez=8"), cct);
        // P2's 9 is above the allowed 8.5, but the spike bound 9.5 admits it. No spike bound is
        // given on the low side, so the 1 under 1.5 is judged outside.
        const QJsonArray tight = verdicts("range=2:8,allowed=1.5:8.5,spikes=9.5:1h,window=24h,vez=8,name=Vaccine X");
        QCOMPARE(tight.size(), 2);
        QCOMPARE(tight[0].toObject()["peak_allowed"].toBool(), true);  // 9: a spike, up to 9.5
        QCOMPARE(tight[0].toObject()["verdict"].toString(), QString("within the class"));
        QCOMPARE(tight[1].toObject()["peak_allowed"].toBool(), false);  // 1, below 1.5
        QVERIFY(tight[1].toObject()["verdict"].toString().startsWith("outside the class"));
    }

    // Readings sharing a time: every path counts each reading, shares the time's weight and
    // averages the terms; the whole record's rolling window is the whole record's VEZ.
    void repeatedTimesGiveOneAnswer()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "r.csv", "Date,Time,P1\r\n01/01/2026,00:00,5\r\n01/01/2026,00:10,5\r\n"
                                                     "01/01/2026,00:10,25\r\n01/01/2026,00:20,5\r\n"
                                                     "01/01/2026,00:30,5\r\n01/01/2026,00:40,5\r\n");
        // Both the equal-weight path and the time-weighted path must give the same counts and the
        // same VEZ on every output.
        for (const bool weighted : {false, true}) {
            // The 50-minute rolling window is at least the record's 40-minute span, so its largest
            // VEZ must be the record's own.
            QStringList options{"--tz", "UTC", "--rolling", "50min"};
            if (weighted)
                options << "--unequal-time";
            const Run stats = vezcalc(QStringList{"--stats", "--limits", "2:8"} + options + QStringList{path});
            QCOMPARE(stats.status, 0);
            const auto p = row(stats.out, 1);
            QCOMPARE(p["readings"], QByteArray("6"));
            QCOMPARE(p["max_c"], QByteArray("25"));
            QCOMPARE(p["weights"], weighted ? QByteArray("time") : QByteArray("equal"));
            QCOMPARE(p["max_rolling_vez_c"], p["vez_c"]);
            // 0.0833 h is 5 minutes: the 25 and the 5 stamped 00:10 split that ten-minute step
            // equally.
            QCOMPARE(p["above_h"], QByteArray("0.0833333333333333"));  // the 25's share of 00:10
            const Run plain = vezcalc(options + QStringList{"--column", "P1", path});
            QCOMPARE(plain.status, 0);
            // The plain table, run with the same options, must print the statistics' VEZ as its
            // last field.
            QVERIFY2(plain.out.contains("\t" + p["vez_c"] + "\r\n"), plain.out.constData());
            const Run summary = vezcalc(QStringList{"--summary"} + options + QStringList{path});
            QCOMPARE(summary.status, 0);
            // The summary line holds the reading count 6 directly followed by the same VEZ.
            QVERIFY2(summary.out.contains(",6," + p["vez_c"] + ","), summary.out.constData());
        }
    }

    // The machine's zone is TZ; a wall-clock time the clocks skip is refused with its row, or
    // skipped (and nowhere counted) when asked.
    void zonesAndSkippedTimes()
    {
        QTemporaryDir dir;
        // On this day Berlin's clocks jump from 02:00 to 03:00, so row 3's wall-clock 02:00 has no
        // local time there.
        const QString path = writeFile(dir, "spring.csv", "Date,Time,P1\r\n03/29/2026,01:00,5\r\n03/29/2026,01:30,5\r\n"
                                                          "03/29/2026,02:00,30\r\n03/29/2026,03:00,5\r\n"
                                                          "03/29/2026,03:30,5\r\n");
        // No --tz is given: the zone comes only from TZ in vezcalc's environment.
        const Run refused = vezcalc({"--stats", path}, {}, {}, {"TZ=Europe/Berlin"});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("row 3: 2026-03-29 02:00 does not exist in Europe/Berlin: the clocks moved forward"),
                 refused.err.constData());
        // The time-weighted table run refuses the same row when the zone is given by --tz.
        const Run plain = vezcalc({"--unequal-time", "--tz", "Europe/Berlin", path});
        QCOMPARE(plain.status, 1);
        QVERIFY2(plain.err.contains("2026-03-29 02:00 does not exist"), plain.err.constData());
        // Skipping drops the row with the 30, leaving four readings whose largest value is 5.
        const Run skipped = vezcalc({"--stats", "--skip-bad-times", path}, {}, {}, {"TZ=Europe/Berlin"});
        QCOMPARE(skipped.status, 0);
        QCOMPARE(row(skipped.out, 1)["readings"], QByteArray("4"));
        QCOMPARE(row(skipped.out, 1)["max_c"], QByteArray("5"));
        // 01:00 comes before the change, so it carries the winter offset +01:00.
        QCOMPARE(row(skipped.out, 1)["first"], QByteArray("2026-03-29 01:00:00+01:00"));
        const Run records = vezcalc({"--unequal-time", "--skip-bad-times", "--format", "csv", "--tz", "Europe/Berlin", path});
        QCOMPARE(records.status, 0);
        QVERIFY2(records.out.contains(",4,5,41,5,5,5,"), records.out.constData());  // readings, VEZ, min, max, mean
        const Run table = vezcalc({"--unequal-time", "--skip-bad-times", "--tz", "Europe/Berlin", path});
        QCOMPARE(table.status, 0);
        // The table run names the skipped row on standard error, even though the statistics count
        // it nowhere.
        QVERIFY2(table.err.contains("row 3 skipped: its local time does not exist (the clocks moved forward)"),
                 table.err.constData());
    }

    // The nominal interval and the outage threshold, named by -v; --max-gap sets the threshold.
    void nominalIntervalAndMaxGap()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", kTwoProbes);
        // Only the status of the --stats run is checked here; the messages are checked on the
        // table runs below.
        const Run v = vezcalc({"--stats", "-v", "--tz", "UTC", path});
        QCOMPARE(v.status, 0);
        const Run table = vezcalc({"-v", "--tz", "UTC", "--column", "P1", path});
        // With ten-minute steps, the default outage threshold shows as 20 min.
        QVERIFY2(table.err.contains("10 min steps, outage above 20 min"), table.err.constData());
        const Run gap = vezcalc({"-v", "--tz", "UTC", "--max-gap", "90min", "--column", "P1", path});
        QVERIFY2(gap.err.contains("10 min steps, outage above 90 min"), gap.err.constData());
        // A --max-gap value that is not a duration is a usage error, status 2.
        const Run bad = vezcalc({"--stats", "--max-gap", "soon", path});
        QCOMPARE(bad.status, 2);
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
        // "-" makes vezcalc read standard input. The process is started directly here, so the test
        // can write into it.
        piped.start(QStringLiteral(VEZ_BIN_DIR "/vezcalc"), {"--stats", "--tz", "UTC", "-"});
        piped.write(kTwoProbes);
        // Closing the write channel gives vezcalc its end of input. Without it, the wait would
        // only end at the 60-second time-out.
        piped.closeWriteChannel();
        QVERIFY(piped.waitForFinished(60000));
        QCOMPARE(piped.exitCode(), 0);
        QCOMPARE(piped.readAllStandardOutput(), direct.out);

        const QString out = dir.filePath("stats.csv");
        const Run written = vezcalc({"--stats", "--tz", "UTC", "-o", out, path});
        QCOMPARE(written.status, 0);
        // With -o, the result goes only to the file and nothing reaches standard output.
        QVERIFY(written.out.isEmpty());
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), direct.out);

        // An --output path equal to the input path is refused as a usage error, and the input file
        // keeps its bytes.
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
        // The quoted "-1,5" is a single column name that contains a comma.
        const QString path = writeFile(dir, "f.csv", "Date,Time,=SUM(A1),\"-1,5\"\r\n01/01/2026,00:00,4,5\r\n"
                                                     "01/01/2026,00:10,-8,9\r\n");
        const Run r = vezcalc({"--stats", "--tz", "UTC", path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // The name gets a leading apostrophe so that a spreadsheet shows it as text. The 2 after
        // it is the reading count.
        QVERIFY2(lines[1].startsWith("'=SUM(A1),2,"), lines[1].constData());
        // A name with a comma stays quoted, and the apostrophe goes inside the quotes.
        QVERIFY2(lines[2].startsWith("\"'-1,5\",2,"), lines[2].constData());
        QVERIFY2(lines[1].contains(",-8,"), lines[1].constData());  // a negative number stays a number
    }

    // Status 1 marks a refused file or period, and status 2 a refused option, as the rows show.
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
        // The empty message is contained in any standard error, so this row checks only the status
        // 0.
        QTest::newRow("skipped when asked") << QByteArray("Date,Time,P1\r\n01/01/2026,00:00,4\r\n01/01/2026,00:20,4\r\n"
                                                          "01/01/2026,00:10,4\r\n")
                                            << QStringList{"--skip-bad-times"} << 0 << QByteArray();
        QTest::newRow("period without readings") << kTwoProbes << QStringList{"--from", "2027-01-01"} << 1
                                                 << QByteArray("no reading in the period");
        QTest::newRow("low not below high") << kTwoProbes << QStringList{"--limits", "8:2"} << 2
                                            << QByteArray("--limits takes LOW:HIGH");
        // This row's --tz comes after the fixed --tz UTC that refusals adds, and it is still
        // refused.
        QTest::newRow("unknown zone") << kTwoProbes << QStringList{"--tz", "Nowhere/Town"} << 2
                                      << QByteArray("vezcalc: --tz Nowhere/Town is no time zone this system knows: "
                                                    "give a zone name such as Europe/Berlin or UTC");
        QTest::newRow("bad rolling window") << kTwoProbes << QStringList{"--rolling", "30x"} << 2
                                            << QByteArray("--rolling takes");
        QTest::newRow("result file's form") << kTwoProbes << QStringList{"--format", "tsv"} << 2
                                            << QByteArray("--stats writes csv or json");
        QTest::newRow("with --summary") << kTwoProbes << QStringList{"--summary"} << 2
                                        << QByteArray("--stats and --summary exclude each other");
        QTest::newRow("with --report") << kTwoProbes << QStringList{"--report", "r.pdf"} << 2
                                       << QByteArray("--stats and --report exclude each other");
        QTest::newRow("unknown class") << kTwoProbes << QStringList{"--class=crt2"} << 2
                                       << QByteArray("--class takes crt, cct, cct-spikes or a class of your own");
        QTest::newRow("own class without its window") << kTwoProbes << QStringList{"--class", "range=2:8,allowed=0:15,vez=8"}
                                                      << 2 << QByteArray("needs range, allowed, window and vez");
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
        // Every row runs with --stats and --tz UTC, followed by the row's own options and then the
        // file.
        const Run r = vezcalc(QStringList{"--stats", "--tz", "UTC"} + options + QStringList{path});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(message), r.err.constData());
        // A refused run must write nothing to standard output.
        if (status != 0)
            QVERIFY(r.out.isEmpty());
    }
};

VEZ_TEST(TimeStatsTest)
#include "timestatstest.moc"
