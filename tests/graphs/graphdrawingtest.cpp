/*
 * Tests the graph drawing by having each draw function paint onto a RecordingCanvas, which keeps
 * every call as an op with its kind, colour, width, coordinates and text, and then checking those
 * ops. Each slot fills a graph description (values or a per-column series callback, an axis from
 * axisRange, the shared captions, optional overlay averages or a row block), calls drawProfile,
 * drawAllColumns, drawSelected or drawBlockMarker, and compares the returned spacing with the ops
 * found through of(), findText() or a scan of ops. Drawing order is checked through op indexes,
 * since later ops are painted over earlier ones.
 */
#include "testregistry.h"

#include "engine/series.h"
#include "graphs/allcolumnsgraph.h"
#include "graphs/profilegraph.h"
#include "graphs/recordingcanvas.h"
#include "graphs/selectedgraph.h"

#include <QTest>
#include <cmath>

using namespace plot;
using Kind = RecordingCanvas::Kind;

namespace {

// Fixed captions whose texts the slots look up with findText; dataLine can be reset, so a slot can
// draw without the data line.
Captions captions()
{
    Captions t;
    t.line1 = "line one";
    t.line2 = "line two";
    t.dateLine = "Sunday, 13 December 2026";
    t.dataLine = "Data: Probe 1 (All rows)";
    return t;
}

// Index of the first call matching, for order checks.
long indexOf(const RecordingCanvas &c, const std::function<bool(const RecordingCanvas::Op &)> &match)
{
    // Linear scan in drawing order, so the first matching op wins; -1 means no op matched.
    for (size_t i = 0; i < c.ops.size(); ++i)
        if (match(c.ops[i]))
            return long(i);
    return -1;
}

// Spacings such as 479/29 summed 29 times need not land exactly on 559, so those positions are
// compared within 1e-9.
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

// The graph keeps a pointer to v, so v must outlive the returned graph; axisRange takes the
// maximum first, then the minimum.
ProfileGraph profileOf(const SeriesValues &v, double max, double min, double vez)
{
    ProfileGraph g;
    g.values = &v;
    g.axis = axisRange(max, min, {});
    g.vez = vez;
    g.captions = captions();
    return g;
}

} // namespace

class GraphDrawingTest : public QObject {
    Q_OBJECT
private slots:
    // Three readings on a frame from x 80 to 559 leave two gaps of 479 / 2 = 239.5, which is what
    // drawProfile returns and what separates the circles at 80, 319.5 and 559.
    void profileOfThreeReadings()
    {
        SeriesValues v{{20, 25, 22}, {}};
        ProfileGraph g = profileOf(v, 25, 20, 22.6);
        RecordingCanvas c;
        QCOMPARE(drawProfile(c, g, {}), 239.5);

        const auto circles = c.of(Kind::Circles);
        QCOMPARE(circles.size(), size_t(1));
        QCOMPARE(circles[0]->color, kBlack);
        QCOMPARE(circles[0]->x(0), 80.0);
        QCOMPARE(circles[0]->x(1), 319.5);
        QCOMPARE(circles[0]->x(2), 559.0);
        QCOMPARE(circles[0]->y2, 2.0);
        QCOMPARE(circles[0]->ys[1], g.axis.y(25));
        const auto lines = c.of(Kind::Polyline);
        QCOMPARE(lines.size(), size_t(1));  // joined: two segments through three readings
        QCOMPARE(lines[0]->ys.size(), size_t(3));

        // The VEZ line: light red, width 2, under the points; its label in light red.
        const long vezLine = indexOf(c, [](const auto &op) { return op.kind == Kind::Line && op.color == kLightRed; });
        QVERIFY(vezLine >= 0);
        QCOMPARE(c.ops[size_t(vezLine)].width, 2);
        QCOMPARE(c.ops[size_t(vezLine)].y1, g.axis.y(22.6));
        // Grid lines come before the VEZ line and the VEZ line before the circles, so the line
        // lies over the grid and under the points.
        QVERIFY(vezLine < indexOf(c, [](const auto &op) { return op.kind == Kind::Circles; }));
        QVERIFY(indexOf(c, [](const auto &op) { return op.kind == Kind::Line && op.color == kGridGrey; }) < vezLine);
        QCOMPARE(c.findText("22.6")->color, kLightRed);
        // The VEZ label stands 5.25 above the line's own y.
        QCOMPARE(c.findText("22.6")->y1, g.axis.y(22.6) - 5.25);

        // Texts and where they stand.
        QCOMPARE(c.findText("line one")->x1, 85.0);
        QCOMPARE(c.findText("line one")->y1, 1.0);
        QVERIFY(c.findText("line one")->bold && c.findText("line one")->fontSize == 10);
        QCOMPARE(c.findText("line two")->y1, 11.0);
        QCOMPARE(c.findText("Temperature Reading Sequence")->x1, 250.0);
        QCOMPARE(c.findText("D")->y1, 123.75);  // "Degree C", one character a line
        QCOMPARE(c.findText("Sunday, 13 December 2026")->fontSize, 8.0);
        QCOMPARE(c.findText("Data: Probe 1 (All rows)")->x1, 85.0);
        QCOMPARE(c.findText(versionLine())->y1, 28.0);
        QCOMPARE(c.findText(g.axis.bottomLabel)->y1, 301.0);
        QCOMPARE(c.findText(g.axis.topLabel)->y1, 22.75);
        // The "Row Avg" legend belongs to the overlay, which this graph does not set.
        QVERIFY(!c.findText("Row Avg"));
    }

