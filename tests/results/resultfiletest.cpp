// The result file: a FIFO put in its place is refused at once (the window would otherwise wait in
// its open until another account reads the results); its text cells never run as formulas and
// the source's name in its trailer shows its control and bidi characters as escapes.
#include "engine/vezerror.h"
#include "results/resultfile.h"
#include "testregistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class ResultFileTest : public QObject {
    Q_OBJECT
private slots:
    void fifoRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(ResultFile::fileName());
        QCOMPARE(QProcess::execute("mkfifo", {"-m", "666", path}), 0);
        ResultFile file;
        try {
            file.open(path, {"Data Set", "P1"});
            QFAIL("opened");
        } catch (const vez::FileRefused &e) {
            QVERIFY2(QString::fromStdString(e.reason()).contains("a FIFO (named pipe), not a regular file"), e.reason().c_str());
        }
        QVERIFY(!file.isOpen());
    }

    void textCellsAndTrailer()
    {
        QCOMPARE(ResultFile::line({"=HYPERLINK(1)", "-20.5", "+3", "-", "@x", "P1 (83.144 kJ/mole)"}, 6, false),
                 std::string("'=HYPERLINK(1)\t-20.5\t+3\t-\t'@x\tP1 (83.144 kJ/mole)"));
        const std::string body = ResultFile::body({}, 1, false, "=cmd|' calc'!A1", "Dec 13, 2026");
        QVERIFY(body.starts_with("\r\n'=cmd|' calc'!A1\r\n"));
        const std::string bidi = ResultFile::body({}, 1, false, "\u202Ecod.csv\x1b[31m\nx", "Dec 13, 2026");
        QVERIFY2(bidi.starts_with("\r\n<U+202E>cod.csv\\x1B[31m\\x0Ax\r\n"), bidi.c_str());
    }
};

VEZ_TEST(ResultFileTest)
#include "resultfiletest.moc"
