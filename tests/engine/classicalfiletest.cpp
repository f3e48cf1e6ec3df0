/*
 * Tests the classical reading-list path. readClassicalLines turns text lines into numbered entries
 * or a stop message, and computeClassical turns that list and an activation energy text into the
 * VEZ text, averages, sweep rows or a stop. The tests tell apart three ways a problem can come
 * back: a stop on the list, a stop or plausibility stop on the result, or a thrown VezError.
 * computeClassicalLines is checked to give the same outcome as the two steps while leaving the
 * list's entries empty.
 */
#include "testregistry.h"

#include "engine/classicalfile.h"
#include "engine/formula.h"
#include "engine/vezerror.h"

#include <QTest>

using namespace vez;

namespace {
using Lines = std::vector<std::string>;
}

class ClassicalFileTest : public QObject {
    Q_OBJECT
private slots:
    void readingsAndBlankLines()
    {
        // Blank lines are dropped and not numbered, and surrounding spaces are trimmed: five lines
        // give entries 1 to 3, each a label followed by padding spaces and the reading.
        const ClassicalList list = readClassicalLines({"20", "", "  25 ", "", "30"}, false, {});
        QVERIFY(!list.stop);
        QCOMPARE(list.entries, (Lines{"1         20", "2         25", "3         30"}));
        QCOMPARE(list.countShown(), 3L);
        // Empty braces give a default NumberLocale; readings 20, 25 and 30 at 83.144 kJ/mole give
        // 25.9, above their plain mean of 25.
        const ClassicalResult r = computeClassical(list, "83.144", false, false, {});
        QVERIFY(!r.stop);
        QCOMPARE(r.vezText, std::string("25.9 \xC2\xBA" "C"));
        QCOMPARE(r.activationEnergyText, std::string("83.144 kJ/mole"));
        QCOMPARE(r.resultValue, std::string("25.9"));
    }

    // "83,144" computes with 83; the label says so rather than naming 83,144.
    void energyTextNamesTheEnergyUsed()
    {
        const ClassicalList list = readClassicalLines({"20", "25", "30"}, false, {});
        QCOMPARE(computeClassical(list, "83,144", false, false, {}).activationEnergyText, std::string("83 kJ/mole"));
        // With the kcal flag set, the label carries the kcal unit and the text as given.
        QCOMPARE(computeClassical(list, "19.87", true, false, {}).activationEnergyText, std::string("19.87 kcal/mole"));
    }

    void lowHighPairs()
    {
        // Spaces around the slash are allowed; each pair counts as two shown readings and averages
        // to one entry: (18+24)/2 = 21 and (20+26)/2 = 23.
        const ClassicalList list = readClassicalLines({"18/24", "20 / 26"}, false, {});
        QVERIFY(list.lowHighMode);
        QCOMPARE(list.countShown(), 4L);
        const ClassicalResult r = computeClassical(list, "83.144", false, false, {});
        QCOMPARE(r.averages, (Lines{"21", "23"}));

        // A line without a slash is a single reading, before the first pair or after it, and
        // the averages keep one entry per line.
        const ClassicalList mixed = readClassicalLines({"25.0", "18/24", "22"}, false, {});
        QVERIFY(mixed.lowHighMode);
        // countShown is 6 for three lines, two per line even for the single readings; the VEZ must
        // then equal that of the plain list 25, 21, 22.
        QCOMPARE(mixed.countShown(), 6L);
        const ClassicalResult m = computeClassical(mixed, "83.144", false, false, {});
        QCOMPARE(m.averages, (Lines{"25", "21", "22"}));
        QCOMPARE(m.vezText, computeClassical(readClassicalLines({"25", "21", "22"}, false, {}), "83.144", false, false, {}).vezText);
    }

