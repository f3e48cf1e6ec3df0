/*
 * Checks how `timedSeries` turns times and values into readings, weights, outages and probe gaps.
 * It covers the choice of nominal interval, clipping to a period, repeated times, times that run
 * backwards, and series built from a `ColumnReadings`. Other tests check the step and trapezoid
 * rules against formulas written out in the test. They also check that even steps reproduce the
 * untimed mean, and that the per-value term lookup returns each reading's own term. Most tests fix
 * the nominal interval at 60 s through `TimedSeriesOptions`, so their outage threshold is 120 s.
 */
#include "testregistry.h"

#include "engine/columnreadings.h"
#include "engine/formula.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <QTest>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using namespace vez;

namespace {

const double E = eOverR(83.144);
const double nan_ = std::nan("");
// Used as an open end of a `TimePeriod`.
const double inf = std::numeric_limits<double>::infinity();

std::vector<TimeSpan> spans(std::initializer_list<std::pair<double, double>> list)
{
    std::vector<TimeSpan> out;
    for (auto [a, b] : list)
        out.push_back({a, b});
    return out;
}

// Compares start and end exactly and in order, so the engine's spans must come out in the same
// order as the expected list.
bool sameSpans(const std::vector<TimeSpan> &a, const std::vector<TimeSpan> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].start != b[i].start || a[i].end != b[i].end)
            return false;
    return true;
}

} // namespace

class TimeSeriesTest : public QObject {
    Q_OBJECT
private slots:
    void nominalInterval_data()
    {
        QTest::addColumn<std::vector<double>>("times");
        QTest::addColumn<double>("nominal");
        QTest::newRow("even") << std::vector<double>{0, 60, 120, 180} << 60.0;
        QTest::newRow("most common wins") << std::vector<double>{0, 60, 120, 300, 360, 420} << 60.0;
        // Five 60 s steps give 300 s, while three 3600 s steps give 10800 s. The interval with
        // more time wins over the one that occurs more often.
        QTest::newRow("most time wins") << std::vector<double>{0, 60, 120, 180, 240, 300, 3900, 7500, 11100} << 3600.0;
        QTest::newRow("tie goes to the smaller")
            << std::vector<double>{0, 60, 120, 180, 240, 300, 360, 480, 600, 720} << 60.0;
        QTest::newRow("fewer than 3 of a length: irregular") << std::vector<double>{0, 120, 180, 300, 360} << 0.0;
        // 59.8, 60.4 and 59.8 all round to 60.
        QTest::newRow("steps rounded to the second") << std::vector<double>{0, 59.8, 120.2, 180} << 60.0;
        QTest::newRow("repeated times are no step") << std::vector<double>{0, 0, 0, 300, 600, 900} << 300.0;
        // Once the row at 30 is dropped, 0, 60, 120 and 180 leave three 60 s steps.
        QTest::newRow("backwards row left out") << std::vector<double>{0, 60, 30, 120, 180} << 60.0;
        QTest::newRow("one row") << std::vector<double>{5} << 0.0;
    }
    void nominalInterval()
    {
        QFETCH(std::vector<double>, times);
        QFETCH(double, nominal);
        QCOMPARE(vez::nominalInterval(times), nominal);
    }

    // Weights run to the next row; the last and the one before an outage weigh the nominal
    // interval; an empty cell's time is a probe gap and counts for nobody.
    void weightsGapsAndOutages()
    {
        struct Case {
            const char *name;
            std::vector<double> times, values;
            TimePeriod period;
            std::vector<double> readingTimes, weights;
            std::vector<TimeSpan> outages, probeGaps;
            std::vector<uint8_t> breaks;
        };
        // The expected columns hold the times kept, their weights, the outage spans, the probe-gap
        // spans and a flag per reading for a break after it. An outage span starts one nominal
        // step after the reading before it; a probe gap starts at the empty cell's time. In
        // "uneven" the 90 s step is within 120 s, so it stays a weight. In the period cases the
        // weights and spans are cut at the period's bounds.
        const std::vector<Case> cases = {
            {"even", {0, 60, 120}, {1, 2, 3}, {}, {0, 60, 120}, {60, 60, 60}, {}, {}, {0, 0, 0}},
            {"uneven, within twice the nominal", {0, 60, 120, 210, 270}, {1, 2, 3, 4, 5}, {},
             {0, 60, 120, 210, 270}, {60, 60, 90, 60, 60}, {}, {}, {0, 0, 0, 0, 0}},
            {"outage", {0, 60, 120, 600, 660}, {1, 2, 3, 4, 5}, {}, {0, 60, 120, 600, 660},
             {60, 60, 60, 60, 60}, spans({{180, 600}}), {}, {0, 0, 1, 0, 0}},
            {"empty cells", {0, 60, 120, 180, 240}, {1, nan_, nan_, 4, 5}, {}, {0, 180, 240}, {60, 60, 60}, {},
             spans({{60, 180}}), {1, 0, 0}},
            {"empty last cell", {0, 60, 120}, {1, 2, nan_}, {}, {0, 60}, {60, 60}, {}, spans({{120, 180}}), {0, 1}},
            {"period clips the last weight", {0, 60, 120, 180}, {1, 2, 3, 4}, {0, 150}, {0, 60, 120},
             {60, 60, 30}, {}, {}, {0, 0, 0}},
            {"period ends inside an outage", {0, 60, 120, 600, 660}, {1, 2, 3, 4, 5}, {60, 400}, {60, 120},
             {60, 60}, spans({{180, 400}}), {}, {0, 1}},
            {"period ends inside the nominal step of an outage", {0, 60, 120, 600}, {1, 2, 3, 4}, {0, 150},
             {0, 60, 120}, {60, 60, 30}, {}, {}, {0, 0, 1}},
            {"period starts inside an outage", {0, 60, 120, 600, 660}, {1, 2, 3, 4, 5}, {400, inf}, {600, 660},
             {60, 60}, spans({{400, 600}}), {}, {0, 0}},
        };
        for (const Case &c : cases) {
            TimedSeriesOptions o;
            o.nominal = 60.0;
            o.period = c.period;
            const TimedSeries s = timedSeries(c.times, c.values, o);
            QVERIFY2(s.time == c.readingTimes, c.name);
            QVERIFY2(s.weight == c.weights, c.name);
            QVERIFY2(sameSpans(s.outages, c.outages), c.name);
            QVERIFY2(sameSpans(s.probeGaps, c.probeGaps), c.name);
            QVERIFY2(s.breakAfter == c.breaks, c.name);
        }
    }

