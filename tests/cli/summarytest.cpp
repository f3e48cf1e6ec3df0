#include "testregistry.h"
#include "vezcalcrun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// The table's lines without their CR LF (the table ends with one).
QList<QByteArray> rows(const QByteArray &out)
{
    QList<QByteArray> l = out.split('\n');
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    for (QByteArray &line : l)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return l;
}

const QByteArray kHeader = "file,series,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,format,first,last,hours,below_h,"
                          "above_h,excursions,max_rolling_vez_c,max_rolling_after,unknown_h,sha256,size,log_seq";

// A row up to its stop field, without how the file was read and the time columns after it.
QByteArray withoutFormat(const QByteArray &row)
{
    bool quoted = false;
    int commas = 0;
    for (qsizetype i = 0; i < row.size(); ++i) {
        if (row[i] == '"')
            quoted = !quoted;
        else if (row[i] == ',' && !quoted && ++commas == 9)
            return row.left(i);
    }
    return row;
}
QList<QByteArray> withoutFormat(const QList<QByteArray> &rows)
{
    QList<QByteArray> out;
    for (const QByteArray &row : rows)
        out << (row == kHeader ? row : withoutFormat(row));
    return out;
}

} // namespace

// A table's lines with each stop cut to its message's first line (a stop keeps the whole
// message, its lines joined with " / ").
QList<QByteArray> firstStopLines(QList<QByteArray> lines)
{
    for (QByteArray &l : lines) {
        const qsizetype cut = l.indexOf(" / ");
        if (cut < 0)
            continue;
        l.truncate(cut);
        const qsizetype quote = l.lastIndexOf(",\"");
        if (quote >= 0)
            l.remove(quote + 1, 1);
    }
    return lines;
}

