/*
 * Checks the time-based analyses of one probe against plain loops written in this file: rolling
 * VEZ windows, calendar days and months in local time, excursions past limits, verdicts for a
 * storage class, and probe statistics. Each test builds time and value vectors, turns them into a
 * TimedSeries with timedSeries, and passes the series to one analysis with E, the eOverR of
 * 83.144. directWindow recomputes a window's VEZ by summing arrheniusTerm over the readings in (t
 * - L, t], optionally weighted. close compares the results with a relative tolerance. recorded
 * makes a seeded and so repeatable log of minute readings.
 */
#include "testregistry.h"

#include "engine/excursions.h"
#include "engine/formula.h"
#include "engine/probestats.h"
#include "engine/rolling.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <QTest>
#include <cmath>
#include <random>
#include <vector>

using namespace vez;

namespace {

const double E = eOverR(83.144);
const double nan_ = std::nan("");
const double hour = 3600, day = 86400;

// Plausibility::Skip means no plausibility check is made, so very hot or very cold means still
// give a temperature.
double celsiusOf(double mean) { return vezFromMean(E, mean, Plausibility::Skip).celsius; }

// The VEZ of the readings in (t - L, t], summed the plain way.
double directWindow(const TimedSeries &s, size_t last, double length, bool weighted, double eor = E)
{
    double sum = 0, weights = 0;
    // Each window is summed from the start of the series, so the checks cost O(n²) overall; this
    // plain approach is what makes them a reference.
    for (size_t j = 0; j <= last; ++j)
        if (s.time[j] > s.time[last] - length) {
            const double w = weighted ? s.weight[j] : 1.0;
            sum += w * arrheniusTerm(eor, s.value[j]);
            weights += w;
        }
    return vezFromMean(eor, sum / weights, Plausibility::Skip).celsius;
}

bool close(double got, double want, double relative = 1e-9)
{
    // The absolute 1e-12 keeps an expected value of 0 from demanding an exact match.
    return std::abs(got - want) <= relative * std::abs(want) + 1e-12;
}

// Minute readings with a daily swing, spikes, some longer steps, outages and empty cells.
struct Recorded {
    std::vector<double> times, values;
};
Recorded recorded(int rows, unsigned seed, double low, double high)
{
    // The fixed seed gives the same log on every run. The number and order of the u(rng) calls
    // below decide the data, so adding a call changes every later value.
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    Recorded r;
    double t = 1.767e9;
    for (int i = 0; i < rows; ++i) {
        const double p = u(rng);
        // About 0.2 % of the steps are a 3-hour outage, 4.8 % are 120 s, and the rest are 60 s.
        t += p < 0.002 ? 3 * hour : p < 0.05 ? 120 : 60;
        // 6.283 is about 2π, so the swing from low to high repeats once a day, with up to one
        // degree of noise added.
        double v = low + (high - low) * (0.5 + 0.5 * std::sin(t / day * 6.283)) + u(rng);
        if (u(rng) < 0.001)
            v = high + 15;  // a door left open
        r.times.push_back(t);
        // About 0.3 % of the cells are empty (NaN); the other values are rounded to hundredths.
        r.values.push_back(u(rng) < 0.003 ? nan_ : std::round(v * 100) / 100);
    }
    return r;
}

} // namespace