    void repeatedTimesShareTheirWeight()
    {
        TimedSeriesOptions o;
        o.nominal = 60.0;
        // Three rows share time 60, but the NaN row is empty, so only 20 and 23 split the 60 s
        // step, at 30 s each.
        const TimedSeries s = timedSeries({0, 60, 60, 60, 120}, {10, 20, 23, nan_, 30}, o);
        QCOMPARE(s.value, (std::vector<double>{10, 20, 23, 30}));
        QCOMPARE(s.weight, (std::vector<double>{60, 30, 30, 60}));
        // Row numbers count from 1 and skip the empty fourth row.
        QCOMPARE(s.row, (std::vector<uint32_t>{1, 2, 3, 5}));
        QCOMPARE(s.shared.size(), size_t(1));
        QCOMPARE(s.shared[0].time, 60.0);
        QCOMPARE(s.shared[0].firstRow, size_t(2));
        QCOMPARE(s.shared[0].readings, 2);
    }

    void backwardsTimes()
    {
        const std::vector<double> times{0, 60, 120, 90, 180, 240};
        const std::vector<double> values{1, 2, 3, 4, 5, 6};
        const TimedSeries refused = timedSeries(times, values);
        QVERIFY(refused.refused());
        // The row of 90 is row 4, counting from 1. Under the default rule the whole series is
        // refused and left empty.
        QCOMPARE(refused.backwardsRow, size_t(4));
        QVERIFY(refused.empty());

        TimedSeriesOptions skip;
        skip.badTimes = BadTimeRule::Skip;
        const TimedSeries s = timedSeries(times, values, skip);
        QVERIFY(!s.refused());
        QCOMPARE(s.skippedRows, (std::vector<size_t>{4}));
        QCOMPARE(s.value, (std::vector<double>{1, 2, 3, 5, 6}));
        // With row 4 skipped, the reading at 120 runs to 180, so every step is 60 s again.
        QCOMPARE(s.weight, (std::vector<double>{60, 60, 60, 60, 60}));
    }

    // Equal steps give the untimed formula's very number, whatever the rule of time weights.
    void equalStepsAreTheUntimedFormula()
    {
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> d(-5, 40);
        std::vector<double> times, values;
        for (int i = 0; i < 5000; ++i) {
            // These are 5000 readings 300 s apart at a large epoch offset. The comparisons are
            // exact, so the weighting must add no rounding error at all.
            times.push_back(1.7e9 + 300.0 * i);
            values.push_back(std::round(d(rng) * 100) / 100);
        }
        const TimedSeries s = timedSeries(times, values);
        const VezResult plain = vezFromMean(E, meanTerm(values, E), Plausibility::Unrounded);
        const VezResult timed = timedVez(s, E, true);
        QCOMPARE(timed.kelvin, plain.kelvin);
        QCOMPARE(timedVez(s, E, false).kelvin, plain.kelvin);
    }