    void pointsOnlyAndNoDataLine()
    {
        SeriesValues v{{20, 25, 22}, {}};
        ProfileGraph g = profileOf(v, 25, 20, 22.6);
        // With the data line reset and points only, neither a polyline nor any text starting
        // "Data: " may be drawn.
        g.captions.dataLine.reset();
        g.pointsOnly = true;
        RecordingCanvas c;
        drawProfile(c, g, {});
        QVERIFY(c.of(Kind::Polyline).empty());
        // rfind at position 0 tests only for a prefix, so "Data: " anywhere else in a text is
        // allowed.
        for (const std::string &t : c.texts())
            QVERIFY(t.rfind("Data: ", 0) != 0);
    }

    void lowHighWithOverlay()
    {
        // Lows and highs give two circle sets, lows in black and highs in light blue; each average
        // is the midpoint of its row, e.g. (19 + 26.5) / 2 = 22.75.
        SeriesValues v{{20, 21, 19, 20}, {27, 28, 26.5, 27}};
        const std::vector<double> averages{23.5, 24.5, 22.75, 23.5};
        ProfileGraph g = profileOf(v, 28, 19, 24);
        g.overlay = true;
        g.averages = averages;
        RecordingCanvas c;
        drawProfile(c, g, {});
        const auto circles = c.of(Kind::Circles);
        QCOMPARE(circles.size(), size_t(2));
        QCOMPARE(circles[0]->color, kBlack);
        QCOMPARE(circles[0]->ys[0], g.axis.y(20));
        QCOMPARE(circles[1]->color, kLightBlue);
        QCOMPARE(circles[1]->ys[0], g.axis.y(27));
        const auto lines = c.of(Kind::Polyline);
        QCOMPARE(lines.size(), size_t(3));  // lows, highs, the overlay last
        QCOMPARE(lines[2]->color, kLightRed);
        QCOMPARE(lines[2]->width, 3);
        QCOMPARE(lines[2]->ys[2], g.axis.y(22.75));
        // The "Row Low" legend is the very last op, after the overlay and the other legend texts.
        QVERIFY(c.ops.back().kind == Kind::Print && c.ops.back().text == "Row Low");
        QCOMPARE(c.findText("Row Avg")->x1, 594.0);
        QCOMPARE(c.findText("Row Avg")->y1, 10.0);
        QCOMPARE(c.findText("Row High")->y1, 28.0);
        // The legend line of the overlay and the two markers.
        const long legendLine =
            indexOf(c, [](const auto &op) { return op.kind == Kind::Line && op.x1 == 574 && op.x2 == 589 && op.y1 == 16; });
        QVERIFY(legendLine >= 0);
        QCOMPARE(c.ops[size_t(legendLine)].width, 3);
        std::vector<uint32_t> markers;
        for (const auto &op : c.ops)
            if (op.kind == Kind::Print && op.text == "-o-o- ")
                markers.push_back(op.color);
        // The "-o-o- " markers are printed highs first, then lows, each in its series' colour.
        QCOMPARE(markers, (std::vector<uint32_t>{kLightBlue, kBlack}));
    }

