// vezcalc on workbooks: the same results as the sheet's CSV, alone and in a summary folder,
// and the refusals with status 1.
#include "testregistry.h"
#include "vezcalcrun.h"
#include "workbookfixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// A folder with the same sheet as probes.xlsx and probes.csv.
bool writeTwins(const QTemporaryDir &dir)
{
    const workbookfixture::Twin twin = workbookfixture::probeTwin(300, 5);
    return workbookfixture::write(dir.filePath("probes.xlsx"), twin.book)
           && !writeFile(dir.filePath("probes.csv"), QByteArray::fromStdString(twin.csv)).isEmpty();
}

} // namespace

// Each test runs vezcalc in a fresh temporary directory and passes bare file names, so messages
// and the output trailer hold names that can be compared directly.
class WorkbookCliTest : public QObject {
    Q_OBJECT
private slots:
    void sameResultsAsTheCsv_data()
    {
        // Each row gives its options to both runs unchanged; the rows cover all columns, one
        // column with a sweep, all data sets, and unequal time.
        QTest::addColumn<QStringList>("options");
        QTest::newRow("all columns") << QStringList{};
        QTest::newRow("one column, sweep") << QStringList{"--column", "Probe 2", "--sweep"};
        QTest::newRow("all data sets") << QStringList{"--all-data-sets"};
        QTest::newRow("unequal time") << QStringList{"--unequal-time", "--column", "Probe 1"};
    }
    void sameResultsAsTheCsv()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dir;
        QVERIFY(writeTwins(dir));
        // Options first and the file last, the same for both runs, so any difference in output can
        // come only from how the file was read.
        const Run book = vezcalc(options + QStringList{"probes.xlsx"}, dir.path());
        const Run csv = vezcalc(options + QStringList{"probes.csv"}, dir.path());
        QCOMPARE(book.status, csv.status);
        QCOMPARE(book.err, csv.err);
        // Status and stderr are compared before status is pinned to 0, so a failure shared by both
        // formats cannot pass.
        QCOMPARE(csv.status, 0);
        // The trailer names the file; everything else is the same, byte for byte.
        QByteArray fromBook = book.out;
        // replace works in place on the copy, not on book.out, and swaps every occurrence of the
        // workbook name; the whole stdout must then equal the CSV run's.
        QCOMPARE(fromBook.replace("probes.xlsx", "probes.csv"), csv.out);
    }

    void summaryFolderReadsWorkbooks()
    {
        QTemporaryDir dir;
        QVERIFY(writeTwins(dir));
        // The summary must neither list nor refuse this file, which the line count below checks.
        QVERIFY(!writeFile(dir.filePath("old.xls"), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1").isEmpty());  // not listed
        // The folder is given as ".", so each listed path starts with "." and the platform
        // separator.
        const Run r = vezcalc({"--summary", "--column", "Probe 3", "."}, dir.path());
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        // Output ending in a newline splits into one empty last element, so 4 means one header and
        // exactly two data rows.
        QCOMPARE(lines.size(), 4);  // header, probes.csv, probes.xlsx, the last line end
        QVERIFY2(lines[1].startsWith(QByteArray(".") + QDir::separator().toLatin1() + "probes.csv,Probe 3,"), r.out.constData());
        // The same figures; only the format column says how each was read.
        QByteArray book = lines[2].mid(lines[2].indexOf(','));
        QVERIFY(book.contains("\"workbook, sheet \"\"Sheet1\"\" (1 of 1), "));
        book.replace("\"workbook, sheet \"\"Sheet1\"\" (1 of 1), ", "\"comma-separated, decimal point, ");
        QCOMPARE(withoutLastFields(book), withoutLastFields(lines[1].mid(lines[1].indexOf(','))));  // not the input's columns
        // The path dropped above is checked on its own, so the compared row is known to be the
        // workbook's.
        QVERIFY(lines[2].contains("probes.xlsx"));
    }

    void refusalsExitOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("says");
        // The legacy row pads its 8 leading bytes with 504 zero bytes, 512 bytes in all.
        QTest::newRow("legacy workbook") << "old.xls" << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(504, '\0'))
                                         << QByteArray("\"old.xls\" is an Excel 97-2003 workbook (.xls)");
        QTest::newRow("damaged workbook") << "cut.xlsx" << QByteArray("PK\x03\x04 and then nothing of a zip")
                                          << QByteArray("The workbook \"cut.xlsx\" cannot be read:");
    }
    void refusalsExitOne()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, says);
        QTemporaryDir dir;
        QVERIFY(!writeFile(dir.filePath(name), content).isEmpty());
        // A single file must fail with status 1, its message on stderr and nothing on stdout.
        const Run single = vezcalc({name}, dir.path());
        QCOMPARE(single.status, 1);
        QVERIFY2(single.err.contains(says), single.err.constData());
        QVERIFY(single.out.isEmpty());
        const Run summary = vezcalc({"--summary", name}, dir.path());
        QCOMPARE(summary.status, 1);
        // In summary mode the refusal goes into the stdout table as a CSV field, so its quotes
        // appear doubled; replace changes says in place, which is harmless because this is its
        // last use.
        QVERIFY2(summary.out.contains(says.replace("\"", "\"\"")), summary.out.constData());
    }
};

VEZ_TEST(WorkbookCliTest)
#include "workbooktest.moc"
