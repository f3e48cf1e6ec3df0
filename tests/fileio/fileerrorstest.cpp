/*
 * Checks that failed file opens and filesystem lookups turn into the program's error numbers, and
 * that each error's detail names the path. One temporary folder serves every test; initTestCase
 * prepares it once with a subfolder and a small file. refusedAccess strips that file's rights and
 * gives them back before it compares.
 */
#include "fileio/fileerrors.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class FileErrorsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The subfolder lets the "a folder, not a file" row try to open a directory as a file.
        QVERIFY(QDir(m_dir.path()).mkdir("folder"));
        QFile f(path("locked.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is written so that refusedAccess fails on rights, not on a missing file.
        f.write("a\n");
    }

    // The number comes from what a failed QFile::open leaves behind plus the disk.
    void failedOpen_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("writing");
        QTest::addColumn<int>("number");
        QTest::newRow("missing file") << "none.csv" << false << 53;
        QTest::newRow("missing folder") << "gone/none.csv" << false << 76;
        QTest::newRow("write into missing folder") << "gone/VEZ_Result.csv" << true << 76;
        QTest::newRow("a folder, not a file") << "folder" << false << 75;
    }

    void failedOpen()
    {
        QFETCH(QString, name);
        QFETCH(bool, writing);
        QFETCH(int, number);
        const QIODevice::OpenMode mode = writing ? QIODevice::WriteOnly : QIODevice::ReadOnly;
        QFile file(path(name));
        QVERIFY(!file.open(mode));
        const vez::VezError error = vez::fileError(file, mode);
        QCOMPARE(error.number(), number);
        // The detail is matched against the native-separator form of the path, so on Windows it
        // must hold backslashes.
        QVERIFY(QString::fromStdString(error.detail()).contains(QDir::toNativeSeparators(path(name))));
    }

    void refusedAccess()
    {
        QFile::setPermissions(path("locked.csv"), QFileDevice::Permissions());
        QFile file(path("locked.csv"));
        const bool opened = file.open(QIODevice::ReadOnly);
        // The number is read from the disk as it is at the failure, before the rights return.
        const int number = opened ? 0 : vez::fileError(file).number();
        // The rights are given back before any skip or failed compare can leave the slot, so the
        // file never stays locked.
        QFile::setPermissions(path("locked.csv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (opened)
            QSKIP("running with rights that ignore file permissions");
        QCOMPARE(number, int(vez::ErrPermission));
    }

    void filesystemErrors()
    {
        std::error_code code;
        const std::filesystem::path missing = path("none.VEZ").toStdString();
        // The error_code overload of file_size reports failure through code instead of throwing.
        // Only code is kept, and the second call overwrites it.
        static_cast<void>(std::filesystem::file_size(missing, code));
        QCOMPARE(vez::fileErrorNumber(missing, code), int(vez::ErrFileNotFound));
        const std::filesystem::path noFolder = path("gone/none.VEZ").toStdString();
        static_cast<void>(std::filesystem::file_size(noFolder, code));
        QCOMPARE(vez::fileErrorNumber(noFolder, code), int(vez::ErrPathNotFound));
    }
};

VEZ_TEST(FileErrorsTest)
#include "fileerrorstest.moc"