class TimeAnalysisTest : public QObject {
    Q_OBJECT
private slots:
    void rollingAgainstDirectWindows_data()
    {
        QTest::addColumn<bool>("weighted");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<double>("energy");
        QTest::newRow("room, plain") << false << 18.0 << 26.0 << 83.144;
        QTest::newRow("room, time-weighted") << true << 18.0 << 26.0 << 83.144;
        QTest::newRow("freezer with spikes, time-weighted") << true << -25.0 << 25.0 << 83.144;
        // Three days at 45 degrees, then three at -25, at twice the energy: the terms differ by
        // a factor of 10^7, and sums that only slide would keep the hot days' rounding.
        QTest::newRow("hot, then cold") << false << 45.0 << -25.0 << 2 * 83.144;
    }
    void rollingAgainstDirectWindows()
    {
        QFETCH(bool, weighted);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(double, energy);
        Recorded r;
        // The hot-then-cold row passes low above high, which picks this branch: six days of minute
        // readings, three days at the first value and then three at the second.
        if (low > high) {  // the hot days first, then the cold ones
            for (int i = 0; i < 6 * 1440; ++i) {
                r.times.push_back(i * 60.0);
                r.values.push_back(i < 3 * 1440 ? low : high);
            }
        } else {
            r = recorded(20000, 11, low, high);
        }
        const double eor = eOverR(energy);
        const TimedSeries s = timedSeries(r.times, r.values);
        const double length = day;
        const RollingVez roll = rollingVez(s, eor, length, weighted);
        QVERIFY(!roll.shortSpan);
        // The windows whose known time covers 90 % of the length, by a plain loop.
        std::vector<size_t> counted;
        for (size_t i = 0; i < s.size(); ++i) {
            double known = 0;
            for (size_t j = 0; j <= i; ++j)
                known += s.time[j] > s.time[i] - length ? s.weight[j] : 0;
            // A window counts once its known time reaches 90 % of the length; the 1e-6 keeps
            // rounding from dropping a window exactly at the edge.
            if (known >= 0.9 * length - 1e-6)
                counted.push_back(i);
        }
        QCOMPARE(roll.end.size(), counted.size());
        double best = -1e9;
        size_t bestAt = 0;
        for (size_t k = 0; k < roll.end.size(); ++k) {
            const size_t i = counted[k];
            QCOMPARE(roll.end[k], s.time[i]);
            const double want = directWindow(s, i, length, weighted, eor);
            QVERIFY2(close(roll.celsius(k), want), qPrintable(QString("window %1: %2 vs %3").arg(k).arg(roll.celsius(k), 0, 'g', 17).arg(want, 0, 'g', 17)));
            // The best is replaced only when a window is higher by more than 1e-9, so among ties
            // the earliest window is kept.
            if (want > best + 1e-9) {
                best = want;
                bestAt = k;
            }
        }
        QCOMPARE(roll.best, bestAt);
        QCOMPARE(roll.bestEnd, roll.end[bestAt]);
        // bestAfter is the open start of the best window: its end minus the length.
        QCOMPARE(roll.bestAfter, roll.end[bestAt] - length);
    }

    void rollingShortSpanAndTies()
    {
        std::vector<double> times, values;
        for (int i = 0; i < 48; ++i) {
            times.push_back(i * 1800.0);
            // 48 half-hour readings alternate 6 (even i) and 4 (odd i), spanning 23.5 hours.
            values.push_back(i % 2 ? 4 : 6);
        }
        const TimedSeries s = timedSeries(times, values);
        // A day of data is no 30-day window: none counts, and the best coverage says why.
        const RollingVez monthly = rollingVez(s, E, 30 * day, false);
        QVERIFY(monthly.shortSpan);
        QVERIFY(monthly.empty());
        QVERIFY(std::isnan(monthly.bestCelsius));
        // The best coverage is one day of data in a 30-day window: 1/30.
        QCOMPARE(monthly.bestCoverage, 1.0 / 30);
        // A one-hour window counts from 30 minutes on (one nominal interval short of the hour);
        // every window holds a 4 and a 6, so the highest is the earliest.
        const RollingVez hourly = rollingVez(s, E, hour, false);
        QVERIFY(!hourly.shortSpan);
        QCOMPARE(hourly.end.front(), 1800.0);
        // Windows end at 1800 through 84600 s in 1800 s steps: 47 windows.
        QCOMPARE(hourly.end.size(), size_t(47));
        // Each window holds one 6 and one 4 with the same VEZ, so the earliest window wins the
        // tie.
        QCOMPARE(hourly.best, size_t(0));
        // The best window ends at 1800 s and so starts at 1800 - 3600 = -1800.
        QCOMPARE(hourly.bestAfter, 1800.0 - hour);
    }

    void calendarDaysAndMonthsInLocalTime()
    {
        // Hourly from 2026-01-31 00:00 UTC for three days, read an hour east of UTC.
        const double start = 1769817600;
        std::vector<double> times, values;
        for (int i = 0; i < 72; ++i) {
            times.push_back(start + i * hour);
            values.push_back(i % 24);
        }
        const TimedSeries s = timedSeries(times, values);
        // A fixed offset of one hour east of UTC at every instant.
        const UtcOffset plusOne = [](double) { return hour; };
        struct Want {
            const char *label;
            size_t first, count;
        };
        // The first UTC hour is 01:00 local, so the first day gets readings 0 to 22 (23 of them).
        // Each later day gets 24, and the last reading, at 23:00 UTC, falls on 00:00 of a fourth
        // local day.
        const std::vector<Want> days{{"2026-01-31", 0, 23}, {"2026-02-01", 23, 24}, {"2026-02-02", 47, 24},
                                     {"2026-02-03", 71, 1}};
        const std::vector<Want> months{{"2026-01", 0, 23}, {"2026-02", 23, 49}};
        for (auto [unit, want] : {std::pair{CalendarUnit::Day, days}, std::pair{CalendarUnit::Month, months}}) {
            const std::vector<CalendarVez> got = calendarVez(s, E, true, unit, plusOne);
            QCOMPARE(got.size(), want.size());
            for (size_t k = 0; k < got.size(); ++k) {
                QCOMPARE(got[k].label, std::string(want[k].label));
                QCOMPARE(got[k].readings, want[k].count);
                const std::vector<double> part(values.begin() + long(want[k].first),
                                               values.begin() + long(want[k].first + want[k].count));
                // Each label's VEZ equals the VEZ of the mean Arrhenius term of its own slice of
                // readings.
                QCOMPARE(got[k].celsius, celsiusOf(meanTerm(part, E)));
            }
        }
        QCOMPARE(calendarVez(s, E, true, CalendarUnit::Day).front().label, std::string("2026-01-31"));
        // Without an offset argument the 72 readings fill three days of 24, as they would with an
        // offset of zero.
        QCOMPARE(calendarVez(s, E, true, CalendarUnit::Day).size(), size_t(3));
    }

