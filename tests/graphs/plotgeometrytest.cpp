/*
 * Checks the plot namespace's free functions for axis ranges, grid lines, error cases, horizontal
 * scale, texts, colours and block selection, by calling them directly and comparing exact results.
 * The expected numbers therefore spell out the geometry rules. errorOf gives the error code a call
 * raises, so failing cases compare as plain integers against vez error constants.
 */
#include "errorof.h"
#include "testregistry.h"

#include "engine/vezerror.h"
#include "graphs/plotgeometry.h"
#include "graphs/selectedgraph.h"

#include <QTest>
#include <cmath>

using namespace plot;

namespace {

QString labelledDegrees(const std::vector<GridLine> &lines)
{
    QStringList out;
    for (const GridLine &g : lines)
        if (g.labelled)
            out << QString::number(g.value);
    return out.join(',');
}

} // namespace

class PlotGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void axisAndGrid_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("axisMin");
        QTest::addColumn<double>("axisTop");
        QTest::addColumn<int>("lines");       // grid lines drawn
        QTest::addColumn<double>("firstLine");
        QTest::addColumn<QString>("labelled");
        // Rows give the data maximum before the minimum, and the expected axis ends lie a little
        // outside the data: 18.2..25.4 becomes 16.92..27.17. Narrow ranges label each degree. In
        // the 0.5 to 60 row, 63 lines from 1 to 63 are drawn but only the twelve multiples of five
        // up to 60 are labelled.
        QTest::newRow("18.2 to 25.4") << 25.4 << 18.2 << 16.92 << 27.17 << 10 << 17.0 << "17,18,19,20,21,22,23,24,25,26";
        QTest::newRow("-5 to 8") << 8.0 << -5.0 << -5.35 << 8.56 << 13 << -5.0 << "-5,-4,-3,-2,-1,0,1,2,3,4,5,6,7";
        QTest::newRow("0.5 to 60") << 60.0 << 0.5 << 0.46 << 64.2 << 63 << 1.0 << "5,10,15,20,25,30,35,40,45,50,55,60";
        // A range under one degree still yields a single line, at 10. That is below the data
        // minimum but above the axis minimum of 9.76.
        QTest::newRow("10.5 to 11.2") << 11.2 << 10.5 << 9.76 << 11.98 << 1 << 10.0 << "10";
        QTest::newRow("all below zero") << -2.0 << -10.0 << -10.7 << -1.86 << 8 << -10.0 << "-10,-9,-8,-7,-6,-5,-4,-3";
    }
    void axisAndGrid()
    {
        QFETCH(double, max);
        QFETCH(double, min);
        QFETCH(double, axisMin);
        QFETCH(double, axisTop);
        QFETCH(int, lines);
        QFETCH(double, firstLine);
        QFETCH(QString, labelled);
        const Axis a = axisRange(max, min, {});
        QCOMPARE(a.min, axisMin);
        QCOMPARE(a.top, axisTop);
        // QCOMPARE returns on failure, so front() is reached only when the size equals the row's
        // count, and every row expects at least one line.
        const auto grid = gridLines(a, {});
        QCOMPARE(int(grid.size()), lines);
        QCOMPARE(grid.front().value, firstLine);
        QCOMPARE(labelledDegrees(grid), labelled);
    }

    void axisEnds()
    {
        // Checked separately so each value reads plainly in a failure.
        const Axis a = axisRange(25.4, 18.2, {});
        QCOMPARE(a.min, 16.92);
        QCOMPARE(a.top, 27.17);
        QCOMPARE(a.bottomLabel, std::string("16.92"));
        QCOMPARE(a.topLabel, std::string("27.17"));
        // The bottom end must map to kBottom exactly, while the top may differ from kTop by
        // floating-point rounding up to 1e-9.
        QCOMPARE(a.y(a.min), kBottom);
        QVERIFY(std::abs(a.y(a.top) - kTop) < 1e-9);
    }

    void gridLabelsSitRightOfTheFrame()
    {
        const auto lines = gridLines(axisRange(8, -5, {}), {});
        // Labels start right of the frame at x 562. A single-digit non-negative value gets a
        // leading space, so " 0" is as wide as "-5", and labelY sits 7 units above the line's y.
        QCOMPARE(lines.front().label, std::string("-5"));
        QCOMPARE(lines.front().labelX, 562.0);
        QCOMPARE(lines[5].label, std::string(" 0"));
        QCOMPARE(lines[5].labelY, lines[5].y - 7);
        const auto wide = gridLines(axisRange(60, 0.5, {}), {});
        QCOMPARE(wide.back().labelX, 559.0);  // 63 is two digits
        // The top line, 63, is not labelled, so its text is empty though its labelX is still set.
        QCOMPARE(wide.back().label, std::string(""));
    }

    void degenerateAxes_data()
    {
        QTest::addColumn<double>("max");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("error");
        // A range of zero or one within a hundredth of zero raises ErrDivisionByZero. A maximum of
        // 1e308 or infinity raises ErrOverflow.
        QTest::newRow("all readings 0") << 0.0 << 0.0 << int(vez::ErrDivisionByZero);
        QTest::newRow("within a hundredth of 0") << 0.009 << 0.001 << int(vez::ErrDivisionByZero);
        QTest::newRow("past the range of a double") << 1e308 << 20.0 << int(vez::ErrOverflow);
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << 20.0 << int(vez::ErrOverflow);
    }
    void degenerateAxes()
    {
        QFETCH(double, max);
        QFETCH(double, min);
        QFETCH(int, error);
        QCOMPARE(errorOf([&] { axisRange(max, min, {}); }), error);
    }

    void absurdRangesDrawABoundedGrid()
    {
        // A logger error code among normal readings: every fifth degree is labelled, and no
        // more lines are drawn than the frame has units of height.
        const auto errorCode = gridLines(axisRange(30, -9999, {}), {});
        QVERIFY(!errorCode.empty());
        // 278 is the whole number of units in the frame's height, 306.25 - 28 = 278.25, the same
        // edges inFrame accepts.
        QVERIFY(errorCode.size() <= 278);
        for (const GridLine &g : errorCode) {
            QVERIFY(g.labelled);
            // An fmod of zero means each value is a whole multiple of five. A negative multiple
            // gives -0.0, which compares equal to 0.0.
            QCOMPARE(std::fmod(g.value, 5.0), 0.0);
        }
        // 1e300 stays below the overflowing 1e308 row, so this axis is built and its grid must
        // still be non-empty and bounded.
        const auto huge = gridLines(axisRange(1e300, 20, {}), {});
        QVERIFY(!huge.empty() && huge.size() <= 278);
    }

    void horizontalScale()
    {
        // 239.5 is the frame width 559 - 80 = 479 divided by the 2 gaps between 3 points. With 1
        // or 0 points there is no gap to divide by.
        QCOMPARE(xScale(3), 239.5);
        QCOMPARE(errorOf([] { xScale(1); }), int(vez::ErrDivisionByZero));
        QCOMPARE(errorOf([] { xScale(0); }), int(vez::ErrDivisionByZero));
    }

    void rangeTexts()
    {
        // With true the text is cut after four decimals without rounding, giving 25.5555 and not
        // 25.5556. With false every digit is kept.
        QCOMPARE(rangeText(25.5555555555556, true, {}), std::string("25.5555"));
        QCOMPARE(rangeText(25.5555555555556, false, {}), std::string("25.5555555555556"));
        // The end text is wrapped in parentheses, and a "low / high" pair becomes "(low,high)"
        // with the slash and spaces dropped. A true third argument shortens the number as
        // rangeText does.
        QCOMPARE(blockEndText("25.5555555555556", false, true, {}), std::string("(25.5555)"));
        QCOMPARE(blockEndText("20.1 / 27.9", true, false, {}), std::string("(20.1,27.9)"));
        QCOMPARE(blockEndText("25.3", false, false, {}), std::string("(25.3)"));
    }

    void captions()
    {
        const ReadingRange r = makeRange(25.4, 18.2, false, {});
        QCOMPARE(vezCaption("25.9 \xC2\xBA" "C", " or 78.5 \xC2\xBA" "F", 6, r, {}),
                 std::string("Mean Kinetic Temperature = 25.9 \xC2\xBA" "C or 78.5 \xC2\xBA" "F from 6 temperature readings "
                             "(18.2-25.4\xC2\xBA" "C)"));
        const std::string sixty(60, '9');
        // The energy text is cut or padded to 50 characters: sixty 9s keep 50, while the
        // 14-character "83.144 kJ/mole" gets 36 spaces. The file name loses its surrounding
        // spaces.
        QCOMPARE(energyCaption(sixty, "  probes.csv "), "Activation Energy = " + std::string(50, '9') + " File: probes.csv");
        QCOMPARE(energyCaption("83.144 kJ/mole", "a.VEZ"),
                 "Activation Energy = 83.144 kJ/mole" + std::string(36, ' ') + " File: a.VEZ");
        QCOMPARE(dataLine("All columns", "Every 2nd row"), std::string("Data: All columns (Every 2nd row)"));
    }

    void columnColours()
    {
        // Colours repeat every 14 columns: 15 and 57 (4 × 14 + 1) come back to column 1's black
        // and 16 to column 2's green.
        QCOMPARE(columnColor(1), kBlack);
        QCOMPARE(columnColor(2), rgb(0, 255, 0));
        QCOMPARE(columnColor(3), kLightBlue);
        QCOMPARE(columnColor(14), rgb(0, 128, 128));
        QCOMPARE(columnColor(15), kBlack);
        QCOMPARE(columnColor(16), rgb(0, 255, 0));
        QCOMPARE(columnColor(57), kBlack);  // past the 56 the cycle goes on
    }

    void blockSelection()
    {
        // Every edge of 80..559 by 28..306.25 is inside, and a tenth beyond any edge is outside.
        QVERIFY(inFrame(80, 28) && inFrame(559, 306.25));
        QVERIFY(!inFrame(79.9, 100) && !inFrame(559.1, 100) && !inFrame(300, 27.9) && !inFrame(300, 306.3));
        // Halves go to the even neighbour, so 2.5 gives 2, 6.5 gives 6 and 3.5 gives 4.
        QCOMPARE(roundHalfEven(2.5), 2L);
        QCOMPARE(roundHalfEven(6.5), 6L);
        QCOMPARE(roundHalfEven(3.5), 4L);
        QCOMPARE(roundHalfEven(1.49), 1L);
        // Only the first run of selected indices is reported: here 5..9, with the later 11..12
        // ignored. A run reaching the end stops at the last index, and no selection returns false.
        const std::vector<bool> sel{false, false, false, false, false, true, true, true, true, true,
                                    false, true, true};
        Run run;
        QVERIFY(firstSelectedRun(long(sel.size()), [&](long i) { return sel[size_t(i)]; }, run));
        QCOMPARE(run.first, 5L);
        QCOMPARE(run.last, 9L);
        const std::vector<bool> toEnd{false, true, true};
        QVERIFY(firstSelectedRun(3, [&](long i) { return toEnd[size_t(i)]; }, run));
        QCOMPARE(run.last, 2L);
        QVERIFY(!firstSelectedRun(3, [](long) { return false; }, run));
    }
};

VEZ_TEST(PlotGeometryTest)
#include "plotgeometrytest.moc"
