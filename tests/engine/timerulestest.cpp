/*
 * Builds small recordings shaped like logger output and checks the engine's timed series against
 * plain loops written out in the test. A `Record` is fed to `timedSeries`, and the resulting
 * series goes on to `probeStats`, `analyseLimits`, `rollingVez` or `evaluateClass`. Their numbers
 * are compared with `direct`, with hand-written sums, or with values traced from the record. Other
 * tests cover the trapezoid rule, excursions running across an outage, hour windows that are
 * mostly outage, class verdicts near the start of a record, and cold-chain peaks and spikes. The
 * last test checks local-zone handling of wall-clock times that do not exist, and of rows whose
 * time is NaN.
 */
#include "testregistry.h"

#include "engine/excursions.h"
#include "engine/formula.h"
#include "engine/localzone.h"
#include "engine/probestats.h"
#include "engine/rolling.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <QTest>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

using namespace vez;

// The time rules on recordings as loggers make them, each against a plain loop over the readings.
namespace {

// The same energy value goes to every engine call and to every direct loop, so each comparison
// differs only in how time is weighted.
const double E = eOverR(83.144);
const double minute = 60, hour = 3600, day = 86400;

// Parallel vectors in which index i is one reading; `add` is the only writer, so both vectors
// always keep the same length.
struct Record {
    std::vector<double> times, values;
    void add(double t, double v)
    {
        times.push_back(t);
        values.push_back(v);
    }
};

// What a plain loop makes of a record under the step rule: the nominal interval by its
// definition, each time's weight shared by its readings, the time above `high`.
struct Direct {
    // `known` counts seconds that readings stand for. `unknown` counts outage seconds beyond the
    // nominal step given to the reading before the outage. `above` counts seconds of readings
    // strictly greater than `high`.
    double nominal = 0, vez = 0, known = 0, above = 0, unknown = 0;
    size_t outages = 0;
};

// The nominal interval is the forward step, rounded to the second, that occurs at least 3 times
// and has the largest total time. Steps are scanned in ascending order with a strict `>`, so a tie
// goes to the smaller step. Readings at equal times form a group. The group's weight is the step
// to the next distinct time, or the nominal interval for the last group and for a step past the
// threshold; the weight is split evenly among the group's readings. In `longStop` the one step of
// 3 days + 600 s exceeds 1200, so it adds 3 days to `unknown`.
Direct direct(const Record &r, double high, double maxGap = 0)
{
    Direct d;
    std::map<long long, double> total;
    std::map<long long, int> count;
    for (size_t i = 1; i < r.times.size(); ++i)
        if (r.times[i] > r.times[i - 1]) {
            const long long step = std::llround(r.times[i] - r.times[i - 1]);
            ++count[step];
            total[step] += double(step);
        }
    double best = 0;
    for (const auto &[step, n] : count)
        if (n >= 3 && total[step] > best) {
            best = total[step];
            d.nominal = double(step);
        }
    // With no nominal interval and no `maxGap`, the threshold is 0, and the `threshold > 0` test
    // below then finds no outages at all.
    const double threshold = maxGap > 0 ? maxGap : 2 * d.nominal;
    double sum = 0;
    for (size_t a = 0; a < r.times.size();) {
        size_t b = a;
        while (b < r.times.size() && r.times[b] == r.times[a])
            ++b;
        double w = d.nominal;
        if (b < r.times.size()) {
            const double step = r.times[b] - r.times[a];
            const bool outage = threshold > 0 && step > threshold;
            w = outage ? d.nominal : step;
            if (outage) {
                ++d.outages;
                d.unknown += step - d.nominal;
            }
        }
        for (size_t i = a; i < b; ++i) {
            const double share = w / double(b - a);
            sum += share * arrheniusTerm(E, r.values[i]);
            d.known += share;
            if (r.values[i] > high)
                d.above += share;
        }
        a = b;
    }
    d.vez = vezFromMean(E, sum / d.known, Plausibility::Skip).celsius;
    return d;
}

// 240 h at 5 degrees logged hourly, and five 1-hour episodes at 12 logged every minute.
Record eventDriven()
{
    // Episodes start at hours 20, 68, 116, 164 and 212. Each episode has 60 one-minute steps,
    // counting the step into the next hour, for 18 000 s in all. The hourly steps add up to far
    // more time, so the nominal interval is 3600. Each episode's 60 readings weigh 60 s each,
    // which gives 5 h above 8. The 239 hourly steps plus the nominal weight of the last reading
    // give 240 h known.
    Record r;
    for (int h = 0; h < 240; ++h) {
        if (h % 48 == 20) {
            for (int m = 0; m < 60; ++m)
                r.add(h * hour + m * minute, 12);
        } else {
            r.add(h * hour, 5);
        }
    }
    return r;
}

Record randomSteps()
{
    // A fixed seed keeps the steps and values the same on every run; the test gives -1 for this
    // case, so its nominal interval is left unchecked.
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> steps(1, 30);
    std::uniform_real_distribution<double> u(3, 9);
    Record r;
    double t = 0;
    for (int i = 0; i < 700; ++i) {
        r.add(t, std::round(u(rng) * 10) / 10);
        t += steps(rng) * minute;
    }
    return r;
}

// Two days at 10 minutes with a 3-day stop in the middle.
Record longStop()
{
    // The step from index 143 to 144 is 600 s + 3 days, which is the single outage; every other
    // step is 600 s.
    Record r;
    for (int i = 0; i < 288; ++i)
        r.add(i * 600 + (i >= 144 ? 3 * day : 0), i % 7 == 0 ? 9 : 5);
    return r;
}

// Time 600 holds two readings, the 5 and the 25. They split the 600 s to the next time, so the 25
// weighs 300 s.
Record repeatedTimes()
{
    Record r;
    const double t[] = {0, 600, 600, 1200, 1800, 2400};
    const double v[] = {5, 5, 25, 5, 5, 5};
    for (int i = 0; i < 6; ++i)
        r.add(t[i], v[i]);
    return r;
}

} // namespace

