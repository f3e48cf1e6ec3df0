/*
 * Tests where the program keeps its files. ProgramFolder::resolve picks the home folder, the
 * settings file holds the data folder on its first line, and SourceFiles lists and classifies
 * source files by pattern. Each test works in its own QTemporaryDir. namesAreBytes creates files
 * through POSIX open so that their names can be bytes that are not UTF-8. resolveOrder sets and
 * then clears the process-wide VEZ_HOME, so the order of its steps matters.
 */
#include "engine/vezerror.h"
#include "fileio/filenames.h"
#include "source/programfolder.h"
#include "source/sourcefiles.h"
#include "fileio/wholefile.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using vez::ProgramFolder;
using vez::SourceFiles;

namespace {
// QVERIFY records a failed open, but it returns only from this helper, so the calling test carries
// on.
void touch(const QString &path, const QByteArray &bytes = {})
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class ProgramFolderTest : public QObject {
    Q_OBJECT
private slots:
    void resolveOrder()
    {
        // Three separate folders, so each source of the home folder yields a path that can be told
        // from the others.
        QTemporaryDir exe, home, env;
        const QString homeNew = home.filePath("made/here");
        // With VEZ_HOME set, the next two checks show that --home wins in both spellings. The
        // third shows that the environment wins over the executable's folder.
        qputenv("VEZ_HOME", env.path().toLocal8Bit());
        QCOMPARE(ProgramFolder::resolve({"VEZ", "--home", homeNew}, exe.path()).path(), QDir::toNativeSeparators(homeNew));
        QVERIFY(QDir(homeNew).exists()); // created on the way
        QCOMPARE(ProgramFolder::resolve({"VEZ", "--home=" + home.path()}, exe.path()).path(), QDir::toNativeSeparators(home.path()));
        QCOMPARE(ProgramFolder::resolve({"VEZ"}, exe.path()).path(), QDir::toNativeSeparators(env.path()));
        qunsetenv("VEZ_HOME");
        // Once VEZ_HOME is unset, the executable's folder is what remains.
        QCOMPARE(ProgramFolder::resolve({"VEZ"}, exe.path()).path(), QDir::toNativeSeparators(exe.path()));
    }

    void defaultDataFolderKeepsItsSeparator()
    {
#ifdef Q_OS_WIN
        // Both platforms' defaults end in a separator; the test checks that it stays.
        QCOMPARE(ProgramFolder::defaultDataFolder(), QString("c:\\VEZ\\"));
#else
        QCOMPARE(ProgramFolder::defaultDataFolder(), QDir::homePath() + "/VEZ/");
#endif
    }

    void settingsFileRoundTrip()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        QVERIFY(!folder.settingsFileExists());
        folder.writeDataFolder("/data/Logs/");
        folder.writeDataFolder("/x/"); // written whole: nothing of the longer first line stays
        QFile f(folder.settingsFilePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The line ends in CR LF on every platform.
        QCOMPARE(f.readAll(), QByteArray("/x/\r\n"));
        QCOMPARE(folder.readDataFolder(), QString("/x/"));
    }

    void readTakesTheFirstLine()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        // A bare LF also ends the first line.
        touch(folder.settingsFilePath(), "/first/\nsecond\r\n");
        QCOMPARE(folder.readDataFolder(), QString("/first/"));
    }

    void failuresCarryTheirNumbers()
    {
        QTemporaryDir dir;
        const ProgramFolder folder(dir.path());
        // numberOf gives 0 when no VezError is thrown, so a call that should have failed fails the
        // comparison. Other exception types are not caught.
        auto numberOf = [](auto &&f) {
            try {
                f();
            } catch (const vez::VezError &e) {
                return e.number();
            }
            return 0;
        };
        // There is no settings file yet. After the touch it exists but is empty, which gives a
        // different number.
        QCOMPARE(numberOf([&] { folder.readDataFolder(); }), int(vez::ErrFileNotFound));
        touch(folder.settingsFilePath());
        QCOMPARE(numberOf([&] { folder.readDataFolder(); }), int(vez::ErrPathFileAccess)); // empty
        // The folder "gone" is never created, so writing into it fails.
        const ProgramFolder gone(dir.filePath("gone"));
        QCOMPARE(numberOf([&] { gone.writeDataFolder("/x/"); }), int(vez::ErrPathNotFound));
    }

