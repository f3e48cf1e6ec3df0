// Outside launches through a recording shell: the launcher's messages word for word, the file
// passed as listed, the maker's links, and the validation document with its report.
#include "app/busypointer.h"
#include "app/launches.h"
#include "app/validationdocument.h"
#include "app/equationpicture.h"
#include "app/makerlogo.h"
#include "report/validationreport.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the whole file, or an empty array when it cannot be opened, so an absent file makes the
// later startsWith and endsWith checks fail rather than stop the test.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An old file standing for the program, so the report counts as newer once made.
QString oldProgramFile(const QTemporaryDir &dir)
{
    const QString path = dir.filePath("VEZ-program");
    QFile f(path);
    // The open creates the file empty, and only then is its modification time set back a day. The
    // path is returned even when the open fails.
    if (f.open(QIODevice::WriteOnly))
        f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    return path;
}

} // namespace

// Each test builds its own WindowFixture or Program, so window state does not carry between tests;
// the busy pointer is shared and is reset in cleanup.
class LaunchesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row. nothingStartsDuringARun leaves the pointer
    // busy, and that would make every later launch return false.
    void cleanup() { BusyPointer::setNormal(); }

    // The launcher's failures in the table's words, under "Error running " + the program; every
    // failure to start returns false, 31 and the numbers the table leaves out included.
    void launchMessages_data()
    {
        // Each row holds the code the fake shell returns and the dialog text expected; an empty
        // message means the launch counts as started and no dialog is shown.
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("message");
        const QList<QPair<int, QString>> table = {
            {0, "Insufficent system memory or corrupt program file."},
            {2, "File not found."},
            {3, "Invalid path."},
            {5, "Sharing or Protection Error."},
            {6, "Seperate data segments are required for each task."},
            {8, "Insufficient memory to run the program."},
            {10, "Incorrect Windows version."},
            {11, "Invalid program file."},
            {12, "Program file requires a different operating system."},
            {13, "Program requires MS-DOS 4.0."},
            {14, "Unknown program file type."},
            {15, "Windows program does not support protected memory mode."},
            {16, "Invalid use of data segments when loading a second instance of a program."},
            {19, "Attempt to run a compressed program file."},
            {20, "Invalid dynamic link library."},
            {21, "Program requires Windows 32-bit extensions."},
            {31, "Unknown program file type."},
        };
        // Rows are named by their code, e.g. "2", so a failing row points straight at the code.
        for (const auto &[r, text] : table)
            QTest::addRow("%d", r) << r << text;
        // Codes in the failing range that the table does not list fall back to the text for code
        // 0.
        for (int r : {1, 4, 7, 9, 17, 18})
            QTest::addRow("%d (not in the table)", r) << r << "Insufficent system memory or corrupt program file.";
        // 22 is expected to start while 31 is a failure in the table, so these rows pin which
        // codes count as success.
        QTest::newRow("22 started") << 22 << QString();
        // Shell::Started itself, cast to int to match the column type.
        QTest::newRow("42 started") << int(Shell::Started) << QString();
    }
    void launchMessages()
    {
        QFETCH(int, result);
        QFETCH(QString, message);
        WindowFixture f;
        f.start();
        // The fake shell returns this code from its next run.
        f.program->shell.runResult = result;
        const bool started = Launches::runProgram(f.program->context, "EXCEL.EXE", "data.csv", f.dataFolder());
        // The launch must report started exactly when no message is expected.
        QCOMPARE(started, message.isEmpty());
        if (message.isEmpty()) {
            QCOMPARE(f.dialogs().count(), 0);
            return;
        }
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastText(), message);
        QCOMPARE(f.dialogs().lastTitle(), QString("Error running EXCEL.EXE"));
        // A plain OK box with no icon.
        QCOMPARE(f.dialogs().last().icon, vez::MessageIcon::None);
        QCOMPARE(f.dialogs().last().buttons, vez::MessageButtons::Ok);
    }

    // The name goes as given (case, blanks, quotes and ";" are just characters), one argument.
    void theFileGoesAsListed()
    {
        WindowFixture f;
        f.start();
        // Quotes, a semicolon, blanks and mixed case: any splitting or quoting by the launcher
        // would change the recorded file.
        const QString name = QStringLiteral("Upper_Case \"x\"; rm -rf.VEZ");
        QVERIFY(Launches::runProgram(f.program->context, "NOTEPAD.EXE", name, f.dataFolder()));
        // A single recorded run shows the name was not split into several arguments.
        QCOMPARE(f.program->shell.runs.size(), size_t(1));
        QCOMPARE(f.program->shell.runs[0].program, QString("NOTEPAD.EXE"));
        QCOMPARE(f.program->shell.runs[0].file, name);
        QCOMPARE(f.program->shell.runs[0].workingFolder, f.dataFolder());
    }

    // The desktop's opener found no program after the start was reported: the missing
    // program's message then, under the name asked for.
    void aLateFailureShowsTheMissingProgramMessage()
    {
        WindowFixture f;
        f.start();
        // The launch reports success at once; the failure arrives later through the handler kept
        // on the shell.
        QVERIFY(Launches::runProgram(f.program->context, "NOTEPAD.EXE", "a.VEZ", f.dataFolder()));
        QCOMPARE(f.dialogs().count(), 0);
        // runProgram must have installed the late-failure handler before it is called below.
        QVERIFY(f.program->shell.onLateFailure);
        // Simulates the desktop opener reporting NoSuchProgram for the name that was asked for.
        f.program->shell.onLateFailure("NOTEPAD.EXE", Shell::NoSuchProgram);
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastTitle(), QString("Error running NOTEPAD.EXE"));
        // NoSuchProgram gives the same text as code 2 in the table.
        QCOMPARE(f.dialogs().lastText(), QString("File not found."));
    }

    // During a computation nothing starts and the hourglass stays for the other guards.
    void nothingStartsDuringARun()
    {
        WindowFixture f;
        f.start();
        // Marks a computation as running; cleanup restores the normal pointer.
        BusyPointer::setBusy();
        // While busy, runProgram returns false, records no run and shows no dialog.
        QVERIFY(!Launches::runProgram(f.program->context, "EXCEL.EXE", "data.csv", f.dataFolder()));
        QVERIFY(f.program->shell.runs.empty());
        // The guard leaves the busy pointer in place for the other guards.
        QVERIFY(BusyPointer::isBusy());
        QCOMPARE(f.dialogs().count(), 0);
    }

    void links_data()
    {
        // Each row gives the control's object name, the form trace tag expected and the address
        // expected to open.
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("address");
        QTest::newRow("copyright") << "lblCopyright" << "vez05" << "https://www.kalorix.example/";
        QTest::newRow("equation") << "picEquation" << "vez200" << "https://www.kalorix.example/";
        QTest::newRow("logo") << "picROzir2" << "vez200" << "https://www.kalorix.example/";
        QTest::newRow("product line") << "lblROzir1" << "vez300" << "https://www.kalorix.example/kalorix2/";
    }
    void links()
    {
        QFETCH(QString, control);
        QFETCH(QString, tag);
        QFETCH(QString, address);
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        // Controls are found by object name, so renaming one on the form makes its row fail here.
        auto *target = w.findChild<QWidget *>(control);
        QVERIFY(target);
        QTest::mouseDClick(target, Qt::LeftButton);
        // Exactly one open, of the expected address.
        QCOMPARE(f.program->shell.opened, std::vector<QString>{address});
        // The trace tags record which handler ran; the module tag is the same for every row.
        QCOMPARE(f.shared().formTraceTag, tag);
        QCOMPARE(f.shared().moduleTraceTag, QString("p01"));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // The page in a folder with blanks, a quote and "#": the link escaped, UTF-8 with CR LF,
    // rewritten with the new time on the second double-click; the report made once beside it.
    void validationDocument()
    {
        QTemporaryDir root;
        // Blanks, quotes, '#', '&', '%' and '?' each need different treatment in a file URL inside
        // HTML.
        const QString folder = root.filePath("my \"VEZ\" #1 & 100% sure?");
        QVERIFY(QDir().mkpath(folder));
        // A Program built directly on this folder, so its clock and program file can be set.
        Program p(folder);
        FrmMeanKineticTemp &w = p.start();
        // The program file is a day old, so the report written on the first double-click is newer
        // and is left alone on the second.
        w.programFile = oldProgramFile(root);
        // The fake clock fixes the time written into the page.
        p.clock.time = QTime(9, 5, 7);
        QTest::mouseDClick(w.lblProductName, Qt::LeftButton);

        const QString path = QDir(folder).filePath("KalorixII.htm");
        // The page is opened through the shell, not started as a program run.
        QCOMPARE(p.shell.opened, std::vector<QString>{path});
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.endsWith("</html>\r\n"));
        // 63 CR LF pairs and 63 LF bytes in all means every line break is CR LF, with none bare.
        QCOMPARE(bytes.count("\r\n"), 63);
        QCOMPARE(bytes.count('\n'), 63);
        const QStringList lines = QString::fromUtf8(bytes).split("\r\n");
        QCOMPARE(lines.size(), 64); // and the empty text after the last CR LF
        // The expected creation text comes from generalDate in the default locale, so the test
        // does not rest on one locale's format; the check only confirms the short year appears.
        const QString created = ValidationDocument::generalDate(QDateTime(QDate(2007, 10, 15), QTime(9, 5, 7)));
        QVERIFY(created.contains("07"));
        // Line numbers are counted from 1, hence n - 1 below. In the link the root is
        // HTML-escaped, the folder percent-escapes quote, '#', '%' and '?' and HTML-escapes '&',
        // and blanks stay as they are.
        const std::vector<std::pair<int, QString>> expected = {
            {1, "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\""},
            {2, "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"},
            {6, "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"},
            {42, "<table align=\"center\" class=\"vga\">"},
            {47, "<p><b>Click link to view the information in PDF format: </b>"},
            {48, "<a href=\"file://" + QDir(root.path()).absolutePath().toHtmlEscaped()
                     + "/my %22VEZ%22 %231 &amp; 100%25 sure%3F/KALORIX II - Validation.pdf\">"
                       "KALORIX II - Validation Document</a>"},
            {53, "This HTML file was created by KALORIX II on " + created + "."},
            {55, "KALORIX II, Version 2.0, October 2007. Copyright \u00A9 2007 Kalorix Labs. All rights reserved."},
            {57, "<a href=\"https://www.kalorix.example/\">https://www.kalorix.example/</a>"},
            {63, "</html>"},
        };
        for (const auto &[n, text] : expected)
            QCOMPARE(lines.at(n - 1), text);
        QVERIFY(bytes.contains("\xC2\xA9 2007")); // the rights notice's sign as UTF-8

        const QString report = QDir(folder).filePath("KALORIX II - Validation.pdf");
        // The report written beside the page must be a PDF.
        QVERIFY(readAll(report).startsWith("%PDF-"));
        const QDateTime reportTime = QFileInfo(report).lastModified();

        // A minute later, so the rewritten page must differ in its creation line.
        p.clock.time = QTime(9, 6, 0);
        QTest::mouseDClick(w.lblProductName, Qt::LeftButton);
        QCOMPARE(p.shell.opened.size(), size_t(2));
        const QString again = QString::fromUtf8(readAll(path)).split("\r\n").at(52);
        QCOMPARE(again, "This HTML file was created by KALORIX II on "
                            + ValidationDocument::generalDate(QDateTime(QDate(2007, 10, 15), QTime(9, 6, 0))) + ".");
        QVERIFY(again != lines.at(52));
        // The report is newer than the program file, so the second double-click does not rewrite
        // it.
        QCOMPARE(QFileInfo(report).lastModified(), reportTime); // newer than the program: kept
        QCOMPARE(p.dialogs.count(), 0);
        // Only the final page matches *.htm*, so any temporary page written along the way has been
        // removed or renamed.
        QCOMPARE(QDir(folder).entryList({"*.htm*"}, QDir::Files), QStringList{"KalorixII.htm"}); // no temporary left
    }

    // A program folder that cannot be written: the error report, and nothing is opened.
    void validationDocumentInAFolderThatIsGone()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        // Removing the program folder makes the write of the page fail.
        QVERIFY(QDir(f.programFolder()).removeRecursively());
        QTest::mouseDClick(w.lblProductName, Qt::LeftButton);
        QVERIFY(f.program->shell.opened.empty());
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II - Error encountered!"));
        // The first line of the error dialog carries the error code; its other lines are not
        // checked.
        QCOMPARE(QString::fromStdString(f.dialogs().last().lines.at(0)), QString("VB error code:  76"));
    }

    // The link holds any folder name as one URL on one line; a folder of blanks only keeps
    // its blanks.
    void reportLinkOfAnyFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("href");
        // Blanks stay literal here, as in the link on the validation page.
        QTest::newRow("blanks") << "/opt/VEZ data" << "file:///opt/VEZ data/KALORIX II - Validation.pdf";
        QTest::newRow("backslash") << "/opt/a\\b" << "file:///opt/a%5Cb/KALORIX II - Validation.pdf";
        QTest::newRow("line break") << "/opt/a\nb" << "file:///opt/a%0Ab/KALORIX II - Validation.pdf";
        // The '%' itself is escaped, so a name that already looks encoded is kept as typed rather
        // than read as a blank.
        QTest::newRow("encoded-looking name") << "/opt/a%20b" << "file:///opt/a%2520b/KALORIX II - Validation.pdf";
        // Non-ASCII characters are percent-encoded as their UTF-8 bytes.
        QTest::newRow("non-ASCII") << "/opt/K\u00fchl" << "file:///opt/K%C3%BChl/KALORIX II - Validation.pdf";
    }
    void reportLinkOfAnyFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, href);
        // reportHref depends only on the folder, so this test needs no window.
        QCOMPARE(ValidationDocument::reportHref(folder), href);
    }

    void generalDateHasSeconds()
    {
        // An afternoon time shows the difference between 12-hour and 24-hour clocks.
        const QDateTime when(QDate(2007, 10, 15), QTime(14, 5, 9));
        const QString us = ValidationDocument::generalDate(when, QLocale(QLocale::English, QLocale::UnitedStates));
        // US form: two-digit year, hour without a leading zero, seconds and a PM suffix. The
        // separator before PM may vary, so only the start and end are checked.
        QVERIFY2(us.startsWith("10/15/07 2:05:09") && us.endsWith("PM"), qPrintable(us));
        // German form: day first, dots between the parts, a 24-hour clock with seconds.
        QCOMPARE(ValidationDocument::generalDate(when, QLocale(QLocale::German, QLocale::Germany)), QString("15.10.07 14:05:09"));
    }
};

// Registers the class so the test runner finds and runs it.
VEZ_TEST(LaunchesTest)
#include "launchestest.moc"
