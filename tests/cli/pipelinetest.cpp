// vezcalc in pipelines: records streamed as files end, lists of files, records that join the
// computation log, and the warnings a script cannot silence.
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// Three timed rows with LF line ends; each file holding it yields one record per series, P1 and
// P2, which the record counts below rely on.
const QByteArray kProbes = "Time,P1,P2\n2026-01-01 00:00,20,25\n2026-01-01 01:00,25,20\n2026-01-01 02:00,22,21\n";

// The name is taken as Latin-1, so fixture names must be plain ASCII.
QString exportFixture(const char *file) { return QStringLiteral(VEZ_TEST_DATA "/exports/") + QString::fromLatin1(file); }

// The log's entries by sequence number.
QMap<qint64, QJsonObject> logEntries(const QString &home)
{
    // Keyed by "seq" so a record's log_seq finds its entry directly; a line without "seq" lands
    // under 0, and a later such line replaces it.
    QMap<qint64, QJsonObject> out;
    for (const QByteArray &line : readFile(home + QStringLiteral("/VEZ_Log.jsonl")).split('\n'))
        if (!line.isEmpty()) {
            const QJsonObject entry = QJsonDocument::fromJson(line).object();
            out.insert(entry.value("seq").toInteger(), entry);
        }
    return out;
}

// Splits on LF, drops empty pieces, then strips one trailing CR, so CRLF and LF output compare
// alike; "a\r\n\r\nb\n" gives "a", "", "b", because the middle piece was "\r" when the empties
// were removed.
QList<QByteArray> lines(const QByteArray &out)
{
    QList<QByteArray> l = out.split('\n');
    l.removeAll(QByteArray());
    for (QByteArray &line : l)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return l;
}

} // namespace