    void overlayIsClippedToTheGraphsReadings()
    {
        SeriesValues v{{20, 21, 19}, {}};
        const std::vector<double> averages{20, 21, 22, 23, 24};  // from a longer series
        ProfileGraph g = profileOf(v, 24, 19, 20);
        g.overlay = true;
        g.averages = averages;
        RecordingCanvas c;
        drawProfile(c, g, {});
        // Five averages against three readings: the overlay is cut to the three points the graph
        // draws.
        QCOMPARE(c.of(Kind::Polyline).back()->ys.size(), size_t(3));
    }

    void allColumns()
    {
        // The third column has four entries, one of them NaN; three gaps over the 479-wide frame
        // give the scale 479 / 3, and line1 receives 4 and prints "count 4".
        const std::vector<std::vector<double>> cols{{20, 21, 22}, {25, 26}, {18, NAN, 19, 20}};
        AllColumnsGraph g;
        g.columns = 3;
        g.series = [&](int d, std::vector<double> &out) { out = cols[size_t(d - 1)]; };
        g.headers = {"Probe 1", "Probe 2", "Probe 3"};
        g.axis = axisRange(26, 18, {});
        g.captions = captions();
        g.line1 = [](long n) { return "count " + std::to_string(n); };
        RecordingCanvas c;
        const AllColumnsResult r = drawAllColumns(c, g, {});
        QCOMPARE(r.lastCount, 4L);
        QCOMPARE(r.scale, 479.0 / 3);

        const auto circles = c.of(Kind::Circles);
        QCOMPARE(circles.size(), size_t(3));
        QCOMPARE(circles[0]->color, kBlack);
        // Columns take colours in turn: black, then pure green, then light blue.
        QCOMPARE(circles[1]->color, rgb(0, 255, 0));
        QCOMPARE(circles[2]->color, kLightBlue);
        QCOMPARE(circles[1]->x2, 479.0);  // every column spans the frame
        QVERIFY(std::isnan(c.of(Kind::Polyline)[2]->ys[1]));  // no line over the missing reading
        for (int d = 0; d < 3; ++d) {
            const auto *header = c.findText(g.headers[size_t(d)]);
            // Column headers stand at x 594, 12 apart from y 28 down.
            QCOMPARE(header->x1, 594.0);
            QCOMPARE(header->y1, 28.0 + 12 * d);
        }
        QCOMPARE(c.findText("count 4")->y1, 1.0);
        // The grid is drawn last, over the curves.
        const long lastCurve = indexOf(c, [](const auto &op) { return op.kind == Kind::Polyline && op.color == kLightBlue; });
        const long firstGrid = indexOf(c, [](const auto &op) { return op.kind == Kind::Line && op.color == kGridGrey; });
        QVERIFY(firstGrid > lastCurve);
        QVERIFY(!c.findText("Row Avg"));
    }

    // The block from row 2 to row 5 takes 22, 23, 24, 25 from the first column, four readings and
    // three gaps, so the scale is again 479 / 3.
    void allColumnsBlockReadsShortColumnsAsEmpty()
    {
        const std::vector<std::vector<double>> cols{{20, 21, 22, 23, 24, 25}, {25, 26, 27}};
        AllColumnsGraph g;
        g.columns = 2;
        g.series = [&](int d, std::vector<double> &out) { out = cols[size_t(d - 1)]; };
        g.axis = axisRange(27, 20, {});
        g.captions = captions();
        g.line1 = [](long) { return std::string("block"); };
        g.block = std::make_pair(size_t(2), size_t(5));
        const std::vector<double> averages{1, 2, 22.5, 23.5, 24.5, 25.5, 26};
        g.averages = averages;
        RecordingCanvas c;
        const AllColumnsResult r = drawAllColumns(c, g, {});
        QCOMPARE(r.scale, 479.0 / 3);
        const auto circles = c.of(Kind::Circles);
        QCOMPARE(circles[0]->ys, (std::vector<double>{g.axis.y(22), g.axis.y(23), g.axis.y(24), g.axis.y(25)}));
        QCOMPARE(circles[1]->ys.size(), size_t(4));
        // The second column has only three entries, so row 2 reads 27 and the rows past its end
        // are drawn as NaN.
        QCOMPARE(circles[1]->ys[0], g.axis.y(27));
        QVERIFY(std::isnan(circles[1]->ys[1]) && std::isnan(circles[1]->ys[3]));
        const auto overlay = c.of(Kind::Polyline).back();
        QCOMPARE(overlay->color, kLightRed);
        // The overlay takes averages from the same rows 2 to 5, so it starts at 22.5 and has four
        // points.
        QCOMPARE(overlay->ys.front(), g.axis.y(22.5));
        QCOMPARE(overlay->ys.size(), size_t(4));
    }

