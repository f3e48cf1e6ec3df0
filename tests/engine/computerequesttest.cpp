// The one request builder of the window and vezcalc: label columns and the column list from
// the file, the checks that clear an option, the result header and the energy entry check.
#include "testregistry.h"

#include "engine/computerequest.h"
#include "engine/vezerror.h"

#include <QTest>
#include <string>
#include <vector>

using namespace vez;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// Fills a DataGrid from lists of strings: list r goes to grid row r, so the first list becomes
// header row 0, and string c goes to column c + 1, because grid columns are counted from 1.
DataGrid makeGrid(const Rows &rows)
{
    DataGrid g;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setCell(int(c) + 1, int(r), rows[r][c]);
    return g;
}

// Joins the strings with '|' between them and none in front of the first, so {"P1", "P2"} gives
// "P1|P2" and an empty list gives an empty string.
std::string joined(const std::vector<std::string> &items)
{
    std::string out;
    for (const std::string &s : items)
        out += (out.empty() ? "" : "|") + s;
    return out;
}

} // namespace

// Qt test slots for buildComputeRequest, resultHeader and energyEntryStop; each slot ending in
// _data feeds its rows to the slot of the same name without the suffix.
class ComputeRequestTest : public QObject {
    Q_OBJECT
private slots:
    // Unset, the exclusion follows the file's label cells; a number given is taken as it is.
    void labelColumnsAndColumnItems_data()
    {
        QTest::addColumn<int>("given");  // -1: unset
        QTest::addColumn<int>("exclusion");
        QTest::addColumn<QString>("items");
        QTest::newRow("date and time detected") << -1 << 2 << "P1|P2";
        QTest::newRow("none asked for") << 0 << 0 << "Date|Time|P1|P2";
        QTest::newRow("one asked for") << 1 << 1 << "Time|P1|P2";
    }
    void labelColumnsAndColumnItems()
    {
        QFETCH(int, given);
        QFETCH(int, exclusion);
        QFETCH(QString, items);
        // Date and Time hold label cells in front of two probes; with two data rows under the
        // header, the column and row counts stay 4 and 2 whatever exclusion is chosen.
        const DataGrid g = makeGrid({{"Date", "Time", "P1", "P2"},
                                     {"01.02.2024", "10:00", "20", "21"},
                                     {"01.02.2024", "10:05", "22", "23"}});
        ComputeChoices c;
        // Only a row with a number of 0 or more sets exclusionCount, so the -1 row leaves the
        // default and checks that the two label columns are found from the cells.
        if (given >= 0)
            c.exclusionCount = given;
        const BuiltRequest built = buildComputeRequest(g, c, {});
        QCOMPARE(built.request.exclusionCount, exclusion);
        QCOMPARE(QString::fromStdString(joined(built.request.columnItems)), items);
        QCOMPARE(built.request.dataColumnCount, 4);
        QCOMPARE(built.request.dataRowCount, 2);
        QVERIFY(built.notes.empty());
    }

    // "All data sets" needs ten rows and the time-weighted mode a number in cell (1, 1): each
    // check clears its option and leaves a note, in that order.
    void checksClearTheirOptions()
    {
        // Two data rows are fewer than the ten that all data sets need, and cell (1, 1) holds "x",
        // not a number, so both options must be cleared, each with its own note.
        const DataGrid g = makeGrid({{"Time", "T"}, {"x", "20"}, {"y", "21"}});
        ComputeChoices c;
        c.allDataSets = true;
        c.unequalTime = true;
        c.dataSet = "Every 3rd row";
        const BuiltRequest built = buildComputeRequest(g, c, {});
        QVERIFY(!built.request.allDataSets);
        QVERIFY(!built.request.unequalTime);
        // The data set name is turned into its index: "Every 3rd row" becomes 2.
        QCOMPARE(built.request.dataSetIndex, 2);
        QCOMPARE(built.notes.size(), size_t(2));
        QVERIFY(built.notes[0].cleared == RequestNote::Cleared::AllDataSets);
        QVERIFY(built.notes[1].cleared == RequestNote::Cleared::UnequalTime);
        // Once allDataSets is cleared, the header names only the one chosen data set.
        QCOMPARE(joined(resultHeader(built.request)), std::string("Data set|Every 3rd row"));
    }

    void resultHeaders()
    {
        ComputeRequest rq;
        rq.allDataSets = true;
        QCOMPARE(resultHeader(rq).size(), size_t(11));
        QCOMPARE(resultHeader(rq).back(), std::string(kDataSetNames[9]));
        // With unequalTime set on top of allDataSets, the time-weighted header takes the place of
        // the eleven data set entries.
        rq.unequalTime = true;
        QCOMPARE(joined(resultHeader(rq)), std::string("Activation Energy|VEZ (C)"));
    }

    void energyEntry_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stop");
        QTest::newRow("default") << "83.144" << "";
        // "50abc" is accepted: a number at the start of the text is enough, and the letters after
        // it are not checked.
        QTest::newRow("leading number") << "50abc" << "";
        QTest::newRow("blank") << "   " << "Must enter activation energy.";
        QTest::newRow("zero") << "0" << "The activation energy must be a positive number.";
        QTest::newRow("no number") << "abc" << "The activation energy must be a positive number.";
    }
    void energyEntry()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stop);
        // An empty optional means the entry is accepted; it is compared as an empty QString, which
        // matches the empty stop text of the accepted rows.
        const std::optional<Message> m = energyEntryStop(typed.toStdString());
        QCOMPARE(m ? QString::fromStdString(m->text()) : QString(), stop);
    }

    // A value past the range of a double gives no message: energyEntryStop throws a VezError
    // carrying ErrOverflow, and QFAIL is reached only if nothing is thrown.
    void energyPastADoubleIsError6()
    {
        try {
            energyEntryStop("1e400");
            QFAIL("no error");
        } catch (const VezError &e) {
            QCOMPARE(e.number(), int(ErrOverflow));
        }
    }
};

VEZ_TEST(ComputeRequestTest)
#include "computerequesttest.moc"
