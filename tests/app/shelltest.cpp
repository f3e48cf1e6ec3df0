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
};

VEZ_TEST(ShellTest)
#include "shelltest.moc"