    void fileList()
    {
        QTemporaryDir dir;
        // These names cover case, the result file, the extension at the end only, and files of
        // other kinds.
        for (const char *name : {"b.csv", "a.csv", "B.CSV", "VEZ_Result.csv", "vez_result.csv", "r.VEZ", "q.vez", "c.csv.bak", "notes.txt"})
            touch(dir.filePath(name));
        // A directory with a CSV name must not be listed.
        QDir(dir.path()).mkdir("folder.csv");
        const QString folder = dir.path() + "/";
        // With the third argument true, "VEZ_Result.csv" is dropped but "vez_result.csv" is kept.
        // The order ignores case, with "B.CSV" ahead of "b.csv".
        QCOMPARE(SourceFiles::list(folder, "*.csv", true), QStringList({"a.csv", "B.CSV", "b.csv", "vez_result.csv"}));
        QCOMPARE(SourceFiles::list(folder, "*.CSV"), QStringList({"a.csv", "B.CSV", "b.csv", "VEZ_Result.csv", "vez_result.csv"}));
        QCOMPARE(SourceFiles::list(folder, "*.VEZ"), QStringList({"q.vez", "r.VEZ"}));
        // A missing folder or an empty path gives an empty list, not an error.
        QVERIFY(SourceFiles::list(dir.filePath("missing") + "/", "*.csv").isEmpty());
        QVERIFY(SourceFiles::list(QString(), "*.csv").isEmpty());
    }

    // A name that is no UTF-8 is listed, read and named with its odd bytes as \xE9: its bytes
    // come back whole, and it never turns into another file's name.
    void namesAreBytes()
    {
        // The cases are a lone Latin-1 byte, valid UTF-8, a cut-off sequence, an encoded
        // surrogate, and a valid four-byte character followed by a stray byte.
        for (const QByteArray &bytes : {QByteArray("n\xE9.csv"), QByteArray("caf\xC3\xA9.csv"), QByteArray("\xC3.csv"),
                                        QByteArray("\xED\xA0\x80.csv"), QByteArray("\xF0\x9F\x98\x80\xFF.csv")})
            QCOMPARE(FileNames::toBytes(FileNames::fromBytes(bytes)), bytes);
        // Undecodable bytes are shown as \xHH text, while valid UTF-8 is shown as its character.
        QCOMPARE(FileNames::shown(FileNames::fromBytes(QByteArray("n\xE9\xFF.csv"))), QStringLiteral("n\\xE9\\xFF.csv"));
        QCOMPARE(FileNames::shown(FileNames::fromBytes(QByteArray("caf\xC3\xA9.csv"))), QString::fromUtf8("caf\u00E9.csv"));

        QTemporaryDir dir;
        // The names are appended as raw bytes and created with POSIX open, so no Qt encoding
        // touches them. Each file holds its own name, so the later read shows which file was
        // opened.
        const QByteArray folder = QFile::encodeName(dir.path()) + '/';
        for (const QByteArray &name : {QByteArray("n\xE9.csv"), QByteArray("n\xE8.csv"), QByteArray("a.csv")}) {
            const int fd = ::open((folder + name).constData(), O_WRONLY | O_CREAT, 0600);
            QVERIFY(fd >= 0 && ::write(fd, name.constData(), size_t(name.size())) == name.size());
            ::close(fd);
        }
        const QStringList names = SourceFiles::list(dir.path() + "/", "*.csv");
        QCOMPARE(names.size(), 3);  // two names that differ only in a byte that is no UTF-8 stay two
        // Each listed name must lead back to the file with those exact bytes.
        for (const QString &name : names)
            QCOMPARE(QByteArray::fromStdString(WholeFile::read(dir.path() + "/" + name)), FileNames::toBytes(name));
    }

    // Workbooks take the CSV road: listed with the CSV files, read as CSV files; a legacy .xls
    // is not listed, but reaches the load (and its refusal) when named directly.
    void workbooksGoWithCsvFiles()
    {
        QTemporaryDir dir;
        for (const char *name : {"a.csv", "Log.XLSX", "old.xls", "b.VEZ", "sheet.xlsx.VEZ"})
            touch(dir.filePath(name));
        const QString folder = dir.path() + "/";
        // The pattern "*.CSV" takes in the .XLSX workbook but not old.xls. "*.VEZ" goes by the
        // last extension, so sheet.xlsx.VEZ is listed with it.
        QCOMPARE(SourceFiles::list(folder, "*.CSV"), QStringList({"a.csv", "Log.XLSX"}));
        QCOMPARE(SourceFiles::list(folder, "*.VEZ"), QStringList({"b.VEZ", "sheet.xlsx.VEZ"}));
        // isCsvName accepts old.xls although the listing leaves it out; isSpreadsheetName accepts
        // only the .xlsx name.
        QVERIFY(SourceFiles::isCsvName("Log.XLSX") && SourceFiles::isCsvName("old.xls"));
        QVERIFY(!SourceFiles::isCsvName("readings.txt"));
        QVERIFY(SourceFiles::isSpreadsheetName("Log.XLSX") && !SourceFiles::isSpreadsheetName("old.xls"));
    }
};

VEZ_TEST(ProgramFolderTest)
#include "programfoldertest.moc"