    void fahrenheitLines()
    {
        // Fahrenheit is converted while reading: 77 becomes 25 and 70 becomes 21.1111111111111, 15
        // significant digits; a pair converts both sides, 68/77 to 20 / 25.
        QCOMPARE(readClassicalLines({"77", "70"}, true, {}).entries, (Lines{"1         25", "2         21.1111111111111"}));
        QCOMPARE(readClassicalLines({"68/77"}, true, {}).entries, (Lines{"1         20 / 25"}));
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("letter") << QStringList{"20", "25a"} << "The data entry must be numerical.";
        QTest::newRow("slash first") << QStringList{"20", "/24"} << "There is an error in the data set. A slash exists at the";
        QTest::newRow("slash last") << QStringList{"18/"} << "There is an error in the data set. A slash exists at the";
    }
    void messages()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, firstLine);
        Lines l;
        for (const QString &s : lines)
            l.push_back(s.toStdString());
        const ClassicalList list = readClassicalLines(TextList(l), false, {});
        QVERIFY(list.stop);
        QCOMPARE(QString::fromStdString(list.stop->lines.front()), firstLine);
        // In the letter case the fourth message line quotes the bad line with two leading spaces.
        if (firstLine.startsWith("The data"))
            QCOMPARE(list.stop->lines[3], std::string("  25a"));
    }

    void threePartLineEndsInTheReport()
    {
        // A three-part line passes the reader without a stop and throws VezError only once
        // computed.
        const ClassicalList list = readClassicalLines({"18/24", "18/24/30"}, false, {});
        QVERIFY(!list.stop);
        QVERIFY_THROWS_EXCEPTION(VezError, computeClassical(list, "83.144", false, false, {}));
    }

    void guards()
    {
        // 25,3 is a decimal comma whatever the locale (the list decides its own sign); 253 still
        // stops with the decimal-separator message, classical wording.
        QVERIFY(!computeClassical(readClassicalLines({"25,3"}, false, {}), "83.144", false, false, {}).stop);
        ClassicalResult r = computeClassical(readClassicalLines({"253"}, false, {}), "83.144", false, false, {});
        QVERIFY(r.plausibilityStop);
        // The plausibility message's eleventh line (index 10) is the help hint.
        QCOMPARE(r.stop->lines[10], std::string("Click Help for more help information."));
        // Rounded 100.0 passes, 100.05 (rounded 100.1) stops.
        QVERIFY(!computeClassical(readClassicalLines({"100.04"}, false, {}), "83.144", false, false, {}).stop);
        QVERIFY(computeClassical(readClassicalLines({"100.05"}, false, {}), "83.144", false, false, {}).plausibilityStop);
    }

    // Straight from the lines, without the entries: the same results, stops and errors as the
    // entries give, in the same order (a stop further down comes before an error above it).
    void readingsWithoutEntries_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<bool>("sweep");
        QTest::newRow("plain") << QStringList{"20", "", " 25.5 ", "30"} << false << false;
        QTest::newRow("sweep") << QStringList{"20", "25", "30"} << false << true;
        QTest::newRow("decimal commas") << QStringList{"20,5", "25,25"} << false << false;
        QTest::newRow("single before pairs") << QStringList{"25.0", "18/24", "22"} << false << true;
        QTest::newRow("fahrenheit pairs") << QStringList{"68/77", "70"} << true << false;
        QTest::newRow("stop after an error") << QStringList{"18/24/30", "25a"} << false << false;
        QTest::newRow("error") << QStringList{"18/24", "18/24/30"} << false << false;
        QTest::newRow("below absolute zero") << QStringList{"20", "-300"} << false << false;
        QTest::newRow("plausibility") << QStringList{"20", "150"} << false << true;
        QTest::newRow("slash at the end") << QStringList{"20", "18/"} << false << false;
    }
    void readingsWithoutEntries()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, fahrenheit);
        QFETCH(bool, sweep);
        Lines l;
        for (const QString &s : lines)
            l.push_back(s.toStdString());
        const TextList text(l);
        // Folds a run into one string: which stop fired and its first line, each sweep row's
        // second cell, the VEZ text, the result value and the reading count, so a single
        // comparison covers them all.
        const auto outcome = [](const std::optional<Message> &stop, const ClassicalResult &r) {
            std::string s = stop ? "stop " + stop->lines.front() : r.stop ? "result stop " + r.stop->lines.front() : "";
            for (const std::vector<std::string> &row : r.sweep)
                s += row[1] + ";";
            return s + r.vezText + "|" + r.resultValue + "|" + std::to_string(r.readings.size());
        };
        std::string twoSteps, direct;
        try {
            const ClassicalList list = readClassicalLines(text, fahrenheit, {});
            // A list stop skips computeClassical and pairs with an empty result, the shape the
            // direct path must match.
            twoSteps = outcome(list.stop, list.stop ? ClassicalResult{} : computeClassical(list, "83.144", false, sweep, {}));
        } catch (const VezError &e) {
            twoSteps = "error " + std::to_string(e.number()) + " " + e.detail();
        }
        try {
            ClassicalList list;
            // list is an out-parameter whose stop is read like the two-step list's; its entries
            // must stay empty.
            const ClassicalResult r = computeClassicalLines(text, fahrenheit, "83.144", false, sweep, {}, list);
            QVERIFY(list.entries.empty());
            direct = outcome(list.stop, r);
        } catch (const VezError &e) {
            direct = "error " + std::to_string(e.number()) + " " + e.detail();
        }
        QCOMPARE(direct, twoSteps);
    }

    void sweep()
    {
        const ClassicalResult r = computeClassical(readClassicalLines({"20", "25", "30", "150"}, false, {}), "83.144",
                                                   false, true, {});
        QVERIFY(r.plausibilityStop);  // the single result comes first and stops above 100
        const ClassicalResult ok = computeClassical(readClassicalLines({"20", "25", "30"}, false, {}), "83.144", false, true, {});
        // The sweep has 8 energy and VEZ rows: row 0 is a quarter of the given energy (20.786),
        // row 3 is 83.144 itself with the single result's 25.9, and row 7 is twice it (166.288).
        QCOMPARE(ok.sweep.size(), size_t(8));
        QCOMPARE(ok.sweep[0][0], std::string("20.786 kJ/mole"));
        QCOMPARE(ok.sweep[3], (Lines{"83.144 kJ/mole", "25.9"}));
        QCOMPARE(ok.sweep[7][0], std::string("166.288 kJ/mole"));
    }
};

VEZ_TEST(ClassicalFileTest)
#include "classicalfiletest.moc"
