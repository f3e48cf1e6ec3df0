/*
 * Drives runRecalculate with a reading list and a typed activation energy, then checks the result
 * texts, the stop reasons and the sweep over eight energies. The helper entries numbers each value
 * from 1 and writes it with ReadingList::entry, as the list stores it. recalc wraps those strings
 * in a TextList and points the request at it, so each call builds its own request. Several checks
 * compare the outcomes of two calls instead of fixed figures, which shows that two lists count the
 * same.
 */
#include "testregistry.h"

#include "engine/formula.h"
#include "engine/readinglist.h"
#include "engine/recalculate.h"

#include <QTest>

using namespace vez;

namespace {

std::vector<std::string> entries(const QStringList &values)
{
    std::vector<std::string> out;
    // Entry numbers start at 1, so the third value gets the number "3".
    int n = 0;
    for (const QString &v : values)
        out.push_back(ReadingList::entry(std::to_string(++n), v.toStdString()));
    return out;
}

RecalcOutcome recalc(const std::vector<std::string> &list, const std::string &energy, bool sweep = false, bool kcal = false)
{
    RecalcRequest rq;
    // The request only holds a pointer to this TextList, so the list must stay alive until
    // runRecalculate returns; here it lives until the end of the call.
    const TextList texts(list);
    rq.entries = &texts;
    rq.energyText = energy;
    rq.sweep = sweep;
    rq.kcal = kcal;
    return runRecalculate(rq);
}

} // namespace

class RecalculateTest : public QObject {
    Q_OBJECT
private slots:
    void singleComputationKeepsTheTypedEnergy()
    {
        const auto list = entries({"20", "25", "30"});
        const RecalcOutcome out = recalc(list, "83.1440");
        QVERIFY(!out.single.stopped());
        QCOMPARE(out.vezText, std::string("25.9 \xC2\xBA" "C"));
        QCOMPARE(out.fahrenheitText, std::string(" or 78.5 \xC2\xBA" "F"));
        QCOMPARE(out.activationEnergyText, std::string("83.1440 kJ/mole"));
        // With the kcal flag the typed digits are echoed as they were typed, only the unit
        // changes.
        QCOMPARE(recalc(list, "19.87", false, true).activationEnergyText, std::string("19.87 kcal/mole"));
        // A typed text that is not wholly a number names the energy actually used.
        QCOMPARE(recalc(list, "83,144").activationEnergyText, std::string("83 kJ/mole"));
        // The sweep flag is false here, so the table of eight energies is not built.
        QVERIFY(!out.sweepRan);
    }

    void stops_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<int>("stop");
        QTest::addColumn<bool>("energyRead");
        // energyRead is false for both stops on the energy and true for every stop found in the
        // readings.
        QTest::newRow("no energy") << QStringList{"20", "25"} << "  " << int(RecalcStop::MustEnterEnergy) << false;
        QTest::newRow("energy 0") << QStringList{"20", "25"} << "0" << int(RecalcStop::NotPositive) << false;
        QTest::newRow("slash first") << QStringList{"/25", "20"} << "83.144" << int(RecalcStop::SlashAtEnds) << true;
        QTest::newRow("slash last") << QStringList{"25/", "20"} << "83.144" << int(RecalcStop::SlashAtEnds) << true;
        // A blank reading in the middle gives the general Error stop, with error number 13 checked
        // below.
        QTest::newRow("blank reading") << QStringList{"20", " ", "25"} << "83.144" << int(RecalcStop::Error) << true;
        // Readings above 100 are refused by the plausibility guard of the single computation.
        QTest::newRow("above 100") << QStringList{"120", "130"} << "83.144" << int(RecalcStop::PlausibilityGuard) << true;
    }
    void stops()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, energy);
        QFETCH(int, stop);
        QFETCH(bool, energyRead);
        const auto list = entries(values);
        // The sweep is asked for in every row, so the test also shows that a stop in the single
        // computation keeps the sweep from running.
        const RecalcOutcome out = recalc(list, energy.toStdString(), true);
        QCOMPARE(int(out.single.stop), stop);
        QCOMPARE(out.energyRead, energyRead);
        QVERIFY(out.vezText.empty());
        QVERIFY(!out.sweepRan);
        if (stop == int(RecalcStop::SlashAtEnds))
            QCOMPARE(out.single.message->lines[0], std::string("There is an error in the data set. A slash exists at the"));
        if (stop == int(RecalcStop::Error))
            QCOMPARE(out.single.errorNumber, 13);
    }

    void pairsFromTheFirstSlashEntry()
    {
        // The first entry decides: later entries are split at their slash; one without a
        // slash is a single reading.
        const auto pairs = entries({"20/30", "20/30", "25"});
        const RecalcOutcome out = recalc(pairs, "83.144");
        QCOMPARE(out.lowHighMode, int16_t(1));
        // The result equals that of three readings of 25, so here the pair 20/30 enters as 25, the
        // mean of its two ends.
        QCOMPARE(out.vezText, recalc(entries({"25", "25", "25"}), "83.144").vezText);
        // A classical file turns to pairs at its first slash line: the readings listed before
        // it stay single readings, and the pairs after it are split.
        const RecalcOutcome late = recalc(entries({"20", "20/30"}), "83.144");
        QVERIFY(!late.single.stopped());
        QCOMPARE(late.lowHighMode, int16_t(1));
        // "20" stays a single reading before the first slash line, and 20/30 after it counts like
        // 25.
        QCOMPARE(late.vezText, recalc(entries({"20", "25"}), "83.144").vezText);
        // A slash at the end of a later line stops the run as it does on the first line.
        QCOMPARE(recalc(entries({"20", "25/"}), "83.144").single.stop, RecalcStop::SlashAtEnds);
    }

    void sweepOfEightEnergies()
    {
        RecalcOutcome out = recalc(entries({"20", "30"}), "83.144", true);
        QVERIFY(out.sweepRan && !out.sweep.stopped());
        // The first row's energy is a quarter of the typed one (83.144 / 4 = 20.786) and the last
        // row's is twice it (166.288).
        QCOMPARE(out.table.size(), size_t(8));
        QCOMPARE(out.table[0][0], std::string("20.786 kJ/mole"));
        QCOMPARE(out.table[7][0], std::string("166.288 kJ/mole"));
        // The sweep's energy text is the energy of its last row.
        QCOMPARE(out.sweepEnergyText, std::string("166.288 kJ/mole"));
        QCOMPARE(out.vezText, recalc(entries({"20", "30"}), "83.144").vezText);  // the single result stays

        // A hot list: no plausibility guard in the sweep, so results above 100 are written.
        out = recalc(entries({"90", "105"}), "83.144", true);
        // The single result of 99.3 stays under 100; the sweep row at twice the energy reaches
        // 100.9 and is written anyway.
        QCOMPARE(out.vezText, std::string("99.3 \xC2\xBA" "C"));
        QCOMPARE(out.table[7][1], std::string("100.9"));

        out = recalc(entries({"20", "30"}), "19.87", true, true);
        // In kcal the same quarter and double hold: 19.87 / 4 = 4.9675 and 19.87 × 2 = 39.74.
        QCOMPARE(out.table[0][0], std::string("4.9675 kcal/mole"));
        QCOMPARE(out.table[7][0], std::string("39.74 kcal/mole"));
    }
};

VEZ_TEST(RecalculateTest)
#include "recalculatetest.moc"