    // Converted columns read in pieces draw what their readings of the data set draw: every
    // second row from row 2 (data set 2), the empty ones left out, a column of codes and a plain
    // one alike, and a column without readings draws nothing.
    void allColumnsReadsConvertedColumnsInPieces()
    {
        const float none = NAN;
        vez::PlotColumn coded, plain, empty;
        // Distinct value 0 is NaN, the empty reading; each code picks a distinct value, so at step
        // 2 the rows 2, 4, 6, 8, 10 read 21.25, 19.0, empty, 21.25, 20.5.
        coded.distinct = {none, 20.5f, 21.25f, 19.0f};
        coded.code = {0, 1, 2, 0, 3, 1, 0, 2, 2, 3, 1};
        plain.plain = {none, 22, 23.5f, none, none, 18, 24, 25};
        // At step 2 this column reaches only row 2, which is empty, so it draws no curve at all.
        empty.plain = {none, 20, none, 21};
        const std::vector<const vez::PlotColumn *> columns{&coded, &plain, &empty};
        const size_t step = 2;

        AllColumnsGraph g;
        g.columns = 3;
        g.axis = axisRange(26, 18, {});
        g.captions = captions();
        g.line1 = [](long n) { return "count " + std::to_string(n); };
        // Reference series: every step-th row from row step on, empty readings dropped, built
        // whole before the pieces reader is tried.
        g.series = [&](int d, std::vector<double> &out) {
            const vez::PlotColumn &p = *columns[size_t(d - 1)];
            for (size_t r = step; r < p.size(); r += step)
                if (!std::isnan(p.value(r)))
                    out.push_back(double(p.value(r)));
        };
        RecordingCanvas whole;
        const AllColumnsResult expected = drawAllColumns(whole, g, {});

        ColumnPieces reader;
        g.pieces = [&](int d) { return reader.of(*columns[size_t(d - 1)], step); };
        RecordingCanvas inPieces;
        const AllColumnsResult got = drawAllColumns(inPieces, g, {});
        QCOMPARE(got.lastCount, expected.lastCount);
        QCOMPARE(got.scale, expected.scale);
        // Each curve is reduced to its y values plus colour and x span, so the comparison also
        // covers colour and horizontal extent.
        const auto series = [](const RecordingCanvas &c) {
            std::vector<std::vector<double>> out;
            for (const RecordingCanvas::Op &op : c.ops)
                if (op.kind == Kind::Circles || op.kind == Kind::Polyline) {
                    out.push_back(op.ys);
                    out.back().insert(out.back().end(), {double(op.color), op.x1, op.x2});
                }
            return out;
        };
        QCOMPARE(series(inPieces), series(whole));
        QCOMPARE(whole.of(Kind::Circles).size(), size_t(2));
        QCOMPARE(whole.of(Kind::Circles)[0]->ys.size(), size_t(4));  // rows 2, 4, 8, 10

        // A reader asked for a piece out of turn reads on from where that piece lies.
        const SeriesPieces pieces = reader.of(coded, step);
        std::vector<double> two(2);
        pieces.fill(2, two);
        QCOMPARE(two, (std::vector<double>{21.25, 20.5}));
        pieces.fill(0, two);
        QCOMPARE(two, (std::vector<double>{21.25, 19.0}));
    }

    void fifteenthColumnIsBlackAgain()
    {
        AllColumnsGraph g;
        g.columns = 16;
        g.series = [](int, std::vector<double> &out) { out = {20, 21}; };
        g.headers.assign(16, "p");
        g.axis = axisRange(21, 20, {});
        g.line1 = [](long) { return std::string(); };
        RecordingCanvas c;
        drawAllColumns(c, g, {});
        const auto circles = c.of(Kind::Circles);
        // The fifteenth column repeats the first column's black and the sixteenth the second's
        // green, so the colours repeat after fourteen columns.
        QCOMPARE(circles[14]->color, kBlack);
        QCOMPARE(circles[15]->color, rgb(0, 255, 0));
    }

