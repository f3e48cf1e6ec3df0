// The graph commands' decisions without a window: pairs or single readings, the stops of a
// list that cannot be drawn or was most likely misread, the overlay, the captions, and what
// the all-columns graph leaves in the reading list.
#include "testregistry.h"

#include "session/windowsession.h"

#include "graphs/plotgeometry.h"

#include <QTest>

using session::GraphUse;
using session::WindowSession;

namespace {

vez::TextList entries(const QStringList &values)
{
    vez::TextList list;
    for (int i = 0; i < values.size(); ++i)
        list.pushEntry(std::to_string(i + 1), values[i].toStdString());
    return list;
}

session::GraphTexts texts()
{
    session::GraphTexts t;
    t.dateLine = "Sunday, 13 December 2026";
    t.vez = "25.9 \u00BAC ";
    t.fahrenheit = " or 78.6 \u00BAF";
    t.fileName = "r.VEZ";
    return t;
}

} // namespace

class GraphPlansTest : public QObject {
    Q_OBJECT
private slots:
    // A reading file's profile: its first slash entry decides pairs; a slash at an end says so
    // and draws nothing; readings over 100 degrees stop the command but not a repaint; the row
    // averages lie over pairs, and over a row summary only when the command draws.
    void profileOfAReadingList_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("use");
        QTest::addColumn<int>("rowSummaryMode");
        QTest::addColumn<QString>("stop");
        QTest::addColumn<int>("lowHighMode");
        QTest::addColumn<bool>("overlay");
        const int command = int(GraphUse::Command), repaint = int(GraphUse::Repaint);
        QTest::newRow("single readings") << QStringList{"20", "25", "30"} << command << 0 << "" << 0 << false;
        QTest::newRow("a row summary, command") << QStringList{"20", "25"} << command << 1 << "" << 0 << true;
        QTest::newRow("a row summary, repaint") << QStringList{"20", "25"} << repaint << 1 << "" << 0 << false;
        QTest::newRow("pairs after singles") << QStringList{"20", "21/25", "22"} << repaint << 0 << "" << 1 << true;
        QTest::newRow("slash at an end") << QStringList{"20", "/25"} << command << 0
                                         << "message There is an error in the data set, a slash" << 0 << false;
        QTest::newRow("over 100 degrees, command") << QStringList{"253", "251"} << command << 0
                                                   << "stop GraphDecimalComma" << 0 << false;
        QTest::newRow("over 100 degrees, repaint") << QStringList{"253", "251"} << repaint << 0 << "" << 0 << false;
    }
    void profileOfAReadingList()
    {
        QFETCH(QStringList, values);
        QFETCH(int, use);
        QFETCH(int, rowSummaryMode);
        QFETCH(QString, stop);
        QFETCH(int, lowHighMode);
        QFETCH(bool, overlay);
        SharedValues shared;
        WindowSession s(shared);
        s.options.type = vez::SourceType::ReadingList;
        s.options.pointsOnly = true;
        s.data.readings.assign(entries(values));
        s.data.rowAverages.assign(vez::TextList{"20.5", "22", "23"});
        shared.rowSummaryMode = int16_t(rowSummaryMode);
        shared.activationEnergyText = "83.144 kJ/mole";
        const vez::SeriesContext ctx{s.data.sourceGrid, 0, false, {}, {}};
        session::ProfilePlan plan;
        const bool drawn = s.profileGraph(GraphUse(use), texts(), ctx, vez::NumberLocale{}, plan);
        QCOMPARE(drawn, stop.isEmpty());
        QVERIFY(QString::fromStdString(plan.stop.describe()).startsWith(stop));
        QCOMPARE(shared.lowHighMode, int16_t(lowHighMode));
        if (!drawn)
            return;
        const plot::ProfileGraph &g = plan.graph;
        QCOMPARE(g.values, &plan.values);
        QCOMPARE(g.overlay, overlay);
        QCOMPARE(g.averages.size(), overlay ? size_t(3) : size_t(0));
        QCOMPARE(g.pointsOnly, use == int(GraphUse::Command));  // a repaint keeps the last command's
        QVERIFY(!g.captions.dataLine);                          // no data line for a reading file
        const std::string readings = std::to_string(values.size() * (lowHighMode ? 2 : 1)) + " temperature readings";
        QVERIFY(g.captions.line1.find(readings) != std::string::npos);
        QVERIFY(g.captions.line2.starts_with("Activation Energy = 83.144 kJ/mole "));
        QVERIFY(g.captions.line2.ends_with(" File: r.VEZ"));
        QCOMPARE(shared.readingMax, plan.values.pairs() ? 25.0 : *std::max_element(plan.values.low.begin(), plan.values.low.end()));
    }

    // A list of one reading has no scale, a blank reading no place: both are errors.
    void profileErrors()
    {
        for (const QStringList &values : {QStringList{"20"}, QStringList{"20", ""}}) {
            SharedValues shared;
            WindowSession s(shared);
            s.options.type = vez::SourceType::ReadingList;
            s.data.readings.assign(entries(values));
            const vez::SeriesContext ctx{s.data.sourceGrid, 0, false, {}, {}};
            session::ProfilePlan plan;
            QVERIFY_THROWS_EXCEPTION(vez::VezError, s.profileGraph(GraphUse::Command, texts(), ctx, vez::NumberLocale{}, plan));
        }
    }

    // The all-columns graph of a CSV file: the columns after the label columns on one range,
    // its data line and file line; a block's caption; the whole-file graph leaves the last
    // column's series of the data set in the list.
    void allColumns()
    {
        SharedValues shared;
        WindowSession s(shared);
        vez::DataGrid &grid = s.data.sourceGrid;
        const char *rows[][3] = {{"Date", "T1", "T2"}, {"d1", "20", "30"}, {"d2", "21", "31"}, {"d3", "22", "32"}};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                grid.setCell(c + 1, r, rows[r][c]);
        shared.dataColumnCount = 3;
        shared.dataRowCount = 3;
        shared.dataSelectionText = "All rows";
        s.data.labelColumns.count = 1;
        s.options.excludeLabels = true;
        s.options.dataSet = "Every 2nd row";
        const vez::SeriesContext ctx{grid, 3, false, {}, {}};
        const vez::NumberLocale locale;

        session::AllColumnsPlan whole;
        QVERIFY(s.allColumnsGraph(GraphUse::Command, texts(), ctx, locale, std::nullopt, whole));
        QCOMPARE(whole.graph.columns, 2);
        QCOMPARE(whole.graph.headers, (std::vector<std::string>{"T1", "T2"}));
        QCOMPARE(whole.range.min, 20.0);
        QCOMPARE(whole.range.max, 32.0);
        QCOMPARE(whole.graph.captions.line2, std::string("File: r.VEZ"));
        QVERIFY(whole.graph.captions.dataLine);
        QVERIFY(!whole.graph.rowHighLowLegends);
        std::vector<double> t2;
        whole.graph.series(2, t2);
        QCOMPARE(t2, (std::vector<double>{31}));  // every 2nd row
        QVERIFY(whole.afterDrawing);
        whole.afterDrawing();
        QCOMPARE(s.data.readings.count(), size_t(1));

        session::AllColumnsPlan block;
        QVERIFY(s.allColumnsGraph(GraphUse::Repaint, texts(), ctx, locale, std::make_pair(size_t(0), size_t(1)), block));
        QVERIFY(!block.afterDrawing);
        QCOMPARE(QString::fromStdString(block.graph.line1(2)), QString::fromStdString(plot::blockCaption(block.range)));
    }

    // A release after a press marks the block between them, whichever came first, rounded to
    // readings (halves to even) and kept inside the list; a block of fewer than two is none.
    void releasedBlock_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<QString>("block");
        QTest::newRow("in order") << 1.2 << 3.4 << "1-3";
        QTest::newRow("released before the press") << 3.4 << 1.2 << "1-3";
        QTest::newRow("halves to even") << 0.5 << 2.5 << "0-2";
        QTest::newRow("past the last reading") << 2.0 << 9.0 << "2-4";
        QTest::newRow("less than one step apart") << 1.0 << 1.9 << "";
        QTest::newRow("both ends round to one reading") << 3.6 << 4.9 << "";
    }
    void releasedBlock()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(QString, block);
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(entries({"20", "21", "22", "23", "24"}));
        shared.blockStart = start;
        shared.blockEnd = end;
        const std::optional<plot::Run> run = s.blockReleased();
        QCOMPARE(run ? QString("%1-%2").arg(run->first).arg(run->last) : QString(), block);
        QString selected;
        for (size_t i = 0; i < 5; ++i)
            selected += s.data.readings.selected(i) ? '1' : '0';
        QCOMPARE(selected.count('1'), run ? int(run->size()) : 0);
    }

    // A press marks a block's start where it falls inside the frame of the graph drawn again: on
    // the profile up to the last reading, which it selects; on the all-columns graph up to the
    // list's end, selecting nothing.
    void pressedBlock_data()
    {
        QTest::addColumn<bool>("allColumns");
        QTest::addColumn<double>("position");  // in readings from the frame's left edge
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("selected");  // "" when the press marks nothing
        const double mid = (plot::kTop + plot::kBottom) / 2;
        QTest::newRow("profile, on a reading") << false << 2.2 << mid << "00100";
        QTest::newRow("profile, halves to even") << false << 2.5 << mid << "00100";
        QTest::newRow("profile, on the last reading") << false << 4.0 << mid << "00001";
        QTest::newRow("profile, past the last reading") << false << 4.3 << mid << "";
        QTest::newRow("profile, above the frame") << false << 2.0 << plot::kTop - 5 << "";
        QTest::newRow("all columns, up to the list's end") << true << 4.6 << mid << "00000";
        QTest::newRow("all columns, past the list's end") << true << 5.4 << mid << "";
        QTest::newRow("all columns, left of the frame") << true << -0.5 << mid << "";
    }
    void pressedBlock()
    {
        QFETCH(bool, allColumns);
        QFETCH(double, position);
        QFETCH(double, y);
        QFETCH(QString, selected);
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(entries({"20", "21", "22", "23", "24"}));
        const double scale = plot::kFrameWidth / 6;  // six readings' steps across the frame
        QCOMPARE(s.blockPressed(allColumns, plot::kLeft + position * scale, y, scale), !selected.isEmpty());
        QCOMPARE(s.pressInDrawing, !selected.isEmpty());
        QString marked;
        for (size_t i = 0; i < 5; ++i)
            marked += s.data.readings.selected(i) ? '1' : '0';
        QCOMPARE(marked, selected.isEmpty() ? QString("00000") : selected);
        if (!selected.isEmpty())
            QCOMPARE(shared.blockStart, position);
    }

    // The readout names the reading under the pointer with its row: in the plot window from the
    // list's start, in the selected-range window from the block's; nothing off the frame or
    // past the readings.
    void hoverReadout()
    {
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(entries({"20", "21", "22", "23"}));
        const double y = (plot::kTop + plot::kBottom) / 2;
        const double step = plot::readingScale(4);
        QCOMPARE(s.hoverReadout(false, plot::kLeft + 2 * step, y), std::string("Reading 3, row 3: 22"));
        QCOMPARE(s.hoverReadout(false, plot::kLeft + 2 * step, plot::kTop - 5), std::string());
        s.selectedFirst = 1;
        s.selectedScale = plot::kFrameWidth;  // a block of two readings
        QCOMPARE(s.hoverReadout(true, plot::kRight, y), std::string("Reading 3, row 3: 22"));
        s.selectedFirst = 3;
        QCOMPARE(s.hoverReadout(true, plot::kRight, y), std::string());
        s.selectedScale = 0;  // no block drawn yet
        QCOMPARE(s.hoverReadout(true, plot::kLeft, y), std::string());
    }

    // The selected block: its ends named with their readings, the energy as typed with the
    // unit chosen, the block's averages when laid over.
    void selectedBlock()
    {
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(entries({"20", "21", "22", "23"}));
        s.data.rowAverages.assign(vez::TextList{"1", "2", "3", "4"});
        s.options.energy = "19.87";
        s.options.unit = vez::EnergyUnit::Kcal;
        s.keepRange(plot::ReadingRange{23, 20, "23", "20"});  // as the profile left it
        session::SelectedPlan plan;
        s.selectedGraph(plot::Run{1, 2}, 4, true, texts(), vez::NumberLocale{}, plan);
        QCOMPARE(plan.graph.firstLabel, std::string("2(21)"));
        QCOMPARE(plan.graph.lastLabel, std::string("3(22)"));
        QVERIFY(plan.graph.captions.line2.starts_with("Activation Energy = 19.87 kcal/mole "));
        QCOMPARE(plan.averages, (std::vector<double>{2, 3}));
        QCOMPARE(plan.graph.last, size_t(1));
    }
};

VEZ_TEST(GraphPlansTest)
#include "graphplanstest.moc"
