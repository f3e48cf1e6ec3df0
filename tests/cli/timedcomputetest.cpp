#include "testregistry.h"
#include "vezcalcrun.h"

#include <QTest>
#include <cmath>
#include <vector>

using namespace clitest;

namespace {

// Ten-minute readings with one fifteen-minute step: the 20 degrees stand for 15 minutes.
const QByteArray kUneven = "Date,Time,P1\r\n"
                           "01/01/2026,00:00,2\r\n"
                           "01/01/2026,00:10,2\r\n"
                           "01/01/2026,00:20,2\r\n"
                           "01/01/2026,00:30,20\r\n"
                           "01/01/2026,00:45,2\r\n";
const QByteArray kEven = "Datum;Zeit;P1;P2\r\n"
                         "01.01.2026;00:00;2,5;5\r\n"
                         "01.01.2026;00:10;8;\r\n"
                         "01.01.2026;00:20;21,5;7\r\n"
                         "01.01.2026;00:30;3;6\r\n";

// The VEZ of readings under weights, straight from the formula (83.144 kJ/mole).
double directVez(const std::vector<double> &readings, const std::vector<double> &weights)
{
    const double eor = 83.144 / 0.0083144;
    double sum = 0, total = 0;
    for (size_t i = 0; i < readings.size(); ++i) {
        sum += weights[i] * std::exp(-eor / (readings[i] + 273.15));
        total += weights[i];
    }
    return eor / -std::log(sum / total) - 273.15;
}

// The one result of a single-column table.
double resultOf(const QByteArray &table)
{
    const QList<QByteArray> lines = table.split('\n');
    return lines.size() > 1 ? lines[1].split('\t').last().trimmed().toDouble() : std::nan("");
}

} // namespace

class TimedComputeTest : public QObject {
    Q_OBJECT
private slots:
    // --unequal-time on a file with timestamps weighs each reading by the time it stands for,
    // by steps or by the trapezoid rule; with equal steps the result file is the plain one.
    void readingsWeighedByTime()
    {
        QTemporaryDir dir;
        const QString uneven = writeFile(dir, "uneven.csv", kUneven);
        const Run plain = vezcalc({"--tz", "UTC", uneven});
        const Run steps = vezcalc({"--tz", "UTC", "--unequal-time", uneven});
        const Run trapezoid = vezcalc({"--tz", "UTC", "--unequal-time", "--time-rule", "trapezoid", uneven});
        QCOMPARE(steps.status, 0);
        QVERIFY2(steps.err.isEmpty(), steps.err.constData());
        const std::vector<double> x{2, 2, 2, 20, 2};
        QVERIFY(std::abs(resultOf(plain.out) - directVez(x, {1, 1, 1, 1, 1})) <= 0.05);
        QVERIFY(std::abs(resultOf(steps.out) - directVez(x, {10, 10, 10, 15, 10})) <= 0.05);
        // Tong & Lock: each step's two ends halved, over the whole span.
        QVERIFY(std::abs(resultOf(trapezoid.out) - directVez(x, {5, 10, 10, 12.5, 7.5})) <= 0.05);
        QVERIFY(resultOf(steps.out) > resultOf(plain.out) + 0.5);
        QVERIFY(resultOf(trapezoid.out) != resultOf(steps.out));

        const QString even = writeFile(dir, "even.csv", kEven);
        for (const QStringList &more : {QStringList{}, QStringList{"--all-data-sets", "--sweep"}}) {
            const Run a = vezcalc(QStringList{even} + more);
            const Run b = vezcalc(QStringList{"--unequal-time", even} + more);
            QCOMPARE(b.status, 0);
            QCOMPARE(b.out, a.out);
        }
    }

