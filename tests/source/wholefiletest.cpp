// Whole-file reads take regular files only, and writes never go through a link that is not
// all the user's own.
#include "engine/vezerror.h"
#include "source/platformfile.h"
#include "source/wholefile.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class WholeFileTest : public QObject {
    Q_OBJECT
private slots:
    // A device never ends and a folder holds no text: refused before a byte is read, naming
    // what it is.
    void readsRegularFilesOnly_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("named");
        QTest::newRow("link to a device") << "/dev/zero" << "a device";
        QTest::newRow("folder") << "." << "a folder";
    }
    void readsRegularFilesOnly()
    {
        QFETCH(QString, target);
        QFETCH(QString, named);
        QTemporaryDir dir;
        const QString path = dir.filePath("list.VEZ");
        QVERIFY(QFile::link(target == "." ? dir.path() : target, path));
        try {
            WholeFile::read(path, 1 << 20);
            QFAIL("read");
        } catch (const vez::VezError &e) {
            QCOMPARE(e.number(), int(vez::ErrPathFileAccess));
            QVERIFY2(QString::fromStdString(e.detail()).contains(named), e.detail().c_str());
        }
    }

    // A link of the user's to a file of the user's: the file it leads to is replaced whole and
    // the link stays. Any other link is refused with a message naming it, and nothing changes.
    void writesThroughOwnLinksOnly_data()
    {
        QTest::addColumn<QString>("target");  // "own", "missing", "foreign"
        QTest::addColumn<bool>("written");
        QTest::newRow("own link to own file") << "own" << true;
        QTest::newRow("link to nothing") << "missing" << false;
        QTest::newRow("link to another user's file") << "foreign" << false;
    }
    void writesThroughOwnLinksOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, written);
        QTemporaryDir dir;
        const QString file = dir.filePath("elsewhere.txt"), link = dir.filePath("VEZ_Result.csv");
        const QByteArray old = "precious\n";
        if (target != "missing")
            writeFile(file, old);
        if (target == "foreign") {
            // Only root can give a file away.
            if (PlatformFile::userId() != 0 || QProcess::execute("chown", {"65534", file}) != 0)
                QSKIP("making a file of another user needs root");
        }
        QVERIFY(QFile::link(file, link));
        bool refused = false;
        try {
            WholeFile::write(link, "new\r\n");
        } catch (const vez::VezError &e) {
            refused = true;
            QCOMPARE(e.number(), int(vez::ErrPermission));
            QVERIFY2(QString::fromStdString(e.detail()).contains(QDir::toNativeSeparators(link)), e.detail().c_str());
        }
        QCOMPARE(refused, !written);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(file), written ? QByteArray("new\r\n") : target == "missing" ? QByteArray("<missing>") : old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), target == "missing" ? 1 : 2);
    }
};

VEZ_TEST(WholeFileTest)
#include "wholefiletest.moc"