    void limitsAndExcursions()
    {
        // Limits 2..8, minute readings; the readings above on both sides of an outage (after
        // 420 s) and of an empty cell make one excursion each, spanning the unknown time.
        const std::vector<double> times{0, 60, 120, 180, 240, 300, 360, 420, 1200, 1260, 1320, 1380, 1440};
        const std::vector<double> values{5, 9, 10, 7, 1, 0.5, 5, 12, 11, 5, 9, nan_, 9};
        const TimedSeries s = timedSeries(times, values);
        const LimitAnalysis a = analyseLimits(s, {2, 8});
        struct Want {
            Side side;
            double start, end, seconds, peak, degreeHours, outage;
        };
        // Above 8: 9 and 10 from 60 s, ending at 180 with (1 + 2) × 60 degree-seconds. Below 2: 1
        // and 0.5, (1 + 1.5) × 60. Then 12 and 11 across the step from 420 to 1200 s, counting 780
        // - 60 = 720 s as outage, with (4 + 3) × 60. Last, 9, an empty cell and 9, ending 60 s
        // after the last reading, with 60 s of outage and (1 + 1) × 60.
        const std::vector<Want> want{
            {Side::Above, 0 + 60, 180, 120, 10, 3 * 60 / hour, 0},
            {Side::Below, 240, 360, 120, 0.5, 2.5 * 60 / hour, 0},
            {Side::Above, 420, 1260, 120, 12, 7 * 60 / hour, 720},
            {Side::Above, 1320, 1500, 120, 9, 2 * 60 / hour, 60},
        };
        QCOMPARE(a.excursions.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            const Excursion &e = a.excursions[i];
            QCOMPARE(e.side, want[i].side);
            QCOMPARE(e.start, want[i].start);
            QCOMPARE(e.end, want[i].end);
            QCOMPARE(e.seconds, want[i].seconds);
            QCOMPARE(e.peak, want[i].peak);
            QVERIFY(close(e.degreeHours, want[i].degreeHours, 1e-12));
            QCOMPARE(e.outageSeconds, want[i].outage);
        }
        // 12 known readings of 60 s each make 720 s; the outage and the empty cell are not
        // counted.
        QCOMPARE(a.totalSeconds, 12 * 60.0);
        QCOMPARE(a.above.count, size_t(3));
        QCOMPARE(a.above.seconds, 360.0);
        QCOMPARE(a.above.share, 0.5);
        // All three excursions above last 120 s, so the first is the longest. Excursion 2 has both
        // the highest peak and the most degree-hours.
        QCOMPARE(*a.above.longest, size_t(0));
        QCOMPARE(*a.above.worst, size_t(2));
        QCOMPARE(a.below.count, size_t(1));
        QCOMPARE(a.below.share, 120.0 / 720);
        QCOMPARE(*a.below.worst, size_t(1));
    }

