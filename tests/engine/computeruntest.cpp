/*
 * Runs runCompute on requests built straight from small DataGrids and checks the outcome's result
 * table, entry list, counts, modes and stop kinds. requestFor fills a request from the grid's used
 * size and header row, and expectedValue works out a VEZ from plain readings with arrheniusTerm
 * and vezFromMean, apart from runCompute, so the expected results do not come from the code under
 * test. Each test then sets its options on the request (column choice, sweep, data sets, row
 * modes, Fahrenheit, time weighting, threads, the cellsDone callback) before one or more runs.
 */
#include "testregistry.h"

#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/vezerror.h"

#include <QTest>
#include <cmath>
#include <string>
#include <vector>

using namespace vez;

namespace {

using Rows = std::vector<std::vector<std::string>>;

// A loaded grid: the first row is the header row 0.
DataGrid makeGrid(const Rows &rows)
{
    DataGrid g;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setCell(int(c) + 1, int(r), rows[r][c]);
    return g;
}

// The request keeps only a pointer to the grid, so the grid must outlive every run of it.
// columnItems takes the header cells right of the excluded label columns: with exclusion 2 and
// four columns it holds the names in columns 3 and 4.
ComputeRequest requestFor(const DataGrid &g, int exclusion = 0)
{
    ComputeRequest rq;
    rq.grid = &g;
    rq.dataColumnCount = g.columnsInUse();
    rq.dataRowCount = g.rowsInUse();
    rq.exclusionCount = exclusion;
    for (int c = 1 + exclusion; c <= rq.dataColumnCount; ++c)
        rq.columnItems.emplace_back(g.cell(c, 0));
    return rq;
}

// The VEZ of plain readings, computed the long way, for comparison.
std::string expectedValue(const std::vector<double> &readings)
{
    // Adds the Arrhenius term at 10000 for each reading, divides by the number of readings and
    // formats the unrounded VEZ; every call here passes at least one reading.
    double sum = 0;
    for (double v : readings)
        sum += arrheniusTerm(10000, v);
    return resultValueText(vezFromMean(10000, sum / readings.size(), Plausibility::Unrounded));
}

// Builds a header of "Probe 1" to "Probe N" and readings 15 + (r * 7 + c * 3) mod 15 followed by
// ".5", so each lies between 15.5 and 29.5; for row 1, column 1 the sum is 10, giving "25.5".
Rows probeColumns(int columns, int rows)
{
    Rows out(1);
    for (int c = 1; c <= columns; ++c)
        out[0].push_back("Probe " + std::to_string(c));
    for (int r = 1; r <= rows; ++r) {
        out.emplace_back();
        for (int c = 1; c <= columns; ++c)
            out.back().push_back(std::to_string(15 + (r * 7 + c * 3) % 15) + ".5");
    }
    return out;
}

} // namespace

