/*
 * Checks the SHA-256 hex helper against known digests and that InputFacts::of reports a file's
 * native-separator path, byte size, digest and a valid modification time. A missing file gets an
 * empty digest instead.
 */
#include "testregistry.h"

#include "records/inputfacts.h"
#include "fileio/sha256.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class InputFactsTest : public QObject {
    Q_OBJECT
private slots:
    void knownDigests_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    }
    void knownDigests()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, digest);
        QCOMPARE(Sha256::hexOf(bytes), digest);
    }

    // A file longer than one read piece hashes as a whole, and its facts are its own.
    void factsOfAFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.csv");
        QByteArray content;
        // Rows are appended until the content reaches at least 3,145,745 bytes (3 << 20 is
        // 3,145,728, plus 17), so the file is not a whole number of mebibytes.
        for (int i = 0; content.size() < (3 << 20) + 17; ++i)
            content += "row " + QByteArray::number(i) + ",20.5\r\n";
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const InputFacts facts = InputFacts::of(path);
        QCOMPARE(facts.path, QDir::toNativeSeparators(path));
        QCOMPARE(facts.size, content.size());
        // The expected digest comes from Qt's own SHA-256 of the same bytes, so it does not rely
        // on Sha256.
        QCOMPARE(facts.sha256, QString(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex()));
        QVERIFY(facts.modified.isValid());
        // A missing file raises no error here; it yields facts whose sha256 is empty.
        QVERIFY(InputFacts::of(dir.filePath("missing.csv")).sha256.isEmpty());
    }
};

VEZ_TEST(InputFactsTest)
#include "inputfactstest.moc"