    void timeRulesAgainstTheirFormulas()
    {
        // Steps of 60 and 120 s, a repeated time and an outage (700 s, above twice the nominal 60 s).
        const std::vector<double> times{0, 60, 180, 240, 240, 300, 1000, 1060};
        const std::vector<double> values{5, 8, 12, 3, 5, 7, 20, 2};
        auto term = [&](size_t i) { return arrheniusTerm(E, values[i]); };
        const TimedSeries steps = timedSeries(times, values);
        // The steps are 60 then 120 s. Time 240 splits its 60 s between two readings. The 700 s
        // step exceeds 120, so the reading at 300 is given the nominal 60 s.
        QCOMPARE(steps.weight, (std::vector<double>{60, 120, 60, 30, 30, 60, 60, 60}));
        double tw = 0, tsum = 0;
        for (size_t i = 0; i < values.size(); ++i) {
            tw += steps.weight[i] * term(i);
            tsum += steps.weight[i];
        }
        // The trapezoid over the distinct times, the repeated time's terms averaged; the outage
        // step adds no area and no time.
        const std::vector<double> t{0, 60, 180, 240, 300, 1000, 1060};
        const std::vector<double> w{term(0), term(1), term(2), (term(3) + term(4)) / 2, term(5), term(6), term(7)};
        double area = 0, span = 0;
        for (size_t i = 0; i + 1 < t.size(); ++i)
            if (t[i + 1] - t[i] <= 120) {
                area += (t[i + 1] - t[i]) * (w[i] + w[i + 1]) / 2;
                span += t[i + 1] - t[i];
            }
        TimedSeriesOptions o;
        o.rule = TimeRule::Trapezoid;
        const TimedSeries trapezoid = timedSeries(times, values, o);
        QVERIFY(std::abs(seriesMeanTerm(steps, seriesTerms(steps, E), true) / (tw / tsum) - 1) < 1e-14);
        QVERIFY(std::abs(seriesMeanTerm(trapezoid, seriesTerms(trapezoid, E), true) / (area / span) - 1) < 1e-14);
        // The trapezoid's total weight is the known span: 60 + 120 + 60 + 60 + 60 = 360 s. The 700
        // s outage step is left out.
        QCOMPARE(trapezoid.totalWeight(), span);
        // Without time weights: the plain mean of every reading.
        QCOMPARE(seriesMeanTerm(trapezoid, seriesTerms(trapezoid, E), false), meanTerm(values, E));
    }

    // A long series' terms are looked up per distinct reading: each is still the very term of its
    // reading, for a logger's few values, for more values than the lookup keeps, and for -0 and
    // 0, which differ in their bits.
    void longSeriesTermsAreEachReadingsTerm()
    {
        std::mt19937 rng(11);
        for (const int distinct : {300, 5000}) {
            std::vector<double> times, values;
            for (int i = 0; i < 20000; ++i) {
                times.push_back(60.0 * i);
                // Values are tenths from -10 up to the number of distinct values. Every 97th
                // reading is -0.0, and the value 0 also occurs, so both signs of zero are looked
                // up.
                values.push_back(i % 97 == 0 ? -0.0 : double(int(rng() % unsigned(distinct)) - 100) / 10);
            }
            const TimedSeries s = timedSeries(times, values);
            const std::vector<double> terms = seriesTerms(s, E);
            double sum = 0;
            for (size_t i = 0; i < s.size(); ++i) {
                QCOMPARE(terms[i], arrheniusTerm(E, s.value[i]));
                sum += arrheniusTerm(E, s.value[i]);
            }
            // This overload takes the energy and, without time weights, must equal the plain mean
            // of the same terms.
            QCOMPARE(seriesMeanTerm(s, E, false), meanOfTerms(sum, double(s.size())));
        }
    }

    // A converted column (codes, or doubles where it has too many values) gives the series its
    // readings by row would: empty cells, rows past the column's end and rows left out alike.
    void seriesOfAConvertedColumn()
    {
        const std::vector<double> times{0, 60, 120, 180, 240, 300, 300, 360};
        // Rows 1 to 6 (index 0 is no row); rows 7 and 8 lie past the column's end.
        const std::vector<double> byRow{nan_, 5.5, nan_, 7.25, 5.5, -1, 3};
        ColumnReadings coded;
        coded.distinct = {5.5, 7.25, -1, 3};
        // Code 0 is an empty cell and code k is `distinct[k - 1]`, so these codes spell out
        // `byRow`.
        coded.code = {0, 1, 0, 2, 1, 3, 4};
        ColumnReadings plain;
        plain.isPlain = true;
        plain.plain = byRow;
        TimedSeriesOptions o;
        // Ending the period at 330 drops the time 360. Row 7, at 300, lies past the column's end,
        // so it gives no reading.
        o.period.to = 330;
        const TimedSeries expected = timedSeries(times, std::span<const double>(byRow).subspan(1), o);
        QCOMPARE(expected.value, (std::vector<double>{5.5, 7.25, 5.5, -1, 3}));
        QCOMPARE(expected.row, (std::vector<uint32_t>{1, 3, 4, 5, 6}));
        QCOMPARE(expected.probeGaps.size(), size_t(1));
        for (const ColumnReadings *column : {&coded, &plain}) {
            const TimedSeries s = timedSeries(times, *column, o);
            QCOMPARE(s.value, expected.value);
            QCOMPARE(s.weight, expected.weight);
            QCOMPARE(s.row, expected.row);
            QVERIFY(sameSpans(s.probeGaps, expected.probeGaps));
        }
        o.keepRows = false;
        // With `keepRows` off, the series keeps no row numbers.
        QVERIFY(timedSeries(times, coded, o).row.empty());
    }
};

VEZ_TEST(TimeSeriesTest)
#include "timeseriestest.moc"
