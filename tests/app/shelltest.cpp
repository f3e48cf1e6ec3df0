#include "app/shell.h"
#include "testregistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Only the refusals: a test must not start editors or browsers on the machine.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void nothingToStartIsAFailure()
    {
        QtShell shell;
        QTemporaryDir dir;
        QFile data(dir.filePath("data.csv"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.close();
        QCOMPARE(shell.runProgram("no-such-program-kx2", "data.csv", dir.path()), int(Shell::NoSuchProgram));
        QCOMPARE(shell.runProgram("no-such-program-kx2", "missing.csv", dir.path()), int(Shell::NoSuchPath));
        QCOMPARE(shell.runProgram("EXCEL.EXE", "data.csv", dir.filePath("gone")), int(Shell::NoSuchPath));
        QVERIFY(!shell.openDocument(dir.filePath("KalorixII.htm"))); // not written yet
        QVERIFY(!shell.openDocument(""));
    }

    // No editor on the path: the file goes to the desktop's opener, whose exit status tells,
    // later, whether anything opened it. A stand-in opener plays both answers.
    void theOpenersFailureComesLate_data()
    {
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("lateFailures");
        QTest::newRow("opened") << 0 << 0;
        QTest::newRow("no method for the file") << 3 << 1;
        QTest::newRow("action failed") << 4 << 1;
    }
    void theOpenersFailureComesLate()
    {
        QFETCH(int, exitCode);
        QFETCH(int, lateFailures);
        QTemporaryDir dir;
        QFile opener(dir.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write("#!/bin/sh\nexit " + QByteArray::number(exitCode) + "\n");
        opener.close();
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile data(dir.filePath("data.VEZ"));
        QVERIFY(data.open(QIODevice::WriteOnly));
        data.close();

        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()));
        QtShell shell;
        QStringList failures;
        shell.onLateFailure = [&](const QString &program, int result) {
            failures << program + QLatin1Char(' ') + QString::number(result);
        };
        const int result = shell.runProgram("NOTEPAD.EXE", "data.VEZ", dir.path());
        qputenv("PATH", savedPath);
        QCOMPARE(result, int(Shell::Started));
        QTRY_COMPARE_WITH_TIMEOUT(failures.size(), lateFailures, 5000);
        QTest::qWait(lateFailures ? 0 : 200);  // an opener that succeeded reports nothing
        QCOMPARE(failures.size(), lateFailures);
        if (lateFailures)
            QCOMPARE(failures.front(), QString("NOTEPAD.EXE 2"));
    }
};

VEZ_TEST(ShellTest)
#include "shelltest.moc"
