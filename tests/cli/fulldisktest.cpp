// Writing on a full disk. A child process runs the write under a file-size limit of zero, the
// way a full disk refuses every byte (no root needed); the old file must stay as it was and
// the failure must name the disk as full.
#include "testregistry.h"

#include "engine/vezerror.h"
#include "results/resultfile.h"
#include "source/programfolder.h"
#include "fileio/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Runs inside the child only (the environment names what to write); prints the error number.
class FullDiskChild : public QObject {
    Q_OBJECT
private slots:
    void write()
    {
        const QString what = qEnvironmentVariable("VEZ_FULL_DISK_WRITE");
        const QString folder = qEnvironmentVariable("VEZ_FULL_DISK_FOLDER");
        if (what.isEmpty())
            QSKIP("runs in the child process of FullDiskTest");
        int number = 0;
        try {
            if (what == "settings") {
                vez::ProgramFolder(folder).writeDataFolder(QStringLiteral("/new/folder/"));
            } else {
                ResultFile file;
                file.open(folder + QStringLiteral("/VEZ_Result.csv"), {"Data set", "All rows"});
                file.writeBody(ResultFile::body({{"T (83.144 kJ/mole)", "25.9"}}, 2, true, "t.csv", "Oct 15, 2007"));
                file.close();
            }
        } catch (const vez::VezError &e) {
            number = e.number();
        }
        std::printf("error %d\n", number);
        std::fflush(stdout);
    }
};

class FullDiskTest : public QObject {
    Q_OBJECT
private slots:
    void writeKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("file");
        QTest::newRow("VEZ.dta") << "settings" << "VEZ.dta";
        QTest::newRow("VEZ_Result.csv") << "result" << "VEZ_Result.csv";
    }
    void writeKeepsTheOldFile()
    {
        QFETCH(QString, what);
        QFETCH(QString, file);
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        const QByteArray old = "the previous content\r\n";
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEZ_FULL_DISK_WRITE", what);
        env.insert("VEZ_FULL_DISK_FOLDER", dir.path());
        child.setProcessEnvironment(env);
        // The limit makes every write past 0 bytes fail with "file too large"; ignoring the
        // signal that would otherwise end the process lets the program see that failure.
        child.start("/bin/sh", {"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" FullDiskChild", QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains("error 61\n"), out.constData());
        QCOMPARE(contentOf(path), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{file});
    }

    // Without a limit the same writes replace the file whole.
    void writeReplacesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.txt");
        WholeFile::write(path, "a longer first content\r\n");
        WholeFile::write(path, "short\r\n");
        QCOMPARE(contentOf(path), QByteArray("short\r\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
    }
};

VEZ_TEST(FullDiskChild)
VEZ_TEST(FullDiskTest)
#include "fulldisktest.moc"
