/*
 * Checks TextList, a list of texts that reads like a vector of strings. The tests cover numbered
 * entries padded as the reading list writes them, replacing one text in place, splitting a text
 * into lines at any line end, and iteration, comparison, copying and clearing. Several tests keep
 * a std::vector<std::string> alongside the list, make each change to both, and compare them after
 * every step, so any change that disturbs a neighbouring text shows up at once.
 */
#include "testregistry.h"

#include "engine/readinglist.h"

#include <QTest>

using namespace vez;

class TextListTest : public QObject {
    Q_OBJECT

private slots:
    void entriesArePaddedToTenCharacters()
    {
        TextList t;
        t.pushEntry("7", "21.5");
        t.pushEntry("1234567890", "20");   // a full-width number: no blank added
        t.pushEntry("12345678901", "x");   // a longer one is kept whole
        t.pushEntry("3", "");
        // The number is padded with blanks to ten characters: "7" gets nine blanks before "21.5".
        // An empty value leaves just the padded number.
        QCOMPARE(t.toStrings(), (std::vector<std::string>{"7         21.5", "123456789020", "12345678901x", "3         "}));
        // pushEntry writes the same text that ReadingList::entry returns.
        QCOMPARE(t[0], std::string_view(ReadingList::entry("7", "21.5")));
    }

    // Replacing one text in the middle (longer, shorter, empty) leaves its neighbours as they were.
    void setKeepsTheOtherTexts()
    {
        TextList t{"a", "", "ccc", "dd"};
        t.set(1, "bbbbbb");
        QCOMPARE(t.toStrings(), (std::vector<std::string>{"a", "bbbbbb", "ccc", "dd"}));
        t.set(2, "");
        QCOMPARE(t.toStrings(), (std::vector<std::string>{"a", "bbbbbb", "", "dd"}));
        t.set(0, "x");
        t.set(3, "last one");
        QCOMPARE(t.toStrings(), (std::vector<std::string>{"x", "bbbbbb", "", "last one"}));
        QCOMPARE(t.front(), std::string_view("x"));
        QCOMPARE(t.back(), std::string_view("last one"));
        // Setting an index past the last text throws std::out_of_range and does not append.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, t.set(4, "y"));
    }

    // Many texts, some of hundreds of characters, replaced here and there: every text reads back.
    void longListsAndLongTexts()
    {
        std::vector<std::string> v;
        for (int i = 0; i < 200; ++i)
            v.push_back(std::string(size_t(i % 7 == 0 ? 250 + i : i % 13), char('a' + i % 26)));
        TextList t(v);
        QVERIFY(t == v);
        // 31 and 32 lie on either side of a multiple of 32. Odd indices get 600 characters and
        // even ones "short", so texts both grow and shrink.
        for (const size_t i : {size_t(0), size_t(31), size_t(32), size_t(70), size_t(199)}) {
            v[i] = i % 2 ? std::string(600, 'z') : std::string("short");
            t.set(i, v[i]);
            QVERIFY(t == v);
        }
        v[70] = "";
        t.set(70, "");  // a long text made empty
        QVERIFY(t == v);
        // The list edited in place also equals a list built fresh from the same strings.
        QVERIFY(t == TextList(v));
    }

    // Lines split in their own buffer: every line end (CR LF, CR, LF), empty lines, a last line
    // without an end, and lines past a block of 32 and of 255 characters and more.
    void linesOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("empty") << "" << QStringList{};
        // One line end gives one empty line; the empty text gives no lines.
        QTest::newRow("one end") << "\n" << QStringList{""};
        QTest::newRow("every end") << "a\r\nb\rc\n\nd" << QStringList{"a", "b", "c", "", "d"};
        // A CR at the end closes the last line and adds no empty line after it.
        QTest::newRow("CR at the end") << "20\r" << QStringList{"20"};
        // The first CR ends "20"; the CR LF that follows ends one empty line and counts as a
        // single line end.
        QTest::newRow("CR CR LF") << "20\r\r\n21" << QStringList{"20", "", "21"};
    }
    void linesOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, lines);
        std::vector<std::string> want;
        for (const QString &l : lines)
            want.push_back(l.toStdString());
        QCOMPARE(TextList::lines(text.toStdString()).toStrings(), want);
    }
    void linesOfALongText()
    {
        std::vector<std::string> want;
        std::string text;
        for (int i = 0; i < 300; ++i) {
            // Lines with i % 50 == 7 are 300 + i characters long; the others are i % 9 characters
            // long, so some are empty.
            want.push_back(std::string(size_t(i % 50 == 7 ? 300 + i : i % 9), char('a' + i % 26)));
            // The line ends rotate through CR LF, LF and CR, so each kind follows long lines,
            // short lines and empty lines.
            text += want.back() + (i % 3 == 0 ? "\r\n" : i % 3 == 1 ? "\n" : "\r");
        }
        const TextList t = TextList::lines(text);
        QVERIFY(t == want);
        QVERIFY(t == TextList(want));
    }

    void readsLikeAVectorOfStrings()
    {
        const std::vector<std::string> v{"1         20", "", "3         22 / 23"};
        const TextList t(v);
        QVERIFY(t == v);
        QVERIFY(t == TextList({"1         20", "", "3         22 / 23"}));
        QVERIFY(!(t == TextList({"1         20", "3         22 / 23"})));
        // Lists are compared text by text, not on their joined characters.
        QVERIFY(!(TextList({"ab", "c"}) == TextList({"a", "bc"})));  // same characters, other split
        std::vector<std::string> back;
        for (const std::string_view s : t)
            back.emplace_back(s);
        QCOMPARE(back, v);
        // The iterators support subtraction, indexing and decrement from end(), as random-access
        // iterators do.
        QCOMPARE(t.end() - t.begin(), 3);
        auto it = t.end();
        QCOMPARE(*--it, std::string_view("3         22 / 23"));
        QCOMPARE(*--it, std::string_view(""));
        QCOMPARE(*(t.begin() + 2), std::string_view("3         22 / 23"));
        QCOMPARE(t.begin()[0], std::string_view("1         20"));
        TextList empty;
        QVERIFY(empty.empty());
        QVERIFY(empty.begin() == empty.end());
        TextList cleared = t;
        cleared.clear();
        QVERIFY(cleared.empty());
        cleared.push_back("again");
        // A cleared copy can be filled again from empty.
        QCOMPARE(cleared.toStrings(), std::vector<std::string>{"again"});
    }
};

VEZ_TEST(TextListTest)
#include "textlisttest.moc"