    // The class window ending where each excursion ends, summed the plain way.
    void classEvaluation_data()
    {
        QTest::addColumn<bool>("crt");
        QTest::addColumn<double>("step");
        QTest::addColumn<QStringList>("verdicts");
        QTest::newRow("CRT, 30 days") << true << 2 * hour
                                      << QStringList{"within the class", "outside the class: evaluate",
                                                     "outside the class: evaluate", "within the class"};
        QTest::newRow("CCT, 24 hours") << false << 15 * 60.0
                                       << QStringList{"within the class", "outside the class: evaluate"};
        // Thousands of candidate windows per excursion: the search goes by blocks.
        QTest::newRow("CCT, minute readings") << false << 60.0
                                              << QStringList{"within the class", "outside the class: evaluate"};
    }
    void classEvaluation()
    {
        QFETCH(bool, crt);
        QFETCH(double, step);
        QFETCH(QStringList, verdicts);
        const StorageClass cls = crt ? controlledRoomTemperature() : controlledColdTemperature();
        std::vector<double> times, values;
        // Appends span / step readings of one value, each step seconds after the previous reading,
        // so every segment continues the series without a gap. base is never used.
        auto add = [&](double base, double value, double span) {
            for (double t = 0; t < span; t += step) {
                times.push_back(times.empty() ? 0 : times.back() + step);
                values.push_back(value);
            }
            (void)base;
        };
        if (crt) {
            add(0, 22, 40 * day);
            add(0, 35, 12 * hour);  // a spike within its 24 hours
            add(0, 22, 20 * day);
            add(0, 35, 30 * hour);  // too long a spike
            add(0, 22, 20 * day);
            add(0, 42, 2 * hour);   // above the spike ceiling
            add(0, 22, 20 * day);
            add(0, 16, 4 * day);    // below, within the allowed range
            add(0, 22, 10 * day);
        } else {
            add(0, 5, 2 * day);
            add(0, 12, 2 * hour);   // short: the day's VEZ stays below 8
            add(0, 5, 1 * day);
            add(0, 15, 10 * hour);  // long enough to lift the day's VEZ above 8
            add(0, 5, 1 * day);
        }
        const TimedSeries s = timedSeries(times, values);
        const std::vector<ExcursionVerdict> got = evaluateClass(s, true, cls);
        QCOMPARE(int(got.size()), verdicts.size());
        for (size_t k = 0; k < got.size(); ++k) {
            const ExcursionVerdict &v = got[k];
            QCOMPARE(QString::fromStdString(v.verdict), verdicts[int(k)]);
            // The expected VEZ is the time-weighted window of the class's length that ends at the
            // excursion's last reading.
            const double want = directWindow(s, v.excursion.last, cls.windowSeconds, true);
            QVERIFY(close(v.windowCelsius, want));
            QCOMPARE(v.windowEnd, v.excursion.end);
            QCOMPARE(v.windowStart, v.excursion.end - cls.windowSeconds);
            // vezWithin holds exactly when the window's VEZ is at or below the class limit,
            // including equality.
            QCOMPARE(v.vezWithin, want <= cls.vezLimit);
            QVERIFY(v.windowNote.empty());
        }
        if (crt) {
            QCOMPARE(got[0].spikeAllowed, true);
            QCOMPARE(got[1].spikeAllowed, false);
            QCOMPARE(got[1].peakAllowed, true);
            QCOMPARE(got[2].peakAllowed, false);
            QCOMPARE(got[3].excursion.side, Side::Below);
            QVERIFY(got[3].spikeAllowed);
        } else {
            QVERIFY(got[1].windowCelsius > 8);
        }
    }

    void probeStatistics()
    {
        // Steps 60, 60, 120 (no outage at twice the nominal 60 s): weights 60, 60, 120, 60.
        TimedSeriesOptions o;
        o.nominal = 60.0;
        const TimedSeries s = timedSeries({0, 60, 120, 240}, {4, 8, 2, 8}, o);
        const ProbeStats p = probeStats(s, E, false);
        QCOMPARE(p.readings, size_t(4));
        QCOMPARE(p.firstTime, 0.0);
        QCOMPARE(p.lastTime, 240.0);
        QCOMPARE(p.min, 2.0);
        QCOMPARE(p.minTime, 120.0);
        QCOMPARE(p.max, 8.0);
        // 8 occurs at 60 s and at 240 s; the earlier time is reported.
        QCOMPARE(p.maxTime, 60.0);  // its first occurrence
        QCOMPARE(p.mean, 5.5);
        // (4 × 60 + 8 × 60 + 2 × 120 + 8 × 60) / 300 = 1440 / 300 = 4.8.
        QCOMPARE(p.timeWeightedMean, 4.8);
        // The deviations from 5.5 square to 2.25 + 6.25 + 12.25 + 6.25 = 27; 27 / (4 - 1) = 9, and
        // its square root is 3.
        QCOMPARE(p.sd, 3.0);
        QCOMPARE(p.vez.celsius, celsiusOf(meanTerm({4, 8, 2, 8}, E)));
        QCOMPARE(p.gaps, size_t(0));
        // With one reading there is no spread to divide by n - 1 = 0, so the standard deviation is
        // NaN.
        QVERIFY(std::isnan(probeStats(timedSeries({0}, {4}), E, false).sd));
        const ProbeStats gaps = probeStats(timedSeries({0, 60, 120, 600, 660}, {1, nan_, 3, 4, 5}), E, true);
        QCOMPARE(gaps.gaps, size_t(2));
        // The empty cell at 60 s leaves 60 s unknown, and the step from 120 to 600 s leaves 480 -
        // 60 = 420 s unknown.
        QCOMPARE(gaps.gapSeconds, 60.0 + 420.0);
        QCOMPARE(gaps.unknownSeconds, 60.0 + 420.0);
    }
};

VEZ_TEST(TimeAnalysisTest)
#include "timeanalysistest.moc"
