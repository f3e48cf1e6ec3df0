// Names and cells as a person reads them: escaped controls and bidi characters, at most 80
// characters quoted.
#include "engine/showntext.h"
#include "testregistry.h"

#include <QTest>

class ShownTextTest : public QObject {
    Q_OBJECT
private slots:
    void escapes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("plain") << QByteArray("Probe 1 \xC2\xB0" "C") << QByteArray("Probe 1 \xC2\xB0" "C");
        // ESC and LF become byte escapes with two upper-case hex digits, so no control sequence
        // reaches a terminal.
        QTest::newRow("escape and line feed") << QByteArray("ctl\x1b[31mred\nline4.csv") << QByteArray("ctl\\x1B[31mred\\x0Aline4.csv");
        // Bidi override, isolate and mark characters are shown as their code points, so they
        // cannot reorder the text around them.
        QTest::newRow("right-to-left override") << QByteArray("\xE2\x80\xAE" "cod.csv") << QByteArray("<U+202E>cod.csv");
        QTest::newRow("isolates and marks") << QByteArray("\xE2\x81\xA6\xE2\x81\xA9\xE2\x80\x8E\xE2\x80\x8F")
                                           << QByteArray("<U+2066><U+2069><U+200E><U+200F>");
        // A C1 control that is valid UTF-8 is shown as its code point; DEL is a single byte and is
        // escaped as a byte.
        QTest::newRow("C1 control and delete") << QByteArray("a\xC2\x85" "b\x7f") << QByteArray("a<U+0085>b\\x7F");
        // Bytes that are not valid UTF-8 are escaped one by one, including an incomplete sequence
        // at the end.
        QTest::newRow("no UTF-8") << QByteArray("a\xFF\xC3") << QByteArray("a\\xFF\\xC3");
    }
    void escapes()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(vez::escapedText(text.toStdString())), shown);
        // For texts of 80 characters or fewer, shownText gives the same result as escapedText.
        QCOMPARE(QByteArray::fromStdString(vez::shownText(text.toStdString())), shown);
    }

    // 80 characters (not bytes) are quoted, then the full length.
    void cutAfter80Characters()
    {
        const std::string eighty(80, '7');
        QCOMPARE(vez::shownText(eighty), eighty);
        // One character over the limit gives the first 80 characters, an ellipsis and the full
        // length in characters.
        QCOMPARE(vez::shownText(eighty + "8"), eighty + "\xE2\x80\xA6 (81 characters)");
        std::string degrees;
        for (int i = 0; i < 100; ++i)
            degrees += "\xC2\xB0";
        const std::string shown = vez::shownText(degrees);
        // Each degree sign is two bytes, so 80 characters end at byte 160 and no sign is split.
        QCOMPARE(shown, degrees.substr(0, 160) + "\xE2\x80\xA6 (100 characters)");
        // Even a 50-million-character text comes out short.
        QVERIFY(vez::shownText(std::string(50000000, '9')).size() < 120);
    }
};

VEZ_TEST(ShownTextTest)
#include "showntexttest.moc"