    void selectedBlock()
    {
        SeriesValues v;
        for (int i = 0; i < 100; ++i)
            v.low.push_back(20 + i % 7);
        SelectedGraph g;
        g.values = &v;
        // Rows 11 to 40 are 30 readings with 29 gaps, so drawSelected returns 479 / 29; the first
        // reading is 20 + 11 % 7 = 24.
        g.first = 11;
        g.last = 40;
        g.axis = axisRange(26, 20, {});
        g.vez = 23;
        g.captions = captions();
        g.captions.horizontalTitle = "Selected Temperature Readings";
        // Labels give the one-based row and its reading: row 11 becomes "12(24)", and row 40 reads
        // 20 + 40 % 7 = 25, hence "41(25)".
        g.firstLabel = "12(" + std::to_string(20 + 11 % 7) + ")";
        g.lastLabel = "41(25)";
        RecordingCanvas c;
        QCOMPARE(drawSelected(c, g, {}), 479.0 / 29);
        const auto circles = c.of(Kind::Circles);
        QCOMPARE(circles[0]->ys.size(), size_t(30));
        QCOMPARE(circles[0]->x(0), 80.0);
        QVERIFY(near(circles[0]->x(29), 559));
        QCOMPARE(circles[0]->ys[0], g.axis.y(24));
        QCOMPARE(c.findText("12(24)")->x1, 80.0);
        QCOMPARE(c.findText("12(24)")->y1, 308.0);
        QCOMPARE(c.findText("41(25)")->x1, 550.0);
        // The version line stands at y 30 here, not at 28 as in the profile graph.
        QCOMPARE(c.findText(versionLine())->y1, 30.0);
        // A block without overlay draws neither the "Row Avg" legend nor the "-o-o- " markers.
        QVERIFY(!c.findText("Row Avg") && !c.findText("-o-o- "));
    }

    // The plot window's release lays the block's row averages over a low/high block; averages
    // that end before the block leave only the row high and low legends.
    void selectedBlockWithOverlay()
    {
        SeriesValues v{{20, 21, 19}, {27, 28, 26}};
        const std::vector<double> averages{23.5, 24.5, 22.5};
        SelectedGraph g;
        g.values = &v;
        g.first = 0;
        g.last = 2;
        g.axis = axisRange(28, 19, {});
        g.captions = captions();
        g.overlay = true;
        g.averages = averages;
        RecordingCanvas c;
        drawSelected(c, g, {});
        const auto overlay = c.of(Kind::Polyline).back();
        QCOMPARE(overlay->color, kLightRed);
        QCOMPARE(overlay->width, 3);
        QCOMPARE(overlay->ys.size(), size_t(3));
        QCOMPARE(overlay->ys[1], g.axis.y(24.5));
        QVERIFY(c.findText("Row Avg") && c.findText("Row High"));
        QVERIFY(c.ops.back().kind == Kind::Print && c.ops.back().text == "Row Low");

        // Without averages only the low and high polylines stay, and of the legends only "Row
        // High" and "Row Low".
        g.averages = {};
        RecordingCanvas none;
        drawSelected(none, g, {});
        QCOMPARE(none.of(Kind::Polyline).size(), size_t(2));
        QVERIFY(!none.findText("Row Avg") && none.findText("Row High") && none.findText("Row Low"));
    }

    void blockMarker()
    {
        RecordingCanvas c;
        // The marker is a single light red line from y 306.25 up to 38.
        drawBlockMarker(c, 200);
        QCOMPARE(c.ops.size(), size_t(1));
        QCOMPARE(c.ops[0].color, kLightRed);
        QCOMPARE(c.ops[0].y1, 306.25);
        QCOMPARE(c.ops[0].y2, 38.0);
        c.line(0, 0, 1, 1);
        // A later call draws black, so the marker does not leave its red in effect.
        QCOMPARE(c.ops[1].color, kBlack);  // black again afterwards
    }
};

// Registers the class with the test registry; the generated .moc is included because the Q_OBJECT
// class is declared in this .cpp.
VEZ_TEST(GraphDrawingTest)
#include "graphdrawingtest.moc"
