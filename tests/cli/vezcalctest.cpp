/*
 * Checks the built vezcalc's plain result table, its validation report, its messages and exit
 * statuses, and how it treats odd inputs and outputs: full disks, pipes, FIFOs, links, devices,
 * folders and binary files. Most slots write an input into a temporary folder and run vezcalc
 * through the shared vezcalc() helper, then compare the status, standard output and standard
 * error. lostOutputFails instead starts it through /bin/sh so that it can redirect output and set
 * limits. The statuses checked are 0 for success, 1 for refused content, and 2 for usage errors
 * and files that cannot be read or written.
 */
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// Splits on '\n' only, so each line keeps its '\r', and a final line end leaves an empty last
// element.
QList<QByteArray> lines(const QByteArray &out) { return out.split('\n'); }

} // namespace

class VezcalcTest : public QObject {
    Q_OBJECT
private slots:
    // The validation report needs no FILE; it prints its verdict and writes the PDF.
    void validationReport()
    {
        QTemporaryDir dir;
        // A path with spaces checks that the name is taken whole.
        const QString path = dir.filePath("KALORIX II - Validation.pdf");
        const Run r = vezcalc({"--validation-report", path});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("VERDICT: PASS - all 11 reference cases computed as expected.\n"));
        QFile pdf(path);
        // A PDF file begins with the bytes "%PDF-".
        QVERIFY(pdf.open(QIODevice::ReadOnly) && pdf.read(5) == "%PDF-");
        // A report path inside a folder that does not exist gives status 2.
        QCOMPARE(vezcalc({"--validation-report", dir.filePath("no/such/folder/x.pdf")}).status, 2);
    }

    // Two probes, each with two readings, give the tab-separated table followed by its trailer.
    void csvTableAndTrailer()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, "two.csv", "Date,Time,P1,P2\r\n12/05/2007,10:30,20,30\r\n12/05/2007,10:40,25,25\r\n");
        const Run r = vezcalc({path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> l = lines(r.out);
        QCOMPARE(l[0], QByteArray("Data set\tAll rows\r"));
        // With 83.144 kJ/mole, 20 and 25 give 22.8, above their mean of 22.5, because the
        // exponential weighs the warmer reading more.
        QCOMPARE(l[1], QByteArray("P1 (83.144 kJ/mole)\t22.8\r"));
        // l[2] holds P2's line, and an empty line ends the results.
        QCOMPARE(l[3], QByteArray("\r"));
        QCOMPARE(l[4], QByteArray("two.csv\r"));
        QCOMPARE(l.size(), 10);  // header, two results, six trailer lines, and the last line end
        // These trailer lines are only checked for content, since the date line among them changes
        // from run to run.
        QVERIFY(!l[6].trimmed().isEmpty() && !l[7].trimmed().isEmpty() && !l[8].trimmed().isEmpty());
    }

    void classicalEnergyForm()
    {
        // The energy is given in kcal/mole, and the table then shows the activation energy with
        // its unit in the first column.
        const Run r = vezcalc({QStringLiteral(VEZ_EXAMPLES "/stability_chamber.VEZ"), "--energy", "19.87", "--kcal"});
        QCOMPARE(r.status, 0);
        QVERIFY(r.out.startsWith("Activation Energy\tVEZ (C)\r\n19.87 kcal/mole\t"));
    }

    // Each row gives the file content, the arguments, the expected status, the start of standard
    // error and a text the output must contain.
    void messagesAndStatus_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("stderrStart");
        QTest::addColumn<QByteArray>("outContains");  // on success; empty: not checked
        QTest::newRow("no data") << QByteArray("T\r\n\r\n") << QStringList{"--column", "T"} << 1
                                 << QByteArray("The selected source file does not contain any data.\n") << QByteArray();
        // Refused content names the file (FILE stands for its path), row, column and cell.
        QTest::newRow("type mismatch") << QByteArray("T\r\n20\r\n2x\r\n") << QStringList{} << 1
                                       << QByteArray("FILE: row 2, column \"T\": \"2x\" is not a number\n") << QByteArray();
        // With too few rows for all data sets, the run still succeeds with status 0 but writes a
        // message on standard error.
        QTest::newRow("too few rows for all data sets")
            << QByteArray("T\r\n20\r\n25\r\n") << QStringList{"--all-data-sets"} << 0
            << QByteArray("The [All data sets] box is checked. However, this \n") << QByteArray();
        // An unknown column is a usage error, and only the "vezcalc: " prefix is checked.
        QTest::newRow("unknown column") << QByteArray("T\r\n20\r\n") << QStringList{"--column", "X"} << 2 << QByteArray("vezcalc: ") << QByteArray();
        QTest::newRow("zero energy") << QByteArray("T\r\n20\r\n") << QStringList{"--energy", "0"} << 1
                                     << QByteArray("The activation energy must be a positive number.\n") << QByteArray();
        // Numbers past the range of a double end through the error report (exit 1), never by
        // a signal; an underflow reads as 0 (an energy that is not positive; a weight of 0).
        QTest::newRow("energy 1e400") << QByteArray("T\r\n20\r\n") << QStringList{"--energy", "1e400"} << 1
                                      << QByteArray("FILE: a number too large to compute with") << QByteArray();
        // 1e-400 underflows to 0, so it is refused as an energy that is not positive.
        QTest::newRow("energy 1e-400") << QByteArray("T\r\n20\r\n") << QStringList{"--energy", "1e-400"} << 1
                                       << QByteArray("The activation energy must be a positive number.\n") << QByteArray();
        QTest::newRow("time weight 1e400") << QByteArray("t,T\r\n1,20\r\n1e400,25\r\n") << QStringList{"--unequal-time"}
                                           << 1 << QByteArray("FILE: a number too large to compute with") << QByteArray();
        QTest::newRow("time weight 1e-400") << QByteArray("t,T\r\n1,20\r\n1e-400,90\r\n") << QStringList{"--unequal-time"}
                                            << 0 << QByteArray()
                                            << QByteArray("\t20\r\n");  // the reading of weight 0 takes no part
        // As a reading, 1e400 is refused as "not a number", unlike the overflowing energy and
        // weight above.
        QTest::newRow("reading 1e400") << QByteArray("T\r\n20\r\n1e400\r\n") << QStringList{} << 1
                                       << QByteArray("FILE: row 2, column \"T\": \"1e400\" is not a number\n") << QByteArray();
    }
    void messagesAndStatus()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, stderrStart);
        QFETCH(QByteArray, outContains);
        QTemporaryDir dir;
        const QString file = writeFile(dir, "case.csv", content);
        // The file path is appended to the fetched copy of args, so it always comes last.
        const Run r = vezcalc(args << file);
        QCOMPARE(r.status, status);
        // "FILE" in the expected text is replaced by the real path in local 8-bit encoding. The
        // copy is needed because replace changes its array.
        QVERIFY2(r.err.startsWith(QByteArray(stderrStart).replace("FILE", file.toLocal8Bit())), r.err.constData());
        if (status != 0)
            QVERIFY(r.out.isEmpty());
        else if (!outContains.isEmpty())
            QVERIFY(r.out.contains(outContains));
    }

    // A file wider than the window's column count: the loader's limit and report.
    void columnLimit()
    {
        QTemporaryDir dir;
        QByteArray header;
        // Each name is followed by a comma, so the header also ends in one more, empty, field.
        for (int c = 1; c <= 40000; ++c)
            header += "P" + QByteArray::number(c) + ",";
        // One data row under a header of 40000 names, which is more than the 32767 columns the
        // message names.
        const Run r = vezcalc({writeFile(dir, "wide.csv", header + "\r\n20\r\n")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.startsWith(dir.filePath("wide.csv").toLocal8Bit() + ": more than 32767 columns, more than vezcalc reads.\n"),
                 r.err.constData());
    }

    // Output that cannot be written is a failure (exit 2 with a message), on standard output
    // and with --output, where the old file stays.
    void lostOutputFails()
    {
        QTemporaryDir dir;
        const QString csv = writeFile(dir, "t.csv", "T\r\n20\r\n");
        const QString old = writeFile(dir, "old.txt", "previous results\r\n");
        const QString bin = QStringLiteral(VEZ_BIN_DIR "/vezcalc");
        auto shell = [&](const QString &script) {
            QProcess p;
            // With sh -c, the script sees the vezcalc binary as $0, the CSV as $1 and the old file
            // as $2.
            p.start("/bin/sh", {"-c", script, bin, csv, old});
            p.waitForFinished(60000);
            return Run{p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                       p.readAllStandardError()};
        };
        // Every write to /dev/full fails, so the table cannot reach standard output.
        Run r = shell("exec \"$0\" \"$1\" > /dev/full");
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.startsWith("vezcalc: "));
        r = shell("exec \"$0\" --summary \"$1\" > /dev/full");
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.startsWith("vezcalc: cannot write the result to standard output"), r.err.constData());
        // ulimit -f 0 lets vezcalc write no file bytes, and ignoring SIGXFSZ makes such a write
        // fail with an error instead of killing the process. exec keeps both settings.
        r = shell("ulimit -f 0; trap '' XFSZ; exec \"$0\" \"$1\" --output \"$2\"");
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("Disk full"), r.err.constData());
        QFile f(old);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The failed --output leaves the old file's bytes unchanged.
        QCOMPARE(f.readAll(), QByteArray("previous results\r\n"));
        // Only t.csv and old.txt remain, so the failed write left no other file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 2);
    }

    // --output to a pipe (standard output here is one) or a FIFO writes into it directly.
    void outputIntoAPipe_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("single file") << QStringList{};
        QTest::newRow("summary") << QStringList{"--summary"};
    }
    void outputIntoAPipe()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString csv = writeFile(dir, "t.csv", "T\r\n20\r\n");
        const Run direct = vezcalc(options + QStringList{csv});
        QCOMPARE(direct.status, 0);
        // /dev/stdout is the pipe that QProcess reads.
        const Run piped = vezcalc(options + QStringList{"--output", "/dev/stdout", csv});
        QVERIFY2(piped.err.isEmpty(), piped.err.constData());
        QCOMPARE(piped.status, 0);
        // One last field is dropped, since each run writes its own log entry there.
        QCOMPARE(withoutLastFields(piped.out, 1), withoutLastFields(direct.out, 1));  // but for their log lines

        const QString fifo = dir.filePath("results.fifo");
        QCOMPARE(QProcess::execute("mkfifo", {fifo}), 0);
        QProcess reader;
        // cat opens the FIFO for reading before vezcalc opens it for writing, so vezcalc's open
        // has a reader to meet.
        reader.start("cat", {fifo});
        QVERIFY(reader.waitForStarted());
        QCOMPARE(vezcalc(options + QStringList{"--output", fifo, csv}).status, 0);
        QVERIFY(reader.waitForFinished(10000));
        QCOMPARE(withoutLastFields(reader.readAllStandardOutput(), 1), withoutLastFields(direct.out, 1));
    }

    // A link planted where the output goes is not written through unless it and its target
    // are the user's: here it leads nowhere, and nothing is created.
    void outputThroughAPlantedLink_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("single file") << QStringList{};
        QTest::newRow("summary") << QStringList{"--summary"};
    }
    void outputThroughAPlantedLink()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        const QString csv = writeFile(dir, "t.csv", "T\r\n20\r\n");
        const QString link = dir.filePath("out.csv"), target = dir.filePath("planted-target");
        // The link's target does not exist, so the link leads nowhere.
        QVERIFY(QFile::link(target, link));
        const Run r = vezcalc(options + QStringList{"--output", link, csv});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(link.toLocal8Bit() + " is a link to " + target.toLocal8Bit()), r.err.constData());
        // vezcalc refused without creating the target through the link.
        QVERIFY(!QFile::exists(target));
    }

    // What cannot be read as a file says what it is.
    void inputThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("device") << "device" << QByteArray("it is a device, not a file");
        QTest::newRow("FIFO") << "fifo" << QByteArray("it is a FIFO (named pipe), not a file");
        QTest::newRow("folder") << "folder" << QByteArray("it is a folder");
        QTest::newRow("missing") << "missing" << QByteArray("no such file");
    }
    void inputThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("in.csv");
        // The device case is a symbolic link to /dev/zero, and the missing case creates nothing.
        if (kind == "device")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "fifo")
            QCOMPARE(QProcess::execute("mkfifo", {path}), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        const Run r = vezcalc({path});
        QCOMPARE(r.status, 2);
        // The whole standard error must match: the prefix, the path, the reason and one line end.
        QCOMPARE(r.err, "vezcalc: cannot read " + path.toLocal8Bit() + ": " + reason + "\n");
    }

    // NUL bytes without a UTF-16 byte-order mark: not text, and the message says so instead of
    // a type mismatch in some cell.
    void binaryInputIsNamed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The length is given explicitly because the bytes contain NUL, which would end a C
        // string.
        QTest::newRow("UTF-16 without its mark") << "u16.csv" << QByteArray("T\0\r\0\n\0" "2\0" "0\0\r\0\n\0", 14);
        QTest::newRow("binary junk") << "junk.VEZ" << QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0", 10);
    }
    void binaryInputIsNamed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = writeFile(dir, name, bytes);
        const Run single = vezcalc({path});
        // A single file that is not text is a status 2 with the message on standard error. The
        // summary gives status 1 and puts the message in its output instead.
        QCOMPARE(single.status, 2);
        QVERIFY2(single.err.contains("The file is not text: it holds NUL bytes"), single.err.constData());
        const Run summary = vezcalc({"--summary", path});
        QCOMPARE(summary.status, 1);
        QVERIFY2(summary.out.contains("The file is not text"), summary.out.constData());
    }

    // No arguments, a missing file and an unknown option all give status 2, while --help gives 0.
    void usageErrors()
    {
        QCOMPARE(vezcalc({}).status, 2);
        QCOMPARE(vezcalc({"/no/such/file.csv"}).status, 2);
        QCOMPARE(vezcalc({"--bogus", "x.csv"}).status, 2);
        QCOMPARE(vezcalc({"--help"}).status, 0);
    }
};

VEZ_TEST(VezcalcTest)
#include "vezcalctest.moc"