class TimeRulesTest : public QObject {
    Q_OBJECT
private slots:
    // `which` picks the record; `nominal` is the expected interval, where -1 skips the check;
    // `outages` is the expected outage count.
    void stepRuleAgainstPlainLoop_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<double>("nominal");
        QTest::addColumn<int>("outages");
        QTest::newRow("event-driven") << 0 << hour << 0;
        QTest::newRow("random 1-30 min steps") << 1 << -1.0 << 0;
        QTest::newRow("one long stop") << 2 << 600.0 << 1;
        QTest::newRow("repeated times") << 3 << 600.0 << 0;
    }
    void stepRuleAgainstPlainLoop()
    {
        QFETCH(int, which);
        QFETCH(double, nominal);
        QFETCH(int, outages);
        const Record r = which == 0 ? eventDriven() : which == 1 ? randomSteps() : which == 2 ? longStop() : repeatedTimes();
        // 8 is also the upper limit passed to `analyseLimits` below, so `d.above` and `l.above`
        // count the same readings.
        const Direct d = direct(r, 8);
        if (nominal > 0)
            QCOMPARE(d.nominal, nominal);
        const TimedSeries s = timedSeries(r.times, r.values);
        QCOMPARE(s.nominal, d.nominal);
        QCOMPARE(s.outages.size(), size_t(outages));
        QCOMPARE(d.outages, size_t(outages));
        // Under the step rule, repeated times keep all their readings, so no row of these records
        // is dropped.
        QCOMPARE(s.size(), r.times.size());  // every reading counts as itself
        const ProbeStats p = probeStats(s, E, true);
        QVERIFY(std::abs(p.vez.celsius - d.vez) < 1e-9);
        QVERIFY(std::abs(p.knownSeconds - d.known) < 1e-6);
        QVERIFY(std::abs(p.unknownSeconds - d.unknown) < 1e-6);
        const LimitAnalysis l = analyseLimits(s, {2, 8});
        QVERIFY(std::abs(l.above.seconds - d.above) < 1e-6);
        // Adding up the durations of every above-side excursion must give exactly the limit
        // analysis's above total.
        double durations = 0;
        for (const Excursion &e : l.excursions)
            durations += e.side == Side::Above ? e.seconds : 0;
        QCOMPARE(durations, l.above.seconds);
        if (which == 0) {
            QCOMPARE(roundHalfUp(p.vez.celsius), 5.2);
            QCOMPARE(p.knownSeconds, 240 * hour);
            QCOMPARE(l.above.seconds, 5 * hour);
            // With no `maxGap` given, the outage threshold shown is twice the nominal interval.
            QCOMPARE(stepsText(s.nominal, 0), std::string("1 h steps, outage above 2 h"));
        }
        if (which == 3) {
            QCOMPARE(p.max, 25.0);
            QCOMPARE(p.readings, size_t(6));
            // The six values add up to 50, so the plain mean is over readings and not over time.
            QCOMPARE(p.mean, 50.0 / 6);
            QCOMPARE(s.shared.size(), size_t(1));
            // The 25 at 00:10 lasts its share, from that time.
            QCOMPARE(l.excursions.size(), size_t(1));
            QCOMPARE(l.excursions[0].start, 600.0);
            QCOMPARE(l.excursions[0].seconds, 300.0);
            // The rolling window over the whole record equals the whole record's VEZ.
            const RollingVez whole = rollingVez(s, E, 2400 + 600, true);
            QVERIFY(std::abs(whole.bestCelsius - p.vez.celsius) < 1e-9);
        }
    }

    void irregularStepsAndMaxGap()
    {
        // The steps are 60, 140 and 800 s, each occurring only once; this is fewer than 3 of any
        // length, so there is no nominal interval and, without `maxGap`, no outage.
        const Record r{{0, 60, 200, 1000}, {5, 5, 5, 5}};
        const TimedSeries s = timedSeries(r.times, r.values);
        QCOMPARE(s.nominal, 0.0);
        QVERIFY(s.outages.empty());
        QCOMPARE(stepsText(0, 0), std::string("irregular steps"));
        TimedSeriesOptions o;
        o.maxGap = 600;
        // With `maxGap` set to 600, the 800 s step becomes the one outage.
        QCOMPARE(timedSeries(r.times, r.values, o).outages.size(), size_t(1));
        QCOMPARE(stepsText(0, 600), std::string("irregular steps, outage above 10 min"));
        // Shorter than its nominal interval: one reading stands for one interval.
        o = {};
        o.nominal = hour;
        const TimedSeries one = timedSeries({0}, {6}, o);
        QCOMPARE(one.weight.front(), hour);
        // A single reading has a weighted mean equal to its own term, so its VEZ must match
        // `vezFromMean` on that term.
        QCOMPARE(probeStats(one, E, true).vez.celsius, vezFromMean(E, arrheniusTerm(E, 6), Plausibility::Skip).celsius);
    }

    void trapezoidLeavesOutagesOut()
    {
        const Record r = longStop();
        TimedSeriesOptions o;
        o.rule = TimeRule::Trapezoid;
        const TimedSeries s = timedSeries(r.times, r.values, o);
        double sum = 0, known = 0;
        for (size_t i = 0; i + 1 < r.times.size(); ++i) {
            const double step = r.times[i + 1] - r.times[i];
            // 1200 is twice the nominal 600 s, the same threshold the series uses.
            if (step > 1200)
                continue;  // the outage: no area, no time
            sum += step * (arrheniusTerm(E, r.values[i]) + arrheniusTerm(E, r.values[i + 1])) / 2;
            known += step;
        }
        QVERIFY(std::abs(s.totalWeight() - known) < 1e-6);
        QVERIFY(std::abs(timedVez(s, E, true).celsius - vezFromMean(E, sum / known, Plausibility::Skip).celsius) < 1e-9);
        // Under the trapezoid rule the whole 3 days + 600 s step is unknown, because no reading is
        // given a nominal weight into it.
        QCOMPARE(s.unknownSeconds, 3 * day + 600);
        // Equal steps without an outage: the plain result, under the step rule only.
        const TimedSeries even = timedSeries({0, 600, 1200, 1800}, {5, 9, 5, 9});
        // With equal steps, the time-weighted and unweighted results agree to the last bit.
        QCOMPARE(timedVez(even, E, true).kelvin, timedVez(even, E, false).kelvin);
    }

    void excursionAcrossAnOutage()
    {
        // 9.5 until 02:45 at 15 minutes, no readings until 06:00, then 9.8 until 07:30.
        Record r;
        // Readings run at 0, 900, …, 9900 s; the five from 6300 s on are 9.5. The second loop adds
        // 21600 to 32400 s, with six readings at 9.8 before 27000 s.
        for (double t = 0; t <= 2.75 * hour; t += 900)
            r.add(t, t < 1.75 * hour ? 5 : 9.5);
        for (double t = 6 * hour; t <= 9 * hour; t += 900)
            r.add(t, t < 7.5 * hour ? 9.8 : 5);
        const TimedSeries s = timedSeries(r.times, r.values);
        QCOMPARE(s.outages.size(), size_t(1));
        const LimitAnalysis l = analyseLimits(s, {2, 8});
        QCOMPARE(l.excursions.size(), size_t(1));
        const Excursion &e = l.excursions[0];
        QCOMPARE(e.start, 1.75 * hour);
        QCOMPARE(e.end, 7.5 * hour);
        // The eleven readings above 8 weigh 900 s each. This includes the reading at 9900 s, which
        // is given the nominal 900 s before the outage.
        QCOMPARE(e.seconds, 5 * 900.0 + 6 * 900.0);
        // The outage runs from 10800 s (9900 s plus the nominal step) to the next reading at 21600
        // s.
        QCOMPARE(e.outageSeconds, 6 * hour - 3 * hour);
        QCOMPARE(e.span(), 5.75 * hour);
        QCOMPARE(e.seconds + e.outageSeconds, e.span());
    }

    void windowsMostlyOutage()
    {
        // 10-minute readings at 5, a 2-hour hole, then 40 minutes at 7.75: the only counted
        // windows of an hour are those the readings cover to 90 %.
        Record r;
        // There are 6 readings at 5 up to 3000 s. The step to 3 h is an outage, and so is the step
        // from 3 h to 5 h.
        for (double t = 0; t <= 3000; t += 600)
            r.add(t, 5);
        r.add(3 * hour, 7);
        for (double t = 5 * hour; t <= 5 * hour + 2400; t += 600)
            r.add(t, 7.75);
        for (double t = 5 * hour + 3000; t <= 7 * hour; t += 600)
            r.add(t, 5);
        const TimedSeries s = timedSeries(r.times, r.values);
        const RollingVez roll = rollingVez(s, E, hour, true);
        QVERIFY(!roll.shortSpan);
        for (size_t k = 0; k < roll.end.size(); ++k)
            QVERIFY(roll.end[k] != 3 * hour);  // one reading, no window
        // The best hour must mix the 7.75 readings with readings at 5 to stay under 7.75. It must
        // still average above 7.
        QVERIFY(roll.bestCelsius > 7 && roll.bestCelsius < 7.75);
        QVERIFY(roll.bestCoverage >= kWindowCoverage);
        const RollingVez month = rollingVez(s, E, 30 * day, true);
        QVERIFY(month.shortSpan);
        QVERIFY(std::isnan(month.bestCelsius));
        // The record holds at most about 7 h of readings, which is under 1 % of a 30-day window.
        QVERIFY(month.bestCoverage > 0 && month.bestCoverage < 0.01);
    }

    void classesAtTheRecordsStart_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<double>("days");
        QTest::addColumn<QString>("note");
        QTest::newRow("CCT, excursion at 01:00") << "cct" << 3.0 << "the record's first full window";
        QTest::newRow("CRT, record of 14 days") << "crt" << 14.0 << "record shorter than 30 days";
    }
    void classesAtTheRecordsStart()
    {
        QFETCH(QString, cls);
        QFETCH(double, days);
        QFETCH(QString, note);
        const bool cct = cls == "cct";
        Record r;
        const double step = 600;
        // 10-minute readings are raised only from 01:00 to 03:00, which places the class's window
        // at the record's start.
        for (double t = 0; t < days * day; t += step)
            r.add(t, cct ? (t >= hour && t < 3 * hour ? 14 : 5) : (t >= hour && t < 3 * hour ? 28 : 22));
        const TimedSeries s = timedSeries(r.times, r.values);
        // Dereferenced without a check; every name used in these tables must be a known class.
        const StorageClass c = *storageClassNamed(cls.toStdString());
        const std::vector<ExcursionVerdict> v = evaluateClass(s, true, c);
        QCOMPARE(v.size(), size_t(1));
        QCOMPARE(QString::fromStdString(v[0].windowNote), note);
        // The window's VEZ at the class's energy, by a plain loop over its readings.
        double sum = 0, n = 0;
        // Steps are equal, so the window's time-weighted mean is the plain mean of the readings
        // that fall inside it.
        for (size_t i = 0; i < r.times.size(); ++i)
            if (r.times[i] >= v[0].windowStart && r.times[i] < v[0].windowEnd) {
                sum += arrheniusTerm(eOverR(kClassEnergyKJ), r.values[i]);
                ++n;
            }
        QVERIFY(std::abs(v[0].windowCelsius - vezFromMean(eOverR(kClassEnergyKJ), sum / n, Plausibility::Skip).celsius) < 1e-9);
        QCOMPARE(v[0].windowStart, 0.0);
        QVERIFY(v[0].vezWithin);
        QCOMPARE(v[0].verdict, std::string("within the class"));
    }

    void coldChainPeaksAndSpikes_data()
    {
        QTest::addColumn<QString>("cls");
        QTest::addColumn<double>("reading");
        QTest::addColumn<bool>("peak");
        QTest::addColumn<bool>("spike");
        QTest::newRow("cct, freezing") << "cct" << -3.0 << false << true;
        QTest::newRow("cct-spikes, freezing") << "cct-spikes" << -3.0 << false << true;
        QTest::newRow("cct, 20 degrees") << "cct" << 20.0 << false << false;
        QTest::newRow("cct-spikes, 20 degrees") << "cct-spikes" << 20.0 << true << true;
        QTest::newRow("cct-spikes, 30 degrees") << "cct-spikes" << 30.0 << false << true;
    }
    void coldChainPeaksAndSpikes()
    {
        QFETCH(QString, cls);
        QFETCH(double, reading);
        QFETCH(bool, peak);
        QFETCH(bool, spike);
        Record r;
        // 1.5 days is 129600 s, a multiple of 600, so exactly one reading takes the tested value.
        for (double t = 0; t < 3 * day; t += 600)
            r.add(t, t == 1.5 * day ? reading : 5);
        const std::vector<ExcursionVerdict> v =
            evaluateClass(timedSeries(r.times, r.values), true, *storageClassNamed(cls.toStdString()));
        QCOMPARE(v.size(), size_t(1));
        QCOMPARE(v[0].peakAllowed, peak);
        QCOMPARE(v[0].spikeAllowed, spike);
        // The verdict reads "within the class" only when the peak, the spike and the VEZ all pass.
        QCOMPARE(v[0].verdict == "within the class", peak && spike && v[0].vezWithin);
    }

    void zonesAndTimesThatDoNotExist()
    {
        // The previous `TZ` is copied before it is changed and restored afterwards, so later tests
        // see the process's own zone.
        const char *saved = std::getenv("TZ");
        const std::string keep = saved ? saved : "";
        qputenv("TZ", "Europe/Berlin");
        QCOMPARE(LocalZone().name(), std::string("Europe/Berlin"));
        if (saved)
            qputenv("TZ", keep.c_str());
        else
            qunsetenv("TZ");
        // 2026-03-29 02:00 in Berlin falls in the hour the clocks skip; 01:30 and 03:00 exist.
        const LocalZone berlin("Europe/Berlin");
        const double midnight = 1774742400;  // 2026-03-29 00:00 as wall-clock seconds
        // Starting from true proves that `toUtc` clears the flag for a time that exists.
        bool skipped = true;
        berlin.toUtc(midnight + 1.5 * hour, 0, &skipped);
        QVERIFY(!skipped);
        berlin.toUtc(midnight + 2 * hour, 0, &skipped);
        QVERIFY(skipped);
        berlin.toUtc(midnight + 3 * hour, 0, &skipped);
        QVERIFY(!skipped);
        // A row whose time does not exist (NaN) takes part nowhere, and is listed.
        const TimedSeries s = timedSeries({0, 1800, std::nan(""), 3600}, {5, 5, 30, 5});
        // The NaN row is dropped, and `skippedRows` lists it by 1-based row number, 3.
        QCOMPARE(s.size(), size_t(3));
        QCOMPARE(s.skippedRows, std::vector<size_t>{3});
    }
};

VEZ_TEST(TimeRulesTest)
#include "timerulestest.moc"