class ComputeRunTest : public QObject {
    Q_OBJECT
private slots:
    void oneColumnShowsTheSingleResult()
    {
        // Three readings in one column: one result row, an entry list of three and N = 3.
        const DataGrid g = makeGrid({{"T"}, {"20"}, {"25"}, {"30"}});
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "T";
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::None);
        QCOMPARE(out.multiResultMode, int16_t(0));
        QCOMPARE(out.table.size(), size_t(1));
        QCOMPARE(out.table[0], (std::vector<std::string>{"T (83.144 kJ/mole)", "25.9"}));
        QCOMPARE(out.vezText, std::string("25.9 \xC2\xBA" "C"));
        QCOMPARE(out.countShown, 3L);
        // Each entry shows the grid row number, padding and the cell text as read.
        QCOMPARE(out.entries.toStrings(), (std::vector<std::string>{"1         20", "2         25", "3         30"}));
        QVERIFY(out.graphProfile);
    }

    void allColumnsWithSweepGroupsByEnergy()
    {
        // Four probes and a sweep give 4 x 8 = 32 rows, grouped by energy: rows 0 to 3 hold the
        // first energy for probes 1 to 4, and row 4 starts the next energy.
        const DataGrid g = makeGrid(probeColumns(4, 12));
        ComputeRequest rq = requestFor(g);
        rq.sweep = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::None);
        QCOMPARE(out.multiResultMode, int16_t(1));
        QCOMPARE(out.table.size(), size_t(32));
        QCOMPARE(out.table[0][0], std::string("Probe 1 (20.786 kJ/mole)"));
        QCOMPARE(out.table[3][0], std::string("Probe 4 (20.786 kJ/mole)"));
        QCOMPARE(out.table[4][0], std::string("Probe 1 (41.572 kJ/mole)"));
        QCOMPARE(out.table[31][0], std::string("Probe 4 (166.288 kJ/mole)"));
        // With several results there is no single list to show: no entries, N shown as -1, no VEZ
        // text and no graph profile.
        QVERIFY(out.entries.empty());
        QCOMPARE(out.countShown, -1L);
        QVERIFY(out.vezText.empty());
        QVERIFY(!out.graphProfile);
    }

    void dataSetsTakeEveryKthRow()
    {
        // The readings 11 to 20 stand in rows 1 to 10, so every 3rd row picks 13, 16 and 19.
        Rows rows{{"T"}};
        for (int r = 1; r <= 10; ++r)
            rows.push_back({std::to_string(10 + r)});
        const DataGrid g = makeGrid(rows);
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "T";
        rq.dataSetIndex = 2;  // Every 3rd row: rows 3, 6, 9
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.header, (std::vector<std::string>{"Data set", "Every 3rd row"}));
        QCOMPARE(out.entries.toStrings(), (std::vector<std::string>{"3         13", "6         16", "9         19"}));
        QCOMPARE(out.table[0][1], expectedValue({13, 16, 19}));

        // All data sets give one table row with a value per data set: column 3 repeats the
        // every-3rd-row result, and column 10 uses only the reading 20 in row 10.
        rq.allDataSets = true;
        const ComputeOutcome all = runCompute(rq);
        QCOMPARE(all.header.size(), size_t(11));
        QCOMPARE(all.table.size(), size_t(1));
        QCOMPARE(all.table[0][3], expectedValue({13, 16, 19}));
        QCOMPARE(all.table[0][10], expectedValue({20}));
        QCOMPARE(all.multiResultMode, int16_t(1));
    }

    void emptyAndBlankCellsMakeNoEntry()
    {
        // Rows 4 and 7 empty, row 5 only blanks: none of them is an entry or counts in N.
        const DataGrid g = makeGrid({{"T"}, {"20"}, {"21"}, {"22"}, {""}, {"   "}, {"24"}, {""}, {"26"}});
        ComputeRequest rq = requestFor(g);
        // Set by hand to 8 so that every row up to the last reading, 26 in row 8, is inside the
        // range that is read.
        rq.dataRowCount = 8;
        rq.columnChoice = "T";
        const ComputeOutcome out = runCompute(rq);
        // Only 20, 21, 22, 24 and 26 are counted; an empty cell and a cell of blanks both give no
        // entry.
        QCOMPARE(out.countShown, 5L);
        QCOMPARE(std::string(out.entries.front()), std::string("1         20"));
        // entries[3] is row 6: the skipped rows leave gaps in the row numbers instead of numbering
        // the entries again.
        QCOMPARE(std::string(out.entries[3]), std::string("6         24"));
        QCOMPARE(out.table[0][1], expectedValue({20, 21, 22, 24, 26}));
    }

    void pairCellIsItsMidpoint()
    {
        // "20/30" stays as typed in the entry list but counts as 25, so the mean is that of 25 and
        // 25.
        const DataGrid g = makeGrid({{"T"}, {"20/30"}, {"25"}});
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "T";
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(std::string(out.entries[0]), std::string("1         20/30"));
        QCOMPARE(out.table[0][1], expectedValue({25, 25}));
    }

    void rowLowHighAndAverage()
    {
        // Row 1 has low 20 and high 27.5, giving 23.75; row 2 has low 21 and high 23, giving 22.
        // Each row shows two values, which makes N = 4.
        const DataGrid g = makeGrid({{"A", "B", "C"}, {"20", "27.5", "22"}, {"21", "23", "22"}});
        ComputeRequest rq = requestFor(g);
        rq.lowHigh = true;
        rq.columnChoice = "B";  // a row option puts the choice back to all columns
        ComputeOutcome out = runCompute(rq);
        QVERIFY(out.forceAllColumns);
        QCOMPARE(out.lowHighMode, int16_t(1));
        QCOMPARE(out.multiResultMode, int16_t(0));
        QCOMPARE(std::string(out.entries[0]), std::string("1         20 / 27.5"));
        QCOMPARE(out.countShown, 4L);
        QCOMPARE(out.table[0][0], std::string("Row low/high (83.144 kJ/mole)"));
        QCOMPARE(out.table[0][1], expectedValue({23.75, 22}));
        QCOMPARE(out.dataSelectionText, std::string("Row low/high"));

        rq.lowHigh = false;
        rq.average = true;
        // For the average, row 1 gives (20 + 27.5 + 22) / 3 = 23.1666666666667 and row 2 gives 22,
        // both kept in the averages list.
        out = runCompute(rq);
        QCOMPARE(out.table[0][0], std::string("Row average (83.144 kJ/mole)"));
        QCOMPARE(std::string(out.entries[1]), std::string("2         22"));
        QCOMPARE(out.averages.toStrings(), (std::vector<std::string>{"23.1666666666667", "22"}));
    }

    void overlayOutsideTheRowModesNeverStopsARun()
    {
        // A gap in one probe and a pair cell are normal logger data: the all-columns run goes
        // through, and the overlay averages the cells of a row that read as numbers.
        const DataGrid g = makeGrid({{"A", "B", "C"}, {"20", "", "22"}, {"21", "20/30", "23"}, {"", "", ""}, {"19", "21", "x"}});
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "A";  // one bad cell in C; C alone would fail, A is fine
        ComputeOutcome out = runCompute(rq);
        QCOMPARE(int(out.stop), int(StopKind::None));
        QVERIFY(out.averagesSet);
        QVERIFY(out.averages.empty());  // one column: no overlay, and none left from before

        const DataGrid good = makeGrid({{"A", "B", "C"}, {"20", "", "22"}, {"21", "20/30", "23"}, {"", "", ""}, {"19", "21", "23"}});
        rq = requestFor(good);
        out = runCompute(rq);
        QCOMPARE(int(out.stop), int(StopKind::None));
        // Row 1 averages 20 and 22 to 21, skipping the gap; row 2 averages 21, 25 (the pair's
        // midpoint) and 23 to 23; the empty row 3 gives no value; row 4 averages 19, 21 and 23 to
        // 21.
        QCOMPARE(out.averages.toStrings(), (std::vector<std::string>{"21", "23", "21"}));
        QCOMPARE(out.table[1][1], expectedValue({25, 21}));  // column B: the pair reads as its midpoint

        rq.allDataSets = false;
        rq.average = true;  // the row modes still need every cell of a kept row
        out = runCompute(rq);
        // The gap in B on row 1 stops the average mode with error 13, the same number the stops
        // test expects for a cell that is not a number.
        QCOMPARE(int(out.stop), int(StopKind::Error));
        QCOMPARE(out.errorNumber, 13);
    }

    void keptColumnsForTheGraphs()
    {
        // Column A holds 20, a gap and 18.25; the "x" in column B does not fail column A, which is
        // the only column kept.
        const DataGrid g = makeGrid({{"A", "B"}, {"20", "x"}, {"", "25.5"}, {"18.25", "26"}});
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "A";
        rq.keepColumns = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.columns.size(), size_t(1));
        QCOMPARE(out.columns[0].col, 1);
        QCOMPARE(out.columns[0].min, 18.25);
        QCOMPARE(out.columns[0].max, 20.0);
        QVERIFY(!out.columns[0].fail);
        // value() gives a float per grid row, NaN where the cell is empty.
        QVERIFY(std::isnan(out.columns[0].value(2)));
        QCOMPARE(out.columns[0].value(3), 18.25f);
    }

    void fahrenheitCells()
    {
        // With dataInF set, 77 °F is turned into 25 °C and 78 °F into 25.5555555555556 °C before
        // both the entries and the mean.
        const DataGrid g = makeGrid({{"T"}, {"77"}, {"78"}});
        ComputeRequest rq = requestFor(g);
        rq.columnChoice = "T";
        rq.dataInF = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.entries.toStrings(), (std::vector<std::string>{"1         25", "2         25.5555555555556"}));
        QCOMPARE(out.table[0][1], expectedValue({25, 25.5555555555556}));
    }

    void stops_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<int>("dataSet");
        QTest::addColumn<int>("stop");
        QTest::addColumn<int>("error");
        // With data set 1 these cells use rows 2 and 4: both are empty, so there is nothing to
        // compute, while in the last row "oops" in row 3 is never read.
        QTest::newRow("no data in the data set") << QStringList{"20", "", "21", ""} << 1 << int(StopKind::NoData) << 0;
        QTest::newRow("text that is no number") << QStringList{"20", "2x"} << 0 << int(StopKind::Error) << 13;
        // Decimal commas are not refused as text; they trip the plausibility guard instead.
        QTest::newRow("decimal comma") << QStringList{"25,3", "24,9"} << 0 << int(StopKind::PlausibilityGuard) << 0;
        QTest::newRow("bad cell outside the data set") << QStringList{"20", "21", "oops", "22"} << 1 << int(StopKind::None) << 0;
    }
    void stops()
    {
        QFETCH(QStringList, cells);
        QFETCH(int, dataSet);
        QFETCH(int, stop);
        QFETCH(int, error);
        Rows rows{{"T"}};
        for (const QString &c : cells)
            rows.push_back({c.toStdString()});
        const DataGrid g = makeGrid(rows);
        ComputeRequest rq = requestFor(g);
        // The row count is set to the number of cells so that trailing empty cells stay inside the
        // range.
        rq.dataRowCount = int(cells.size());
        rq.columnChoice = "T";
        rq.dataSetIndex = dataSet;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(int(out.stop), stop);
        QCOMPARE(out.errorNumber, error);
        if (stop == int(StopKind::NoData))
            QCOMPARE(out.message->helpTopic, 3);
    }

    // A caller may let the cells go once the run will read none again: the results are those
    // of a run that keeps them, and a run that still has a cell to name or a list to show keeps
    // them.
    void cellsLetGo_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("display");
        QTest::addColumn<bool>("letGo");
        QTest::newRow("clean file") << "21.5" << false << true;
        QTest::newRow("a list to show") << "21.5" << true << false;
        QTest::newRow("a cell to name") << "2x" << false << false;
    }
    void cellsLetGo()
    {
        QFETCH(QString, cell);
        QFETCH(bool, display);
        QFETCH(bool, letGo);
        Rows rows = probeColumns(3, 40);
        // Row 7, column 2 (Probe 2) gets the cell of the data row.
        rows[7][1] = cell.toStdString();
        const DataGrid kept = makeGrid(rows);
        ComputeRequest rq = requestFor(kept);
        rq.allDataSets = true;
        rq.buildDisplay = display;
        // The reference run has no callback; the second run reads a separate copy that the
        // callback clears, so any read after the callback would change the table, error, refusal
        // or entries.
        const ComputeOutcome want = runCompute(rq);

        DataGrid g = makeGrid(rows);
        rq.grid = &g;
        int calls = 0;
        rq.cellsDone = [&] {
            ++calls;
            g.clear();
        };
        const ComputeOutcome got = runCompute(rq);
        // A clean file lets the cells go exactly once; a list to show or a bad cell to name keeps
        // them, and the callback is never called.
        QCOMPARE(calls, letGo ? 1 : 0);
        QCOMPARE(got.table, want.table);
        QCOMPARE(got.errorNumber, want.errorNumber);
        QCOMPARE(got.refusal, want.refusal);
        QCOMPARE(got.entries, want.entries);
    }

    void unequalTimeWeights()
    {
        // Weights 1 and 3: the mean is (1 w(20) + 3 w(30)) / 4.
        const DataGrid g = makeGrid({{"Hours", "T"}, {"1", "20"}, {"3:00", "30"}, {"", "99"}});
        ComputeRequest rq = requestFor(g);
        rq.unequalTime = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::None);
        QCOMPARE(out.header, (std::vector<std::string>{"Activation Energy", "VEZ (C)"}));
        const double mean = (1 * arrheniusTerm(10000, 20) + 3 * arrheniusTerm(10000, 30)) / 4;
        QCOMPARE(out.table[0][1], resultValueText(vezFromMean(10000, mean, Plausibility::Unrounded)));
        QCOMPARE(out.table[0][0], std::string("83.144 kJ/mole"));
        // A time-weighted run leaves multiResultMode unset.
        QVERIFY(!out.multiResultModeSet);

        // A clock-shaped weight like "10:30" passes the check; "10/30" gives a result.
        QVERIFY(!unequalTimeCheck(makeGrid({{"t", "T"}, {"10:30", "20"}})));
        QVERIFY(unequalTimeCheck(makeGrid({{"t", "T"}, {"10/30", "20"}})));
    }

    void thirtyColumnsWithSweepComplete()
    {
        // 240 result rows: more than the classic table held; the table grows instead of failing.
        const DataGrid g = makeGrid(probeColumns(30, 5));
        ComputeRequest rq = requestFor(g);
        rq.sweep = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::None);
        // 30 probes times 8 energies give 240 rows, the last being probe 30 at the highest energy.
        QCOMPARE(out.table.size(), size_t(240));
        QCOMPARE(out.table[239][0], std::string("Probe 30 (166.288 kJ/mole)"));
    }

    void threadsDoNotChangeResults()
    {
        // 5 probes by 200 rows with a sweep and all data sets are run on 1 and on 2 threads; the
        // tables must match exactly, order included.
        const DataGrid g = makeGrid(probeColumns(5, 200));
        ComputeRequest rq = requestFor(g);
        rq.sweep = true;
        rq.allDataSets = true;
        rq.threads = 1;
        const ComputeOutcome one = runCompute(rq);
        rq.threads = 2;
        QCOMPARE(runCompute(rq).table, one.table);
    }

    void exclusionMapsItemsToColumns()
    {
        const DataGrid g = makeGrid({{"Date", "Time", "P1", "P2"}, {"12/05/2007", "10:30", "20", "30"}});
        // With two label columns excluded, the items P1 and P2 stand for grid columns 3 and 4, so
        // choosing P2 must give range.first 4 and use only its reading 30.
        ComputeRequest rq = requestFor(g, 2);
        rq.columnChoice = "P2";
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.range.first, 4);
        QCOMPARE(out.table[0][0], std::string("P2 (83.144 kJ/mole)"));
        QCOMPARE(out.table[0][1], expectedValue({30}));
    }
};

VEZ_TEST(ComputeRunTest)
#include "computeruntest.moc"
