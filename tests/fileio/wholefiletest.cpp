// Whole-file reads take regular files only, and writes never go through a link that is not
// all the user's own.
#include "engine/vezerror.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"
#include "testregistry.h"

#include <QBuffer>
#include <QCryptographicHash>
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
            QCOMPARE(e.number(), int(target == "missing" ? vez::ErrPathFileAccess : vez::ErrPermission));
            QVERIFY2(QString::fromStdString(e.detail()).contains(QDir::toNativeSeparators(link)), e.detail().c_str());
            // A link of one's own that leads nowhere is named as such, not as a refusal of rights.
            if (target == "missing")
                QVERIFY2(QString::fromStdString(e.detail()).contains("(a dangling link)"), e.detail().c_str());
        }
        QCOMPARE(refused, !written);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contentOf(file), written ? QByteArray("new\r\n") : target == "missing" ? QByteArray("<missing>") : old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), target == "missing" ? 1 : 2);
    }

    // A FIFO, device or socket where a file should be is refused, naming its kind, without being
    // opened (the open of a FIFO would wait for a reader for good); a stream the user named for
    // output is written.
    void writesStreamsOnlyWhenNamed()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("VEZ_Result.csv");
        QCOMPARE(QProcess::execute("mkfifo", {fifo}), 0);
        for (const auto &[path, kind] : {std::pair(fifo, QString("a FIFO (named pipe)")), std::pair(QString("/dev/null"), QString("a device"))}) {
            try {
                WholeFile::write(path, "results\r\n");
                QFAIL("written");
            } catch (const vez::FileRefused &e) {
                QVERIFY2(QString::fromStdString(e.reason()).contains("is " + kind + ", not a regular file"), e.reason().c_str());
            }
        }
        QCOMPARE(PlatformFile::kindOf(fifo), PlatformFile::Kind::Fifo);
        WholeFile::allowStream("/dev/null");
        WholeFile::write("/dev/null", "results\r\n");
    }

    // An input of the run, the log and its lock are never written over: not by their own name,
    // not through a link, and not before they exist.
    void protectedFilesAreNotWritten()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath("day.csv"), link = dir.filePath("report.pdf");
        writeFile(input, "Time,P1\n1,20\n");
        QVERIFY(QFile::link(input, link));
        WholeFile::protectFromWrites(input, "an input of this run");
        WholeFile::protectFromWrites(dir.filePath("VEZ_Log.jsonl"), "the computation log");
        for (const QString &path : {input, link, dir.filePath("./VEZ_Log.jsonl")}) {
            try {
                WholeFile::write(path, "%PDF");
                QFAIL("written");
            } catch (const vez::FileRefused &e) {
                QVERIFY2(QString::fromStdString(e.reason()).contains(" is an input of this run: it is not written over")
                             || QString::fromStdString(e.reason()).contains(" is the computation log"),
                         e.reason().c_str());
            }
        }
        QCOMPARE(contentOf(input), QByteArray("Time,P1\n1,20\n"));
        QVERIFY(!QFile::exists(dir.filePath("VEZ_Log.jsonl")));
    }

    // The fingerprint of a read is of the bytes it delivered, whatever the file holds later: a
    // small file, a big one (hashed while it is read), and a device that delivers more than the
    // size it had when opened (the buffer grows after part of it was hashed).
    void fingerprintOfTheBytesRead_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("claimed");  // the size the device tells, or -1 for the file itself
        QTest::newRow("small") << 300000 << -1;
        QTest::newRow("big") << (5 << 20) + 12345 << -1;
        QTest::newRow("big, grown since opened") << (6 << 20) + 777 << (5 << 20);
    }
    void fingerprintOfTheBytesRead()
    {
        QFETCH(int, bytes);
        QFETCH(int, claimed);
        QTemporaryDir dir;
        const QString path = dir.filePath("big.csv");
        QByteArray content(bytes, Qt::Uninitialized);
        for (int i = 0; i < bytes; ++i)
            content[i] = char('0' + (i * 7 + i / 4099) % 43);
        writeFile(path, content);
        if (claimed >= 0) {
            // A buffer that tells a smaller size than it holds, as a file still being written.
            class Grown : public QBuffer {
            public:
                Grown(const QByteArray &data, qint64 told) : m_told(told) { setData(data); }
                qint64 size() const override { return m_told; }

            private:
                qint64 m_told;
            };
            WholeFile::setOpenerForTests([&](const QString &) -> std::unique_ptr<QIODevice> {
                auto device = std::make_unique<Grown>(content, claimed);
                device->open(QIODevice::ReadOnly);
                return device;
            });
        }
        const std::string read = WholeFile::read(path);
        WholeFile::setOpenerForTests(nullptr);
        writeFile(path, "cut");
        QCOMPARE(QByteArray::fromStdString(read), content);
        const std::optional<WholeFile::Fingerprint> f = WholeFile::lastRead(path);
        QVERIFY(f);
        QCOMPARE(f->size, qint64(bytes));
        QCOMPARE(f->sha256, QString(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        QVERIFY(!WholeFile::lastRead(dir.filePath("never.csv")));
    }
};

VEZ_TEST(WholeFileTest)
#include "wholefiletest.moc"
