// The graph of a probe over time: its readings drawn whatever their number against the pixel
// steps, never joined across an outage, and a time axis labelled without repeats.
#include "testregistry.h"

#include "engine/localzone.h"
#include "graphs/recordingcanvas.h"
#include "graphs/timegraph.h"

#include <QTest>
#include <cmath>
#include <set>

using namespace plot;
using Kind = RecordingCanvas::Kind;

namespace {

// `n` readings `step` seconds apart rising by a degree each, an outage after reading `outageAfter`.
vez::ProbeAnalysis readings(size_t n, double step, size_t outageAfter = SIZE_MAX)
{
    vez::ProbeAnalysis a;
    vez::TimedSeries &s = a.series;
    for (size_t i = 0; i < n; ++i) {
        s.time.push_back(1.772e9 + double(i) * step + (i > outageAfter ? 10 * step : 0));
        s.value.push_back(double(i % 7));
        s.weight.push_back(step);
        s.breakAfter.push_back(i == outageAfter);
    }
    return a;
}

// The black strokes that run from one step to another (the frame left out).
std::vector<const RecordingCanvas::Op *> joins(const RecordingCanvas &c)
{
    std::vector<const RecordingCanvas::Op *> out;
    for (const RecordingCanvas::Op *op : c.of(Kind::Line))
        if (op->color == 0 && op->x1 != op->x2 && op->y1 != op->y2)
            out.push_back(op);
    return out;
}

} // namespace

class TimeGraphTest : public QObject {
    Q_OBJECT
private slots:
    // Fewer readings than pixel steps: each is joined to the next, as a line through them all.
    void fewReadingsJoined()
    {
        const vez::LocalZone utc("UTC");
        RecordingCanvas c;
        drawTimeGraph(c, timeGraph(readings(12, 600), std::nullopt, utc));
        QCOMPARE(joins(c).size(), size_t(11));
    }

    // An outage breaks the line: no stroke crosses it, and a reading alone gets a mark.
    void outageNotJoined()
    {
        const vez::LocalZone utc("UTC");
        const vez::ProbeAnalysis a = readings(12, 600, 5);
        const TimeGraph g = timeGraph(a, std::nullopt, utc);
        RecordingCanvas c;
        drawTimeGraph(c, g);
        const double before = timeX(g, a.series.time[5]), after = timeX(g, a.series.time[6]);
        for (const RecordingCanvas::Op *op : joins(c))
            QVERIFY(!(std::min(op->x1, op->x2) < before + 1 && std::max(op->x1, op->x2) > after - 1));
        QCOMPARE(joins(c).size(), size_t(10));
        RecordingCanvas alone;
        drawTimeGraph(alone, timeGraph(readings(2, 600, 0), std::nullopt, utc));
        QCOMPARE(alone.of(Kind::Circle).size(), size_t(2));
    }

    // More readings than pixel steps: each step shows its lowest and highest reading.
    void manyReadingsKeepTheirRange()
    {
        const vez::LocalZone utc("UTC");
        const TimeGraph g = timeGraph(readings(7000, 60), std::nullopt, utc, 100);
        for (size_t k = 0; k < g.lowest.size(); ++k) {
            QCOMPARE(g.lowest[k], 0.0);
            QCOMPARE(g.highest[k], 6.0);
        }
        RecordingCanvas c;
        drawTimeGraph(c, g);
        size_t strokes = 0;
        for (const RecordingCanvas::Op *op : c.of(Kind::Line))
            strokes += op->color == 0 && op->x1 == op->x2 && std::abs(op->y1 - op->y2) > 100 && op->x1 > 60 && op->x1 < 620;  // not the frame
        QCOMPARE(strokes, size_t(100));
    }

    // The axis marks: whole steps of the wall clock, each label once, date and time under three
    // days, the date alone from three days on, also across the autumn change in Berlin.
    void timeTicksWithoutRepeats_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("days");
        QTest::addColumn<int>("labelLength");
        QTest::newRow("a day") << "UTC" << 1772409600.0 << 1.0 << 16;
        QTest::newRow("two days and a half") << "UTC" << 1772409600.0 << 2.5 << 16;
        QTest::newRow("three days") << "UTC" << 1772409600.0 << 3.0 << 10;
        QTest::newRow("forty days") << "UTC" << 1772409600.0 << 40.0 << 10;
        QTest::newRow("a year") << "UTC" << 1767225600.0 << 365.0 << 10;
        QTest::newRow("autumn in Berlin") << "Europe/Berlin" << 1792789200.0 - 6 * 3600 << 0.5 << 16;
        QTest::newRow("four hours") << "UTC" << 1772409600.0 + 1234 << 4.0 / 24 << 16;
    }
    void timeTicksWithoutRepeats()
    {
        QFETCH(QString, zone);
        QFETCH(double, from);
        QFETCH(double, days);
        QFETCH(int, labelLength);
        const vez::LocalZone z(zone.toStdString());
        const double to = from + days * 86400;
        const std::vector<TimeTick> ticks = timeTicks(from, to, z);
        QVERIFY(ticks.size() >= 3 && ticks.size() <= 8);
        std::set<std::string> labels;
        for (size_t i = 0; i < ticks.size(); ++i) {
            QVERIFY(ticks[i].time >= from && ticks[i].time <= to);
            QVERIFY(i == 0 || ticks[i].time > ticks[i - 1].time);
            QCOMPARE(int(ticks[i].label.size()), labelLength);
            QVERIFY2(labels.insert(ticks[i].label).second, ticks[i].label.c_str());
        }
    }
};

VEZ_TEST(TimeGraphTest)
#include "timegraphtest.moc"