    // A period cuts every computation to its rows, which the data sets count from its start;
    // the trailer line names it.
    void periodForEveryComputation()
    {
        QTemporaryDir dir;
        const QString uneven = writeFile(dir, "uneven.csv", kUneven);
        const QString first = writeFile(dir, "first.csv", "Date,Time,P1\r\n01/01/2026,00:10,2\r\n01/01/2026,00:20,2\r\n"
                                                          "01/01/2026,00:30,20\r\n");
        const Run cut = vezcalc({"--tz", "UTC", "--data-set", "Every 2nd row", "--from", "2026-01-01 00:10", "--to",
                                 "2026-01-01 00:40", uneven});
        QCOMPARE(cut.status, 0);
        const Run same = vezcalc({"--data-set", "Every 2nd row", first});
        QCOMPARE(cut.out.split('\n')[1], same.out.split('\n')[1]);
        QVERIFY2(cut.out.contains("\r\nuneven.csv, 2026-01-01 00:10 \xE2\x80\x93 2026-01-01 00:40\r\n"),
                 cut.out.constData());
        // Time-weighted, the last reading's weight ends with the period.
        const Run clipped = vezcalc({"--tz", "UTC", "--unequal-time", "--from", "2026-01-01 00:10", "--to",
                                     "2026-01-01 00:35", uneven});
        QVERIFY(std::abs(resultOf(clipped.out) - directVez({2, 2, 20}, {10, 10, 5})) <= 0.05);

        // A refusal within the period names the row of the file.
        const QString bad = writeFile(dir, "bad.csv", "Date,Time,P1\r\n01/01/2026,00:00,2\r\n01/01/2026,00:10,2\r\n"
                                                      "01/01/2026,00:20,2\r\n01/01/2026,00:30,warm\r\n");
        const Run refused = vezcalc({"--tz", "UTC", "--from", "2026-01-01 00:10", bad});
        QCOMPARE(refused.status, 1);
        QVERIFY2(refused.err.contains("row 4, column \"P1\": \"warm\""), refused.err.constData());

        const Run none = vezcalc({"--tz", "UTC", "--from", "2027-01-01", uneven});
        QCOMPARE(none.status, 1);
        QVERIFY2(none.err.contains("no reading in the period"), none.err.constData());
        QVERIFY(none.out.isEmpty());
        const QString untimed = writeFile(dir, "untimed.csv", "P1,P2\r\n4,5\r\n");
        const Run noTimes = vezcalc({"--from", "2026-01-01", untimed});
        QCOMPARE(noTimes.status, 1);
        QVERIFY2(noTimes.err.contains("no timestamp column"), noTimes.err.constData());
    }

    // A time going backwards stops the time-weighted run with its row, or with --skip-bad-times
    // is skipped and named, the other readings weighed by their own steps.
    void timeGoingBackwards()
    {
        QTemporaryDir dir;
        const QString back = writeFile(dir, "back.csv", "Date,Time,P1\r\n01/01/2026,00:00,2\r\n01/01/2026,00:10,2\r\n"
                                                        "01/01/2026,00:20,20\r\n01/01/2026,00:05,30\r\n"
                                                        "01/01/2026,00:35,2\r\n");
        const Run refused = vezcalc({"--tz", "UTC", "--unequal-time", back});
        QVERIFY(refused.status != 0);
        QVERIFY2(refused.err.contains("row 4") && refused.err.contains("backwards"), refused.err.constData());
        const Run skipped = vezcalc({"--tz", "UTC", "--unequal-time", "--skip-bad-times", back});
        QCOMPARE(skipped.status, 0);
        QVERIFY2(skipped.err.contains("back.csv: row 4 skipped: its time goes backwards"), skipped.err.constData());
        QVERIFY(std::abs(resultOf(skipped.out) - directVez({2, 2, 20, 2}, {10, 10, 15, 10})) <= 0.05);
        const Run quiet = vezcalc({"--tz", "UTC", "--unequal-time", "--skip-bad-times", "-q", back});
        QCOMPARE(quiet.out, skipped.out);
        // Rows left out change the result: said even with -q.
        QVERIFY2(quiet.err.contains("back.csv: row 4 skipped: its time goes backwards"), quiet.err.constData());
    }
};

VEZ_TEST(TimedComputeTest)
#include "timedcomputetest.moc"
