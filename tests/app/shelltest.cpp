#include "app/shell.h"
#include "testregistry.h"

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
        QVERIFY(!shell.runProgram("no-such-program-kx2", "data.csv", dir.path()));
        QVERIFY(!shell.openDocument(dir.filePath("KalorixII.htm"))); // not written yet
        QVERIFY(!shell.openDocument(""));
    }
};

VEZ_TEST(ShellTest)
#include "shelltest.moc"
