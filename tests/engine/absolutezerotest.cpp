/*
 * Checks that readings at or below the program's absolute zero are refused with their place, on
 * two paths: the classical line reader followed by computeClassical, and runRecalculate. On the
 * line path the reader accepts such a line, and the refusal comes later as a ReadRefusal thrown
 * during computation. The recalculation path reports an Error stop with a row-numbered message
 * instead of throwing.
 */
#include "testregistry.h"

#include "engine/classicalfile.h"
#include "engine/csvformat.h"
#include "engine/readinglist.h"
#include "engine/recalculate.h"

#include <QTest>

// No temperature lies at or below absolute zero (-273.1 degrees C, the program's offset): such a
// reading is refused with its place, not weighed as 0 or as a negative kelvin value.
class AbsoluteZeroTest : public QObject {
    Q_OBJECT
private slots:
    void readingLists_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QString>("refusal");  // "" when it computes
        QTest::newRow("exactly -273.1") << QStringList{"5", "-273.1"} << false
                                        << QString::fromUtf8("line 2: \"-273.1\" is at or below absolute zero (-273.1 \xC2\xB0" "C)");
        QTest::newRow("-300 in a pair") << QStringList{"-300/5"} << false << "line 1: \"-300/5\" is at or below absolute zero";
        QTest::newRow("-460 F") << QStringList{"41", "-460"} << true << "line 2: ";
        QTest::newRow("-273 is 0.1 K") << QStringList{"-273"} << false << "";
    }
    void readingLists()
    {
        QFETCH(QStringList, lines);
        QFETCH(bool, fahrenheit);
        QFETCH(QString, refusal);
        vez::TextList text;
        for (const QString &l : lines)
            text.push_back(l.toStdString());
        const vez::ClassicalList list = vez::readClassicalLines(text, fahrenheit, vez::NumberLocale{".", ","});
        QVERIFY(!list.stop);
        try {
            vez::computeClassical(list, "83.144", false, false, vez::NumberLocale{".", ","});
            // Reached only when nothing was thrown, so a row that expects a refusal fails here.
            QVERIFY2(refusal.isEmpty(), "not refused");
        } catch (const vez::ReadRefusal &e) {
            // A throw in a row whose refusal is empty fails this check too, as does a where() text
            // with any other start.
            QVERIFY2(!refusal.isEmpty() && QString::fromStdString(e.where()).startsWith(refusal), e.what());
        }
    }

    void recalculate()
    {
        // The entries are labelled 1 and 7 and the message names row 7, so the row number comes
        // from the entry's label, not its position.
        const vez::TextList entries{vez::ReadingList::entry("1", "20"), vez::ReadingList::entry("7", "-280")};
        vez::RecalcRequest rq;
        rq.entries = &entries;
        rq.energyText = "83.144";
        const vez::RecalcOutcome out = vez::runRecalculate(rq);
        QCOMPARE(int(out.single.stop), int(vez::RecalcStop::Error));
        QCOMPARE(QString::fromStdString(out.single.refusal),
                 QString::fromUtf8("row 7: \"-280\" is at or below absolute zero (-273.1 \xC2\xB0" "C)"));
    }
};

VEZ_TEST(AbsoluteZeroTest)
#include "absolutezerotest.moc"