class SummaryTest : public QObject {
    Q_OBJECT
private slots:
    // Every VEZ of the summary is the one the single-file run writes for that file.
    void examplesMatchSingleRuns()
    {
        const Run r = vezcalc({"--summary", QStringLiteral(VEZ_EXAMPLES)});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.endsWith("\r\n"));
        const QList<QByteArray> table = rows(r.out);
        QCOMPARE(table.first(), kHeader);
        QStringList seenFiles;
        for (const QByteArray &line : table.mid(1)) {
            const QList<QByteArray> f = withoutFormat(line).split(',');
            QCOMPARE(f.size(), 9);
            QVERIFY2(f[8].isEmpty(), line.constData());
            const QString file = QString::fromLocal8Bit(f[0]);
            if (!seenFiles.contains(file))
                seenFiles << file;
            const Run single = vezcalc({file});
            QCOMPARE(single.status, 0);
            const QList<QByteArray> result = rows(single.out);
            QByteArray expected;
            for (const QByteArray &resultLine : result.mid(1)) {
                const QList<QByteArray> cells = resultLine.split('\t');
                if (cells.size() == 2 && (cells[0].startsWith(f[1] + " (") || f[1] == "Reading list"))
                    expected = cells[1];
            }
            QCOMPARE(f[3], expected);
            QVERIFY(f[2].toLong() > 0);
            QVERIFY(f[5].toDouble() <= f[7].toDouble() && f[7].toDouble() <= f[6].toDouble());
        }
        // Sorted as the window lists files, classical files among them.
        QCOMPARE(seenFiles.size(), 4);
        QVERIFY(seenFiles[0].endsWith("cold_room_numbered.csv") && seenFiles[1].endsWith("pharmacy_minmax.VEZ"));
    }

    // Hand-checked numbers: readings 20 and 25 give VEZ 22.8 (73.1 F); the row modes read the
    // row averages and the low/high midpoints.
    void numbersOfEachSeriesKind_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<QByteArray>>("expected");
        QTest::newRow("columns") << QStringList{}
                                 << QList<QByteArray>{"two.csv,P1,2,22.8,73.1,20,25,22.5,", "two.csv,P2,2,27.8,82.1,25,30,27.5,"};
        QTest::newRow("chosen column") << QStringList{"--column", "P2"} << QList<QByteArray>{"two.csv,P2,2,27.8,82.1,25,30,27.5,"};
        QTest::newRow("row average") << QStringList{"--row-average"}
                                     << QList<QByteArray>{"two.csv,Row average,2,25,77,25,25,25,"};
        QTest::newRow("row low/high") << QStringList{"--row-low-high"}
                                      << QList<QByteArray>{"two.csv,Row low/high,2,25,77,25,25,25,"};
        QTest::newRow("sweep names the energy")
            << QStringList{"--column", "P1", "--sweep"}
            << QList<QByteArray>{"two.csv,P1 (20.786 kJ/mole),2,22.6,72.6,20,25,22.5,"};
    }
    void numbersOfEachSeriesKind()
    {
        QFETCH(QStringList, options);
        QFETCH(QList<QByteArray>, expected);
        QTemporaryDir dir;
        writeFile(dir.filePath("two.csv"), "Date,Time,P1,P2\r\n12/05/2007,10:30,20,30\r\n12/05/2007,10:40,25,25\r\n");
        const Run r = vezcalc(QStringList{"--summary"} << options << "two.csv", dir.path());
        QCOMPARE(r.status, 0);
        const QList<QByteArray> table = rows(r.out);
        QCOMPARE(withoutFormat(table.mid(1, expected.size())), expected);
        if (!options.contains("--sweep"))
            QCOMPARE(table.size(), expected.size() + 1);
        else
            QCOMPARE(table.size(), 9);  // eight energies
    }

    // Time-weighted readings: each energy's VEZ is the weighted one the single run writes; the
    // count, range and mean are of the readings themselves (20 for 1 hour, 30 for 3).
    void timeWeightedSeries()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("hours.csv"), "Hours,T\r\n1,20\r\n3:00,30\r\n");
        const Run single = vezcalc({"--unequal-time", "--sweep", "hours.csv"}, dir.path());
        QCOMPARE(single.status, 0);
        const QList<QByteArray> result = rows(single.out);
        const Run r = vezcalc({"--summary", "--unequal-time", "--sweep", "hours.csv"}, dir.path());
        QCOMPARE(r.status, 0);
        const QList<QByteArray> table = rows(r.out);
        QCOMPARE(table.size(), 9);
        for (int i = 1; i <= 8; ++i) {
            const QList<QByteArray> cells = result.value(i).split('\t');
            QCOMPARE(cells.size(), 2);
            const QList<QByteArray> f = withoutFormat(table[i]).split(',');
            QCOMPARE(f.value(1), "Time-weighted (" + cells[0] + ")");
            QCOMPARE(f.value(3), cells[1]);
            QCOMPARE(QList<QByteArray>(f.mid(5)), (QList<QByteArray>{"20", "30", "25", ""}));
            QCOMPARE(f.value(2), "2");
        }
        QCOMPARE(withoutFormat(table[1]).split(',').value(3), "27.7");  // 20.786 kJ/mole, worked out by hand
    }

    // A file that stops gets its message and no numbers; the others go on; status 1. A name
    // with a comma or a quote is quoted.
    void stoppingFileAmongGoodOnes()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("logs"));
        writeFile(dir.filePath("logs/a,1.csv"), "T\r\n20\r\n");
        writeFile(dir.filePath("logs/b.csv"), "T\r\n\r\n");
        writeFile(dir.filePath("logs/c\"q.VEZ"), "20\r\n25\r\n");
        writeFile(dir.filePath("logs/d.csv"), "T\r\n20\r\n2x\r\n");
        writeFile(dir.filePath("logs/empty.csv"), "");
        writeFile(dir.filePath("logs/notes.txt"), "not a source file");
        writeFile(dir.filePath("logs/VEZ_Result.csv"), "Data set\tAll rows\r\n");
        writeFile(dir.filePath("e.VEZ"), "20/\r\n");
        const Run r = vezcalc({"--summary", "--column", "T", "logs", "e.VEZ"}, dir.path());
        QCOMPARE(r.status, 1);
        const QList<QByteArray> table = rows(r.out);
        const QByteArray sep = QDir::separator() == QLatin1Char('/') ? "/" : "\\";
        QCOMPARE(firstStopLines(withoutFormat(table)), (QList<QByteArray>{
                            kHeader,
                            "\"logs" + sep + "a,1.csv\",T,1,20,68,20,20,20,",
                            "logs" + sep + "b.csv,,,,,,,,The selected source file does not contain any data.",
                            "\"logs" + sep + "c\"\"q.VEZ\",Reading list,2,22.8,73.1,20,25,22.5,",
                            "logs" + sep + "d.csv,,,,,,,,\"row 2, column \"\"T\"\": \"\"2x\"\" is not a number\"",
                            "logs" + sep + "empty.csv,,,,,,,,\"no column \"\"T\"\"\"",
                            "e.VEZ,,,,,,,,There is an error in the data set. A slash exists at the",
                        }));
    }

    // A file without one data column computes nothing; it still gets its line.
    void emptyFileKeepsItsLine()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("empty.csv"), "");
        const Run r = vezcalc({"--summary", "empty.csv"}, dir.path());
        QCOMPARE(r.status, 1);
        QVERIFY(withoutFormat(rows(r.out).value(1)).startsWith("empty.csv,,,,,,,,\"The selected source file does not contain any data. / "));
    }

    // Only regular files are read: a FIFO would block the run for good and a device never
    // ends. Each gets its stop line naming what it is; the file beside them is computed.
    void fifoAndDeviceStopAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asFolder");
        QTest::newRow("FIFO named") << "fifo" << false;
        QTest::newRow("FIFO in a folder") << "fifo" << true;
        QTest::newRow("link to a device named") << "device" << false;
        QTest::newRow("link to a device in a folder") << "device" << true;
    }
    void fifoAndDeviceStopAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, asFolder);
        QTemporaryDir dir;
        const QString special = dir.filePath("special.VEZ");
        if (kind == "fifo")
            QCOMPARE(QProcess::execute("mkfifo", {special}), 0);
        else
            QVERIFY(QFile::link("/dev/zero", special));
        writeFile(dir.filePath("t.VEZ"), "20\r\n25\r\n");
        const Run r = asFolder ? vezcalc({"--summary", "."}, dir.path()) : vezcalc({"--summary", "special.VEZ", "t.VEZ"}, dir.path());
        QCOMPARE(r.status, asFolder && kind == "fifo" ? 0 : 1);  // a folder lists files only
        const QList<QByteArray> table = rows(r.out);
        QCOMPARE(withoutFormat(table.last()), (asFolder ? "." + QByteArray(1, QDir::separator().toLatin1()) + "t.VEZ" : QByteArray("t.VEZ"))
                                                  + ",Reading list,2,22.8,73.1,20,25,22.5,");
        if (r.status == 1) {
            QCOMPARE(table.size(), 3);
            QVERIFY2(table[1].contains(kind == "fifo" ? "FIFO" : "device"), table[1].constData());
        }
    }

    // Spreadsheets run a cell that starts with = + - @ (or a tab or CR) as a formula: text
    // cells get a leading ' so they stay text; numbers keep their sign.
    void formulaLikeTextStaysText()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("@SUM(A1).csv"), "=cmd|' /C calc'!A0,-5,+x\r\n-5,-5,-5\r\n");
        const Run r = vezcalc({"--summary", "@SUM(A1).csv"}, dir.path());
        QCOMPARE(r.status, 0);
        QList<QByteArray> table = rows(r.out);
        for (qsizetype i = 1; i < table.size(); ++i)
            table[i].truncate(table[i].lastIndexOf(',', table[i].lastIndexOf(',', table[i].lastIndexOf(',') - 1) - 1));  // no sha256,size,log_seq
        QCOMPARE(table, (QList<QByteArray>{
                                  kHeader,
                                  "'@SUM(A1).csv,'=cmd|' /C calc'!A0,1,-5,23,-5,-5,-5,,\"comma-separated, decimal point (regional setting)\",,,,,,,,,",
                                  "'@SUM(A1).csv,'-5,1,-5,23,-5,-5,-5,,\"comma-separated, decimal point (regional setting)\",,,,,,,,,",
                                  "'@SUM(A1).csv,'+x,1,-5,23,-5,-5,-5,,\"comma-separated, decimal point (regional setting)\",,,,,,,,,",
                              }));
    }

    // --output onto a file it reads would replace the logger data with the table.
    void outputOntoAnInputIsRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("single file") << QStringList{"--output", "logs/a.csv", "logs/a.csv"};
        QTest::newRow("summary of the file") << QStringList{"--summary", "--output", "logs/a.csv", "logs/a.csv"};
        QTest::newRow("summary of its folder") << QStringList{"--summary", "--output", "logs/a.csv", "logs"};
        QTest::newRow("through a link") << QStringList{"--summary", "--output", "link.csv", "logs"};
        QTest::newRow("another spelling") << QStringList{"--output", "logs/../logs/a.csv", "logs/a.csv"};
    }
    void outputOntoAnInputIsRefused()
    {
        QFETCH(QStringList, args);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("logs"));
        const QByteArray readings = "T\r\n20\r\n25\r\n";
        writeFile(dir.filePath("logs/a.csv"), readings);
        QVERIFY(QFile::link(dir.filePath("logs/a.csv"), dir.filePath("link.csv")));
        const Run r = vezcalc(args, dir.path());
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("would be overwritten"), r.err.constData());
        QFile f(dir.filePath("logs/a.csv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), readings);
    }

    // A file past what the loader takes is refused before a byte is read, naming the limit
    // (the files are sparse: no disk space is used).
    void fileTooLarge_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("limit");
        QTest::newRow("reading list past 1 GB") << "big.VEZ" << (qint64(1) << 30) + 1 << QByteArray("1073741824 bytes (1 GB)");
        QTest::newRow("CSV past 4 GB") << "big.csv" << (qint64(5) << 30) << QByteArray("4294967294 bytes (4.0 GB)");
    }
    void fileTooLarge()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QByteArray, limit);
        QTemporaryDir dir;
        QFile big(dir.filePath(name));
        QVERIFY(big.open(QIODevice::WriteOnly));
        if (!big.resize(size))
            QSKIP("no sparse file of that size here");
        big.close();
        const Run single = vezcalc({name}, dir.path());
        QCOMPARE(single.status, 2);
        QVERIFY2(single.err.contains("the program reads files of up to " + limit), single.err.constData());
        const Run summary = vezcalc({"--summary", name}, dir.path());
        QCOMPARE(summary.status, 1);
        QVERIFY2(rows(summary.out).value(1).contains("up to " + limit), summary.out.constData());
    }

    void usageErrors()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath("a.csv"), "T\r\n20\r\n");
        writeFile(dir.filePath("b.csv"), "T\r\n25\r\n");
        const Run several = vezcalc({"a.csv", "b.csv"}, dir.path());
        QCOMPARE(several.status, 2);
        QVERIFY(several.out.isEmpty());
        QCOMPARE(several.err.count('\n'), 1);
        QVERIFY(several.err.contains("--summary"));
        const Run missing = vezcalc({"--summary", "a.csv", "nothing-here"}, dir.path());
        QCOMPARE(missing.status, 2);
        QVERIFY(missing.out.isEmpty());
        // The energy is checked once for all files, as the single run checks it.
        const Run overflow = vezcalc({"--summary", "--energy", "1e400", "a.csv", "b.csv"}, dir.path());
        QCOMPARE(overflow.status, 1);
        QVERIFY2(overflow.err.contains("a number too large to compute with"), overflow.err.constData());
        QVERIFY(overflow.out.isEmpty());
    }

    // A file with timestamps: each probe's time columns are its --stats figures; a file
    // without them leaves the columns empty. --from/--to cut the summary as every computation.
    void timeColumns()
    {
        QTemporaryDir dir;
        const QByteArray file = "Date,Time,P1,P2\r\n01/01/2026,00:00,4,5\r\n01/01/2026,00:10,9,9\r\n"
                                "01/01/2026,00:20,2,\r\n01/01/2026,00:30,8,1\r\n";
        writeFile(dir.filePath("t.csv"), file);
        writeFile(dir.filePath("u.csv"), "P1\r\n4\r\n");
        const Run r = vezcalc({"--summary", "--tz", "UTC", "--limits", "2:8", "t.csv", "u.csv"}, dir.path());
        QCOMPARE(r.status, 0);
        const Run stats = vezcalc({"--stats", "--tz", "UTC", "--limits", "2:8", "t.csv"}, dir.path());
        const QList<QByteArray> table = rows(r.out), probes = rows(stats.out);
        QCOMPARE(table.size(), 4);
        const QList<QByteArray> keys = probes[0].split(',');
        for (int p = 1; p <= 2; ++p) {
            // The time columns, before sha256, size and log_seq.
            const QList<QByteArray> line = table[p].mid(table[p].lastIndexOf('"') + 2).split(',').mid(0, 9);
            const QList<QByteArray> values = probes[p].split(',');
            auto stat = [&](const char *key) { return values.value(keys.indexOf(key)); };
            const QByteArray excursions = QByteArray::number(stat("excursions_below").toInt()
                                                             + stat("excursions_above").toInt());
            QCOMPARE(line, (QList<QByteArray>{stat("first"), stat("last"), line.value(2), stat("below_h"),
                                              stat("above_h"), excursions, stat("max_rolling_vez_c"),
                                              stat("max_rolling_after"), stat("unknown_h")}));
        }
        auto tail = [&](int p) { return table[p].mid(table[p].lastIndexOf('"') + 2).split(','); };
        QCOMPARE(tail(1).mid(2, 2), (QList<QByteArray>{"0.666666666666667", "0"}));  // 4 x 10 min
        QCOMPARE(tail(2).value(5), "2");  // P2 above at 9, below at 1
        QVERIFY2(withoutLastFields(table[3]).endsWith(",,,,,,,,,"), table[3].constData());

        const Run cut = vezcalc({"--summary", "--tz", "UTC", "--from", "2026-01-01 00:10", "t.csv"}, dir.path());
        QVERIFY2(rows(cut.out).value(1).startsWith("t.csv,P1,3,"), cut.out.constData());
        QVERIFY2(rows(cut.out).value(1).contains(",2026-01-01 00:10:00+00:00,"), cut.out.constData());
    }
};

VEZ_TEST(SummaryTest)
#include "summarytest.moc"
