// Reading files that do not read as they should: a read that fails half-way or ends short of
// the file's size, "Unicode text" exports in UTF-16, and a settings file that is far too long.
#include "errorof.h"
#include "testregistry.h"

#include "engine/vezerror.h"
#include "source/delimitedload.h"
#include "source/programfolder.h"
#include "source/textlines.h"
#include "fileio/wholefile.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A file device that hands out the first `good` bytes of `data`, then fails (or, when `shortRead`,
// ends there although its size says more).
class FaultyDevice : public QIODevice {
public:
    FaultyDevice(QByteArray data, qint64 good, bool shortRead)
        : m_data(std::move(data)), m_good(good), m_short(shortRead)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_data.size(); }
    bool isSequential() const override { return false; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 at = pos();
        if (at >= m_good)
            return m_short ? 0 : -1;
        const qint64 n = std::min(max, m_good - at);
        memcpy(out, m_data.constData() + at, size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_good;
    bool m_short;
};

QByteArray readings(int lines)
{
    QByteArray out = "T\r\n";
    for (int i = 0; i < lines; ++i)
        out += QByteArray::number(20 + i % 10) + "\r\n";
    return out;
}

QByteArray utf16(const QString &text, bool bigEndian)
{
    QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const QChar c : text) {
        const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xFF);
        out += bigEndian ? QByteArray{&hi, 1} + QByteArray{&lo, 1} : QByteArray{&lo, 1} + QByteArray{&hi, 1};
    }
    return out;
}

} // namespace

class ReadFailuresTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }

private slots:
    void cleanup() { WholeFile::setOpenerForTests({}); }

    // A read that fails after 64 KiB, or ends short of the size, is error 57 for both kinds of
    // file: never the readings of the first part.
    void failedReadIsAnError_data()
    {
        QTest::addColumn<bool>("shortRead");
        QTest::addColumn<bool>("csv");
        QTest::newRow("fails, CSV") << false << true;
        QTest::newRow("ends short, CSV") << true << true;
        QTest::newRow("fails, classical") << false << false;
        QTest::newRow("ends short, classical") << true << false;
    }
    void failedReadIsAnError()
    {
        QFETCH(bool, shortRead);
        QFETCH(bool, csv);
        const QByteArray content = readings(40000);
        const QString path = write(csv ? "big.csv" : "big.VEZ", content);
        WholeFile::setOpenerForTests([&](const QString &p) -> std::unique_ptr<QIODevice> {
            if (p != path)
                return nullptr;
            return std::make_unique<FaultyDevice>(content, 65536, shortRead);
        });
        vez::DataGrid grid;
        const int number = csv ? errorOf([&] { vez::loadDelimitedText(grid, path.toStdString(), ',', true); })
                               : errorOf([&] { TextLines::read(path); });
        QCOMPARE(number, int(vez::ErrDeviceIO));
        QCOMPARE(grid.rowsInUse(), 0);
        WholeFile::setOpenerForTests({});
        QVERIFY(vez::loadDelimitedText(grid, path.toStdString(), ',', true));
        QCOMPARE(grid.rowsInUse(), 40000);
    }

    // "Unicode text": UTF-16 with its byte-order mark, little or big endian.
    void utf16Files_data()
    {
        QTest::addColumn<bool>("bigEndian");
        QTest::newRow("little endian") << false;
        QTest::newRow("big endian") << true;
    }
    void utf16Files()
    {
        QFETCH(bool, bigEndian);
        const QString text = QStringLiteral("Zeit,Kühlraum °C\r\n10:30,21.5\r\n10:40,22\r\n");
        vez::DataGrid grid;
        QVERIFY(vez::loadDelimitedText(grid, write("u16.csv", utf16(text, bigEndian)).toStdString(), ',', true));
        QCOMPARE(grid.columnsInUse(), 2);
        QCOMPARE(grid.rowsInUse(), 2);
        QCOMPARE(grid.cell(2, 0), std::string_view("Kühlraum °C"));
        QCOMPARE(grid.cell(2, 1), std::string_view("21.5"));
        const std::vector<std::string> lines = TextLines::read(write("u16.VEZ", utf16("20\r\n18/24\r\n", bigEndian))).toStrings();
        QCOMPARE(lines, (std::vector<std::string>{"20", "18/24"}));
    }

    void utf16Conversion()
    {
        // A pair of surrogates is one character; a lone one, or a last odd byte, is U+FFFD.
        QCOMPARE(vez::utf16ToUtf8(QByteArray("\x3D\xD8\x00\xDE", 4).toStdString(), false), std::string("\xF0\x9F\x98\x80"));
        QCOMPARE(vez::utf16ToUtf8(QByteArray("\x00\xDC" "A", 3).toStdString(), false), std::string("\xEF\xBF\xBD\xEF\xBF\xBD"));
    }

    // VEZ.dta is read no further than its first line, and a first line beyond a sane length
    // is no folder at all.
    void settingsFileLimits()
    {
        QTemporaryDir dir;
        const vez::ProgramFolder folder(dir.path());
        QFile f(folder.settingsFilePath());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4 * 1024 * 1024, 'x'));
        f.close();
        QCOMPARE(folder.readDataFolder(), QString());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("/data/\r\n" + QByteArray(4 * 1024 * 1024, 'x'));
        f.close();
        QCOMPARE(folder.readDataFolder(), QString("/data/"));
    }
};

VEZ_TEST(ReadFailuresTest)
#include "readfailurestest.moc"
