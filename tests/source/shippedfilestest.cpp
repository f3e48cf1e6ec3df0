#include "source/firststart.h"
#include "source/programfolder.h"
#include "source/shippedfiles.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using vez::FirstStart;
using vez::ProgramFolder;
using vez::ShippedFiles;

namespace {
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}
QString native(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }
} // namespace

// A build tree keeps the shipped files beside the executable; an installed copy in
// share/kalorix2 beside bin/.
class ShippedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void bothLayouts_data()
    {
        QTest::addColumn<QStringList>("files");  // relative to the temporary root
        QTest::addColumn<QString>("found");      // relative, for VEZ.hlp
        QTest::addColumn<bool>("installed");
        QTest::newRow("build tree") << QStringList{"bin/VEZ.hlp"} << "bin/VEZ.hlp" << false;
        QTest::newRow("installed") << QStringList{"share/kalorix2/VEZ.hlp"} << "share/kalorix2/VEZ.hlp" << true;
        QTest::newRow("beside wins") << QStringList{"bin/VEZ.hlp", "share/kalorix2/VEZ.hlp"} << "bin/VEZ.hlp" << false;
        QTest::newRow("nowhere: the path beside") << QStringList{} << "bin/VEZ.hlp" << false;
    }
    void bothLayouts()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, found);
        QFETCH(bool, installed);
        QTemporaryDir root;
        QDir().mkpath(root.filePath("bin"));
        for (const QString &f : files)
            touch(root.filePath(f));
        const QString bin = root.filePath("bin");
        QCOMPARE(ShippedFiles::find("VEZ.hlp", bin), native(root.filePath(found)));
        QCOMPARE(ShippedFiles::isInstalledLayout(bin), installed);
    }

    // An installed copy keeps its settings per user even when its folder is writable (an
    // administrator's start must not write VEZ.dta into the system's bin folder).
    void installedCopyUsesTheUserDataFolder()
    {
        const QByteArray savedHome = qgetenv("VEZ_HOME");
        qunsetenv("VEZ_HOME");
        QTemporaryDir root;
        touch(root.filePath("share/kalorix2/VEZ.hlp"));
        QDir().mkpath(root.filePath("bin"));
        const QString perUser = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QCOMPARE(ProgramFolder::resolve({"VEZ"}, root.filePath("bin")).path(), native(perUser));
        touch(root.filePath("bin/VEZ.hlp"));  // now a portable copy
        QCOMPARE(ProgramFolder::resolve({"VEZ"}, root.filePath("bin")).path(), native(root.filePath("bin")));
        if (!savedHome.isEmpty())
            qputenv("VEZ_HOME", savedHome);
    }

    // The first start of an installed copy fills the missing data folder with the examples; a
    // build tree, and a folder the user already has, stay as they are.
    void firstStartCopiesTheExamples_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<bool>("folderThere");
        QTest::addColumn<QStringList>("expected");  // files of the data folder afterwards
        QTest::newRow("installed, no folder") << true << false << QStringList{"a.csv", "b.VEZ"};
        QTest::newRow("installed, folder there") << true << true << QStringList{"mine.csv"};
        QTest::newRow("build tree") << false << false << QStringList{};
    }
    void firstStartCopiesTheExamples()
    {
        QFETCH(bool, installed);
        QFETCH(bool, folderThere);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        QDir().mkpath(root.filePath("bin"));
        touch(root.filePath(installed ? "share/kalorix2/VEZ.hlp" : "bin/VEZ.hlp"));
        for (const char *name : {"a.csv", "b.VEZ"}) {
            touch(root.filePath(QStringLiteral("share/kalorix2/examples/") + name));
            QFile::setPermissions(root.filePath(QStringLiteral("share/kalorix2/examples/") + name), QFile::ReadOwner);
        }
        const QString data = root.filePath("home/VEZ/");
        if (folderThere)
            touch(data + "mine.csv");
        QCOMPARE(FirstStart::provideExamples(data, root.filePath("bin")), installed && !folderThere);
        QCOMPARE(QDir(data).entryList(QDir::Files, QDir::Name), expected);
        for (const QString &name : expected)
            QVERIFY2(QFile::permissions(data + name) & QFileDevice::WriteOwner, qPrintable(name));
    }
};

VEZ_TEST(ShippedFilesTest)
#include "shippedfilestest.moc"