// One temporary folder serves every slot; initTestCase fills it, and runs use it as working
// directory so records name files relatively.
class PipelineTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        // "b c.csv" has a space in its name and one row more than a.csv, so its hash and size
        // differ; sub/deeper gives a nested folder for the recursive and non-recursive cases.
        writeFile(dir, "a.csv", kProbes);
        writeFile(dir, "b c.csv", kProbes + "2026-01-01 03:00,30,30\n");
        writeFile(dir, "list.VEZ", "20\n25\n");
        QDir(dir.path()).mkpath("sub/deeper");
        writeFile(dir, "sub/d.csv", kProbes);
        writeFile(dir, "sub/deeper/e.VEZ", "5\n6\n");
    }

    // The first record is out while a later file has not even been read: here standard input,
    // still open.
    void jsonlStreamsAsFilesEnd()
    {
        QProcess p;
        startVezcalc(p, {"--summary", "--format", "jsonl", "a.csv", "-"}, dir.path());
        QVERIFY(p.waitForStarted());
        QByteArray first;
        // Polls up to 100 times at 100 ms for the first full line while standard input is still
        // open, so a record here proves a.csv was emitted before "-" was read.
        for (int i = 0; i < 100 && !first.contains('\n'); ++i) {
            p.waitForReadyRead(100);
            first += p.readAllStandardOutput();
        }
        QVERIFY2(first.startsWith("{\"file\": \"a.csv\""), first.constData());
        Run r = finishVezcalc(p, "9\n11\n");
        // The bytes already taken are put back in front, so the parse below sees the whole stream.
        r.out.prepend(first);
        QCOMPARE(r.status, 0);
        const QList<QByteArray> records = lines(r.out);
        QCOMPARE(records.size(), 3);  // P1, P2, then standard input's reading list
        for (const QByteArray &record : records)
            QVERIFY2(QJsonDocument::fromJson(record).isObject(), record.constData());
        QCOMPARE(QJsonDocument::fromJson(records[2]).object().value("file").toString(), QString("-"));
    }

    // Every form names the bytes computed and the log line of its file.
    void recordsJoinTheLog_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("json") << "json";
        QTest::newRow("jsonl") << "jsonl";
        QTest::newRow("csv") << "csv";
        QTest::newRow("summary") << "";
    }
    void recordsJoinTheLog()
    {
        QFETCH(QString, format);
        QTemporaryDir home;
        QStringList args{"--home", home.path(), "--summary", "a.csv", "b c.csv", "missing-later.csv"};
        // No header line, so this third file stops the run and status is 1, yet it still gets a
        // record and a log entry: 2 + 2 + 1 records, 3 entries.
        writeFile(dir, "missing-later.csv", "no header at all\n");
        if (!format.isEmpty())
            args << "--format" << format;
        const Run r = vezcalc(args, dir.path());
        QCOMPARE(r.status, 1);  // the third file stops
        // (file, sha256, size, log_seq) of each record, from whichever form.
        QList<QStringList> found;
        if (format == "json") {
            for (const QJsonValue v : QJsonDocument::fromJson(r.out).object().value("records").toArray()) {
                const QJsonObject o = v.toObject();
                found << QStringList{o["file"].toString(), o["sha256"].toString(), QString::number(o["size"].toInteger()),
                                     QString::number(o["log_seq"].toInteger())};
            }
        } else if (format == "jsonl") {
            for (const QByteArray &line : lines(r.out)) {
                const QJsonObject o = QJsonDocument::fromJson(line).object();
                found << QStringList{o["file"].toString(), o["sha256"].toString(), QString::number(o["size"].toInteger()),
                                     QString::number(o["log_seq"].toInteger())};
            }
        } else {
            const QList<QByteArray> table = lines(r.out);
            QVERIFY2(table.first().endsWith(",sha256,size,log_seq"), table.first().constData());
            for (const QByteArray &row : table.mid(1)) {
                // Counting from the end picks sha256, size and log_seq whatever columns lie
                // between; the file name is first, and no fixture name holds a comma.
                const QList<QByteArray> f = row.split(',');
                found << QStringList{QString::fromUtf8(f.first()), QString::fromLatin1(f[f.size() - 3]),
                                     QString::fromLatin1(f[f.size() - 2]), QString::fromLatin1(f.last())};
            }
        }
        QCOMPARE(found.size(), 5);
        const QMap<qint64, QJsonObject> log = logEntries(home.path());
        QCOMPARE(log.size(), 3);
        for (const QStringList &record : found) {
            // Hash and size are recomputed from the file on disk, then matched against the log
            // entry the record points at.
            const QByteArray bytes = readFile(dir.filePath(record[0]));
            QCOMPARE(record[1], QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
            QCOMPARE(record[2], QString::number(bytes.size()));
            const QJsonObject input = log.value(record[3].toLongLong()).value("input").toObject();
            QCOMPARE(input.value("sha256").toString(), record[1]);
            QVERIFY2(input.value("path").toString().endsWith(record[0]), qPrintable(record.join(' ')));
        }
    }

    // Names from a list, NUL- or line-separated; folders with and without their subfolders;
    // the run's own output never one of its inputs.
    void listsAndFolders()
    {
        // Mixed CRLF and LF ends and a blank line; "sub" is a folder read without its subfolder,
        // hence the one warning expected below.
        writeFile(dir, "names.txt", "a.csv\r\nb c.csv\n\nsub\n");
        // The length is needed because a char literal would stop at the first NUL: 8 + 1 + 7 + 1 =
        // 17 bytes.
        QByteArray nul("list.VEZ\0b c.csv\0", 17);
        writeFile(dir, "names.nul", nul);
        struct Case {
            QStringList args;
            QByteArray input;
            QList<QByteArray> files;  // the file of each record, in order
            QByteArray err;           // standard error holds it
        };
        // A reading list gives one record, each CSV two, one per series.
        const QList<Case> cases = {
            {{"--files-from", "names.txt"}, {}, {"a.csv", "a.csv", "b c.csv", "b c.csv", "sub/d.csv", "sub/d.csv"},
             "vezcalc: sub/deeper: subfolder not read (use --recursive)\n"},
            {{"--files-from", "-", "-0"}, nul, {"list.VEZ", "b c.csv", "b c.csv"}, {}},
            {{"--recursive", "sub"}, {}, {"sub/d.csv", "sub/d.csv", "sub/deeper/e.VEZ"}, {}},
        };
        for (const Case &c : cases) {
            const Run r = vezcalc(QStringList{"--format", "jsonl"} + c.args, dir.path(), c.input);
            QCOMPARE(r.status, 0);
            QList<QByteArray> files;
            for (const QByteArray &line : lines(r.out))
                files << QJsonDocument::fromJson(line).object().value("file").toString().toUtf8();
            QCOMPARE(files, c.files);
            // An empty expected text is contained in any output, so only the count on the next
            // line binds in that case.
            QVERIFY2(r.err.contains(c.err), r.err.constData());
            QCOMPARE(r.err.count("subfolder not read"), c.err.isEmpty() ? 0 : 1);
        }
        // A second summary of the folder into a file of that folder reads the same files.
        QTemporaryDir again;
        writeFile(again, "a.csv", kProbes);
        // On the second run summary.csv already lies in the summarised folder; an equal line count
        // shows it was not taken as an input.
        const QStringList twice{"--summary", ".", "-o", "summary.csv"};
        QCOMPARE(vezcalc(twice, again.path()).status, 0);
        const QByteArray first = readFile(again.filePath("summary.csv"));
        const Run second = vezcalc(twice, again.path());
        QCOMPARE(second.status, 0);
        QCOMPARE(lines(readFile(again.filePath("summary.csv"))).size(), lines(first).size());

        // The list of names and the data file both claim standard input, which is refused with
        // status 2.
        const Run both = vezcalc({"--format", "jsonl", "--files-from", "-", "-"}, dir.path(), "a.csv\n");
        QCOMPARE(both.status, 2);
        QVERIFY2(both.err.contains("cannot be read from it too"), both.err.constData());
        // A list of files without --summary is refused with status 2.
        QCOMPARE(vezcalc({"--files-from", "names.txt"}, dir.path()).status, 2);  // one table needs --summary
    }

    // What changes a result is said with -q; --strict refuses it.
    void resultWarnings_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("warning");
        // "83,144" uses a comma, which the warning says is read as 83.
        QTest::newRow("energy") << QStringList{"--energy", "83,144", "a.csv"} << QByteArray("is read as 83 kJ/mole");
        QTest::newRow("column left out") << QStringList{exportFixture("fahrenheit_humidity.csv")}
                                         << QByteArray("left out: RH [%] (humidity)");
    }
    void resultWarnings()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, warning);
        // -q does not silence the warning, and the result is still printed.
        const Run quiet = vezcalc(QStringList{"-q"} + args, dir.path());
        QCOMPARE(quiet.status, 0);
        QVERIFY2(quiet.err.contains(warning), quiet.err.constData());
        QVERIFY(!quiet.out.isEmpty());
        const Run strict = vezcalc(QStringList{"-q", "--strict"} + args, dir.path());
        QCOMPARE(strict.status, 1);
        QVERIFY2(strict.err.contains(warning) && strict.err.contains("(stopped: --strict)"), strict.err.constData());
        QVERIFY(strict.out.isEmpty());
        // In a summary the file stops with it, and the others go on.
        const Run summary = vezcalc(QStringList{"-q", "--strict", "--summary", "--format", "jsonl", "list.VEZ"} + args,
                                    dir.path());
        QCOMPARE(summary.status, 1);
        const QList<QByteArray> records = lines(summary.out);
        // The energy case returns early: the warning holds for every file, so nothing is computed.
        if (warning.contains("energy") || warning.contains("kJ")) {
            QVERIFY(records.isEmpty());  // the energy holds for every file: nothing computed
            return;
        }
        // The reading list's record with no stop, then the export's record whose stop quotes the
        // warning.
        QCOMPARE(records.size(), 2);
        QVERIFY(QJsonDocument::fromJson(records[0]).object().value("stop").isNull());
        QVERIFY(QJsonDocument::fromJson(records[1]).object().value("stop").toString().contains(warning));
    }
};

VEZ_TEST(PipelineTest)
#include "pipelinetest.moc"
