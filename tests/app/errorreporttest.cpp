/*
 * Tests ErrorReport, which turns an error code and message into a message box text from the shared
 * trace tags, the source file path and a clock, and which runs a window procedure with a trap
 * around it. Setup builds one SharedValues, FakeDialogs and FakeClock and hands them to the
 * report, so each test reads back what the report recorded and showed. For run, the tests check
 * that a throwing body leads to the clean-up first, a normal pointer, then one box and a false
 * result. A passing body gives true with no clean-up and no box.
 */
#include "app/busypointer.h"
#include "app/errorreport.h"
#include "engine/vezerror.h"
#include "fakeclock.h"
#include "fakedialogs.h"
#include "testregistry.h"

#include <QTest>
#include <QWidget>
#include <filesystem>
#include <stdexcept>

class ErrorReportTest : public QObject {
    Q_OBJECT

    struct Setup {
        SharedValues shared;
        FakeDialogs dialogs;
        FakeClock clock{QDate(2007, 10, 5)};
        // Members are built in declaration order, so the report comes last and its three parts
        // already exist when it receives them.
        ErrorReport report{shared, dialogs, clock};
    };

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    void conversionFailureReport()
    {
        Setup s;
        s.shared.formTraceTag = "vez70";
        s.shared.moduleTraceTag = "p03";
        s.shared.sourceFilePath = "/data/VEZ/store 1.VEZ";
        // The expected text shows the layout: a blank before a non-negative code, line number 0,
        // and the form and module tags joined by "/".
        const vez::Message m = s.report.build(vez::ErrTypeMismatch, "Type mismatch");
        QCOMPARE(QString::fromStdString(m.text()),
                 QString("VB error code:  13\r\n"
                         "VB error message: Type mismatch\r\n"
                         "Error at line #:  0\r\n"
                         "Filename: /data/VEZ/store 1.VEZ\r\n"
                         "traces: vez70/p03\r\n"
                         "__________________________________________________\r\n"
                         "Today is 10-05-2007\r\n"
                         "Version: 2.0, October 2007.\r\n"));
        QCOMPARE(QString::fromStdString(m.title), QString("KALORIX II - Error encountered!"));
        QCOMPARE(m.icon, vez::MessageIcon::Exclamation);
        QCOMPARE(m.buttons, vez::MessageButtons::Ok);
    }

    void negativeNumberHasNoLeadingBlank()
    {
        Setup s;
        const QString text = QString::fromStdString(s.report.build(-2, "Odd").text());
        // A negative code takes the place of that blank with its minus sign.
        QVERIFY(text.startsWith("VB error code: -2\r\n"));
        QVERIFY(text.contains("Error at line #:  0\r\n"));
        QVERIFY(text.contains("traces: /\r\n")); // nothing recorded yet
    }

    void failuresAreTrapped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstLines");
        QTest::newRow("VezError") << 0 << "VB error code:  13\r\nVB error message: Type mismatch";
        QTest::newRow("division") << 1 << "VB error code:  11\r\nVB error message: Division by zero";
        QTest::newRow("std::exception") << 2 << "VB error code:  5\r\nVB error message: Invalid procedure call or argument";
        QTest::newRow("index") << 3 << "VB error code:  9\r\nVB error message: Subscript out of range";
        QTest::newRow("memory") << 4 << "VB error code:  7\r\nVB error message: Out of memory";
        QTest::newRow("missing file") << 5 << "VB error code:  53\r\nVB error message: File not found";
        QTest::newRow("not standard") << 6 << "VB error code:  5\r\nVB error message: Invalid procedure call or argument";
    }

    void failuresAreTrapped()
    {
        QFETCH(int, kind);
        QFETCH(QString, firstLines);
        Setup s;
        QStringList events;
        bool busyAtBox = true;
        // Records when the box appears relative to the clean-up, and whether the pointer was still
        // busy at that moment.
        s.dialogs.onShow = [&](const vez::Message &) {
            events << "box";
            busyAtBox = BusyPointer::isBusy();
        };
        bool reachedEnd = false;
        const bool ok = s.report.run(
            "vez16",
            [&] {
                // Busy is set twice so the test proves run brings the pointer back to normal
                // outright rather than undoing a single level.
                BusyPointer::setBusy();
                BusyPointer::setBusy();
                switch (kind) {
                case 0: throw vez::VezError(vez::ErrTypeMismatch, "cell C5");
                case 1: throw vez::VezError(vez::ErrDivisionByZero);
                case 2: throw std::runtime_error("anything");
                // at on an empty vector throws std::out_of_range, which this row expects as
                // "Subscript out of range".
                case 3: (void)std::vector<int>{}.at(3); break;
                case 4: throw std::bad_alloc();
                // file_size on a missing path throws std::filesystem::filesystem_error, reported
                // as "File not found".
                case 5: (void)std::filesystem::file_size(std::filesystem::temp_directory_path() / "no such file.VEZ"); break;
                // A thrown int is no std::exception and gets the same code as the
                // std::runtime_error row.
                default: throw 42;
                }
                reachedEnd = true;
            },
            [&] { events << "cleanup"; });
        QVERIFY(!ok);
        QVERIFY(!reachedEnd);
        QCOMPARE(events, (QStringList{"cleanup", "box"}));
        QVERIFY(!busyAtBox);
        QVERIFY(!BusyPointer::isBusy());
        QCOMPARE(s.shared.formTraceTag, QString("vez16"));
        QVERIFY(s.dialogs.lastText().startsWith(firstLines + "\r\n"));
    }

    void successShowsNothing()
    {
        Setup s;
        bool cleaned = false;
        QVERIFY(s.report.run("vez70", [] {}, [&] { cleaned = true; }));
        QCOMPARE(s.dialogs.count(), 0);
        // The clean-up belongs to the failure path only.
        QVERIFY(!cleaned);
        QCOMPARE(s.shared.formTraceTag, QString("vez70"));
    }

    // The tag left by a module procedure that ran last shows up in the report of the window
    // procedure that called it; a failing clean-up does not swallow the report.
    void tagsAndFailingCleanup()
    {
        Setup s;
        s.shared.sourceFilePath = "/data/VEZ/lowhigh.VEZ";
        const bool ok = s.report.run(
            "vez16",
            [&] {
                // The module tag set here stays in the shared values after runModule returns, so
                // the outer failure report carries both tags.
                s.report.runModule("p03", [] {});
                throw vez::VezError(vez::ErrTypeMismatch);
            },
            [] { throw std::runtime_error("clean-up failed too"); });
        QVERIFY(!ok);
        QCOMPARE(s.dialogs.count(), 1);
        QVERIFY(s.dialogs.lastText().contains("\r\nFilename: /data/VEZ/lowhigh.VEZ\r\ntraces: vez16/p03\r\n"));
    }

    void twoFailuresTwoBoxesAndWindowBack()
    {
        Setup s;
        QWidget main;
        s.report.setMainWindow(&main);
        // The main window starts hidden; the report shows it again after a failure.
        QVERIFY(!main.isVisible());
        for (int i = 0; i < 2; ++i)
            QVERIFY(!s.report.run("vez30", [] { throw vez::VezError(vez::ErrOverflow); }));
        QCOMPARE(s.dialogs.count(), 2);
        QCOMPARE(s.dialogs.shown[0].text(), s.dialogs.shown[1].text());
        QVERIFY(main.isVisible());
        // After two trapped failures, a passing body still returns true.
        QVERIFY(s.report.run("vez30", [] {})); // still usable
    }
};

VEZ_TEST(ErrorReportTest)
#include "errorreporttest.moc"
