// What vezcalc writes never lands on what it reads or keeps, and what it shows of a hostile name
// or cell is harmless: escaped, cut short, never a formula.
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>

using namespace clitest;

namespace {

const QByteArray kTwoProbes = "P1,P2\r\n20,30\r\n25,25\r\n";

} // namespace

class IntegrityTest : public QObject {
    Q_OBJECT
private slots:
    // An output onto an input (also through a folder of --summary), onto the log or its lock,
    // or onto another output is refused before anything is written.
    void outputsNeverOverwriteWhatTheRunKeeps_data()
    {
        QTest::addColumn<QStringList>("args");  // {HOME}, {DATA} replaced
        QTest::addColumn<QString>("message");
        QTest::newRow("report onto the input") << QStringList{"-q", "--report", "{DATA}/x.csv", "{DATA}/x.csv"}
                                               << "--report {DATA}/x.csv is the input file {DATA}/x.csv";
        QTest::newRow("report onto a file of the folder")
            << QStringList{"--summary", "{DATA}", "--report", "{DATA}/x.csv"} << "--report {DATA}/x.csv is the input file";
        QTest::newRow("output onto the log") << QStringList{"-o", "{HOME}/VEZ_Log.jsonl", "{DATA}/x.csv"}
                                             << "--output {HOME}/VEZ_Log.jsonl is the computation log";
        QTest::newRow("report onto the log") << QStringList{"--report", "{HOME}/VEZ_Log.jsonl", "{DATA}/x.csv"}
                                             << "--report {HOME}/VEZ_Log.jsonl is the computation log";
        QTest::newRow("output onto the lock") << QStringList{"-o", "{HOME}/VEZ_Log.jsonl.lock", "{DATA}/x.csv"}
                                              << "is the computation log's lock";
        QTest::newRow("report onto the output") << QStringList{"--report", "{DATA}/out", "-o", "{DATA}/out", "{DATA}/x.csv"}
                                                << "--report {DATA}/out is also --output";
    }
    void outputsNeverOverwriteWhatTheRunKeeps()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        QTemporaryDir home, data;
        const QString input = writeFile(data.filePath("x.csv"), kTwoProbes);
        QVERIFY(vezcalc({"--home", home.path(), input}).status == 0);
        const QByteArray log = readFile(home.filePath("VEZ_Log.jsonl"));
        const auto place = [&](QString s) { return s.replace("{HOME}", home.path()).replace("{DATA}", data.path()); };
        QStringList full{"--home", home.path()};
        for (const QString &a : args)
            full << place(a);
        const Run r = vezcalc(full);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(place(message).toUtf8()), r.err.constData());
        QCOMPARE(readFile(input), kTwoProbes);
        QCOMPARE(readFile(home.filePath("VEZ_Log.jsonl")), log);
        QVERIFY(!QFile::exists(data.filePath("out")));
    }

    // A pipe the command line names is still written.
    void namedStreamIsWritten()
    {
        QTemporaryDir data;
        const Run r = vezcalc({"-o", "/dev/stdout", writeFile(data.filePath("x.csv"), kTwoProbes)});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.startsWith("Data set\t"), r.out.constData());
    }

    // Control and bidi characters of a name or a cell reach no terminal, summary, trailer or
    // report raw; the log keeps the real name in escapes; a hostile cell is quoted short.
    void hostileNamesAndCells()
    {
        QTemporaryDir home, data;
        const QString name = QString::fromUtf8("\u202Ecod.csv");
        const QString file = writeFile(data.filePath(name), "P1\r\n20\r\nabc\x1b[2Jx\r\n");
        Run r = vezcalc({"--home", home.path(), file});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("abc\\x1B[2Jx") && !r.err.contains('\x1b'), r.err.constData());

        writeFile(data.filePath(name), kTwoProbes);
        r = vezcalc({"--home", home.path(), "-o", data.filePath("out.tsv"), file});
        QCOMPARE(r.status, 0);
        const QByteArray trailer = readFile(data.filePath("out.tsv"));
        QVERIFY2(trailer.contains("\r\n\r\n<U+202E>cod.csv\r\n"), trailer.constData());
        r = vezcalc({"--home", home.path(), "--summary", file});
        QVERIFY2(r.out.contains("<U+202E>cod.csv") && !r.out.contains("\xE2\x80\xAE"), r.out.constData());
        const QByteArray line = readFile(home.filePath("VEZ_Log.jsonl")).split('\n')[1];
        QVERIFY2(line.contains("\\u202e") && !line.contains("\xE2\x80\xAE"), line.constData());
        QCOMPARE(QJsonDocument::fromJson(line).object()["input"].toObject()["path"].toString(), QDir::toNativeSeparators(file));

        // 200,000 digits: quoted with 80 of them, the rest counted.
        writeFile(data.filePath("long.csv"), "P1\r\n20\r\n" + QByteArray(200000, '7') + "x\r\n");
        r = vezcalc({"--home", home.path(), data.filePath("long.csv")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.size() < 2000 && r.err.contains("\xE2\x80\xA6 (200001 characters)"), r.err.left(300).constData());
        QVERIFY(readFile(home.filePath("VEZ_Log.jsonl")).size() < 20000);
    }

    // A file name that is no UTF-8 (Latin-1 "n\xE9.csv") is read when named and when its folder
    // is summarised, and named with the byte as \xE9 on standard error, in the records, the
    // trailer and the log.
    void namesAreBytes()
    {
        QTemporaryDir home, data;
        writeFile(data.filePath("x.csv"), kTwoProbes);
        QFile latin1;
        const int fd = ::open(QFile::encodeName(data.path() + "/n").append("\xE9.csv").constData(), O_WRONLY | O_CREAT, 0600);
        QVERIFY(fd >= 0 && latin1.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        latin1.write(kTwoProbes);
        latin1.close();
        // The shell passes the bytes; QProcess would pass UTF-8.
        const auto run = [&](const QString &args) {
            QProcess p;
            p.setWorkingDirectory(data.path());
            p.start("sh", {"-c", "exec \"$0\" --home \"$1\" " + args, QStringLiteral(VEZ_BIN_DIR "/vezcalc"), home.path()});
            return finishVezcalc(p);
        };
        Run r = run("\"$(printf 'n\\351.csv')\"");
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("\r\n\r\nn\\xE9.csv\r\n"), r.out.constData());
        QVERIFY(readFile(home.filePath("VEZ_Log.jsonl")).contains("n\\\\xE9.csv\""));
        r = run("--summary .");
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("./n\\xE9.csv,P1,2,") && r.out.contains("./x.csv,P1,2,"), r.out.constData());
        r = run("--summary --format json \"$(printf 'n\\351.csv')\"");
        QCOMPARE(r.status, 0);
        QJsonParseError error;
        const QJsonObject records = QJsonDocument::fromJson(r.out, &error).object();
        QVERIFY2(error.error == QJsonParseError::NoError, r.out.constData());
        QCOMPARE(records["records"].toArray().first().toObject()["file"].toString(), QStringLiteral("n\\xE9.csv"));
        r = run("\"$(printf 'zz\\351.csv')\"");
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("cannot read zz\\xE9.csv: no such file"), r.err.constData());
    }

    // A name or label that a spreadsheet would take for a formula stays text in the result file.
    void formulaTextStaysText()
    {
        QTemporaryDir data;
        const QString list = writeFile(data.filePath("=cmd|' calc'!A1"), "20\r\n25\r\n");
        const Run r = vezcalc({"--type", "vez", list});
        QCOMPARE(r.status, 0);
        QVERIFY2(r.out.contains("\r\n'=cmd|' calc'!A1\r\n"), r.out.constData());
        const Run header = vezcalc({writeFile(data.filePath("h.csv"), "=HYPERLINK(1),@SUM(2)\r\n-20,30\r\n25,-25\r\n")});
        QCOMPARE(header.status, 0);
        QVERIFY2(header.out.contains("'=HYPERLINK(1)") && header.out.contains("'@SUM(2)")
                     && !header.out.contains("\t=") && !header.out.contains("\n="),
                 header.out.constData());
    }

    // The smaller faults, each with the message that names its cause.
    void causesNamed_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("unterminated quote") << QByteArray("P1,P2\r\n20,30\r\n\"5,6\r\n")
                                            << QByteArray("row 3: a quote opens a cell and is not closed on its line");
        QByteArray preamble;
        for (int i = 0; i < 30; ++i)
            preamble += "Logger export line " + QByteArray::number(i) + "\r\n";
        QTest::newRow("header past 30 lines") << preamble + "Time,P1\r\n2026-01-01 00:00,20\r\n2026-01-01 01:00,21\r\n"
                                              << QByteArray("no header line in the first 30 lines: is it a logger export?");
    }
    void causesNamed()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, message);
        QTemporaryDir home, data;
        const Run r = vezcalc({"--home", home.path(), writeFile(data.filePath("f.csv"), content)});
        QVERIFY(r.status != 0);
        QVERIFY2(r.err.contains(message), r.err.constData());
    }

    void danglingReportLinkNamed()
    {
        QTemporaryDir home, data;
        QVERIFY(QFile::link(data.filePath("gone.pdf"), data.filePath("report.pdf")));
        const Run r = vezcalc({"--home", home.path(), "--report", data.filePath("report.pdf"),
                               writeFile(data.filePath("x.csv"), kTwoProbes)});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("(a dangling link)"), r.err.constData());
    }
};

VEZ_TEST(IntegrityTest)
#include "integritytest.moc"
