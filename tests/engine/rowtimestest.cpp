/*
 * Checks how the text in the first one or two columns becomes UTC seconds for each row: the
 * formats that are read, rows that cannot be read, wall-clock times across daylight-saving
 * changes, and typed periods that cut a grid. timesOf builds a grid with a header row, the time
 * columns and a probe column of 5s. It lets CsvLayout::arrange find the layout and then calls
 * rowTimes, as a load would. The same texts are also passed to typedTime, and the refusals of
 * cutTypedPeriod are checked in the wording for the window and for a command line.
 */
#include "testregistry.h"

#include "engine/datagrid.h"
#include "engine/csvlayout.h"
#include "engine/localzone.h"
#include "engine/rowtimes.h"
#include "engine/timeseries.h"
#include "errorof.h"

#include <QTest>
#include <string>
#include <vector>

using namespace vez;

namespace {

const double jan1 = 1767225600;  // 2026-01-01 00:00 UTC
// Midnight UTC on the days of the two daylight-saving changes used below, 87 and 297 days after
// jan1. In Berlin these instants are 01:00 in winter time and 02:00 in summer time.
const double mar29 = 1774742400, oct25 = 1792886400;
const double hour = 3600;

// The row times of a file of time columns and one probe, as the load reads it.
RowTimes timesOf(const std::vector<std::vector<std::string>> &rows, const LocalZone &zone)
{
    DataGrid g;
    // The probe column comes right after the time columns: column 2 after one date-time column,
    // column 3 after a date column and a time column.
    const int probe = rows.empty() ? 2 : int(rows.front().size()) + 1;
    g.setCell(1, 0, "Date");
    // The "Time" header is only written when the rows carry a separate time column.
    if (probe == 3)
        g.setCell(2, 0, "Time");
    // Row 0 is the header, so data rows start at 1, and rowTimes numbers rows the same way.
    g.setCell(probe, 0, "T");
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setCell(int(c) + 1, int(r) + 1, rows[r][c]);
        // Every row gets the probe value "5", so no row fails on its reading.
        g.setCell(probe, int(r) + 1, "5");
    }
    CsvFormat f;
    // With DateOrder::Unknown the rows below read 01/02/2026 and 02.01.2026 as the same day, one
    // day after jan1.
    CsvLayout::arrange(g, f, {}, NumberLocale{".", ""}, DateOrder::Unknown);
    return rowTimes(g, f, int(rows.size()), zone);
}

} // namespace

class RowTimesTest : public QObject {
    Q_OBJECT
private slots:
    void timestampTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("utc");  // read in UTC
        // Month first: one day, 3 hours and 240 s after jan1.
        QTest::newRow("month/day/year") << "01/02/2026 03:04" << true << jan1 + 86400 + 3 * hour + 240;
        QTest::newRow("ISO with seconds") << "2026-01-02T03:04:05" << true << jan1 + 86400 + 3 * hour + 245;
        QTest::newRow("date alone") << "2026-01-01" << true << jan1;
        QTest::newRow("Z") << "2026-01-01 00:00Z" << true << jan1;
        // The offset is subtracted: 01:30 at +01:30 is 00:00 UTC, the instant jan1.
        QTest::newRow("offset") << "2026-01-01 01:30+01:30" << true << jan1;
        // 19:00 at -05:00 is midnight UTC of the next day, again jan1.
        QTest::newRow("negative offset") << "2025-12-31 19:00-05:00" << true << jan1;
        // An impossible date is refused and is not rolled into the next month.
        QTest::newRow("no 30th of February") << "02/30/2026 00:00" << false << 0.0;
        QTest::newRow("day.month.year") << "02.01.2026 03:04" << true << jan1 + 86400 + 3 * hour + 240;
        QTest::newRow("hour 24") << "2026-01-01 24:00" << false << 0.0;
        QTest::newRow("trailing text") << "2026-01-01 00:00 x" << false << 0.0;
        QTest::newRow("a word") << "warm" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
    }
    void timestampTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, utc);
        const LocalZone zone("UTC");
        // A valid first row comes before the tested text, so a refusal names row 2.
        const RowTimes t = timesOf({{"2025-12-31 00:00"}, {text.toStdString()}}, zone);
        QCOMPARE(t.ok(), ok);
        if (ok)
            QCOMPARE(t.times.back(), utc);
        else
            QCOMPARE(t.badRow, 2);
        // A period typed by the user reads the same way.
        const std::optional<double> typed = typedTime(text.toStdString(), zone);
        // typedTime accepts and refuses the same texts as the load and gives the same instant.
        QCOMPARE(typed.has_value(), ok);
        if (ok)
            QCOMPARE(*typed, utc);
    }

    // Wall-clock readings through both changes of daylight saving in Berlin: the skipped hour
    // leaves no gap, the repeated hour no step backwards.
    void daylightSavingChanges()
    {
        const LocalZone berlin("Europe/Berlin");
        struct Case {
            const char *name;
            std::vector<std::vector<std::string>> rows;
            std::vector<double> utc;
        };
        // In spring, 01:30 and 03:00 are only 1800 s apart in UTC. In autumn the second 02:00 is
        // the winter-time instant an hour after the first, so the times keep rising.
        const std::vector<Case> cases = {
            {"spring forward",
             {{"03/29/2026", "01:00"}, {"03/29/2026", "01:30"}, {"03/29/2026", "03:00"}, {"03/29/2026", "03:30"}},
             {mar29, mar29 + 1800, mar29 + 3600, mar29 + 5400}},
            {"fall back",
             {{"10/25/2026", "01:30"}, {"10/25/2026", "02:00"}, {"10/25/2026", "02:30"}, {"10/25/2026", "02:00"},
              {"10/25/2026", "02:30"}, {"10/25/2026", "03:00"}},
             {oct25 - 1800, oct25, oct25 + 1800, oct25 + 3600, oct25 + 5400, oct25 + 7200}},
        };
        for (const Case &c : cases) {
            const RowTimes t = timesOf(c.rows, berlin);
            QVERIFY2(t.ok(), c.name);
            QVERIFY2(t.times == c.utc, c.name);
            // Neither change leaves a row without a time.
            QVERIFY2(t.missingRows.empty(), c.name);
        }
        // A time in the skipped hour does not exist: never merged with the next, named with its row.
        const RowTimes gap = timesOf({{"03/29/2026", "01:30"}, {"03/29/2026", "02:30"}, {"03/29/2026", "03:30"}}, berlin);
        QVERIFY(gap.ok());
        // Rows are counted from 1, so the second data row is row 2.
        QCOMPARE(gap.missingRows, std::vector<int>{2});
        // The time that does not exist becomes NaN rather than being moved to a nearby instant.
        QVERIFY(std::isnan(gap.times[1]));
        QCOMPARE(gap.times[2], mar29 + 5400);
        QCOMPARE(gap.missingText, std::string("row 2: 2026-03-29 02:30 does not exist in Europe/Berlin: the clocks moved forward"));
        // A year of half-hourly wall-clock readings in Berlin, days 1 to 29 of each month (28 of
        // February): the clock skips 02:00-02:59 on 29 March and writes it twice on 25 October.
        std::vector<std::vector<std::string>> year;
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= (m == 2 ? 28 : 29); ++d)
                for (int h = 0; h < 24; ++h) {
                    // Hour 2 of the spring change day does not exist on the wall clock, so no row
                    // is written for it.
                    if (m == 3 && d == 29 && h == 2)
                        continue;
                    // Hour 2 of the autumn change day is written twice, as the wall clock shows
                    // it.
                    for (int pass = 0; pass < (m == 10 && d == 25 && h == 2 ? 2 : 1); ++pass)
                        for (int half = 0; half < 2; ++half) {
                            // "MM/DD/2026" takes 10 characters and "HH:MM" takes 5, each with room
                            // for the terminating NUL.
                            char date[16], time[8];
                            std::snprintf(date, sizeof date, "%02d/%02d/2026", m, d);
                            std::snprintf(time, sizeof time, "%02d:%02d", h, half * 30);
                            year.push_back({date, time});
                        }
                }
        const RowTimes t = timesOf(year, berlin);
        QVERIFY(t.ok());
        const TimedSeries s = timedSeries(t.times, std::vector<double>(t.times.size(), 5.0));
        QVERIFY(!s.refused());
        QCOMPARE(s.nominal, 1800.0);
        // Each row keeps a time, and the changes keep the half-hour step in UTC. Only month ends
        // break it: ten breaks, since February's 28 days run straight into March and December ends
        // the data.
        QCOMPARE(s.size(), t.times.size());
        // Only the days missing at the months' ends are outages.
        QCOMPARE(s.outages.size(), size_t(10));
        QVERIFY(s.shared.empty());
        // Berlin is one hour ahead of UTC before the spring change and two hours ahead two hours
        // after it.
        QCOMPARE(berlin.offsetAt(mar29 - 1), hour);
        QCOMPARE(berlin.offsetAt(mar29 + 2 * hour), 2 * hour);
    }

    void badRowIsNamed()
    {
        const RowTimes t = timesOf({{"2026-01-01 00:00"}, {"2026-01-01 00:01"}, {"n/a"}}, LocalZone("UTC"));
        QVERIFY(!t.ok());
        // The first row that cannot be read is named by its number, and its text is kept as
        // written.
        QCOMPARE(t.badRow, 3);
        QCOMPARE(t.badText, std::string("n/a"));
        // A zone name the zone database does not know throws ErrInvalidCall from the constructor.
        QCOMPARE(errorOf([] { LocalZone("Mars/Olympus_Mons"); }), int(ErrInvalidCall));
    }

    // One cut of a typed period for the window and a command line: each stop said in the words
    // of its place, and nothing written on a stop.
    void typedPeriodStops_data()
    {
        QTest::addColumn<QStringList>("times");  // the first column's cells; numbers: no time column
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("command");
        QTest::newRow("no time") << QStringList{"2026-01-01 00:00", "2026-01-01 01:00"} << "soon" << ""
                                 << "The period cannot be used: \"From\" takes a time such as \"2026-01-01 00:00\", not \"soon\"."
                                 << "f.csv: --from takes a time such as \"2026-01-01 00:00\", not \"soon\"";
        QTest::newRow("backwards") << QStringList{"2026-01-01 00:00", "2026-01-01 01:00"} << "2026-02-01" << "2026-01-01"
                                   << "The period cannot be used: \"From\" must come before \"To\"."
                                   << "f.csv: --from must come before --to";
        QTest::newRow("no reading") << QStringList{"2026-01-01 00:00", "2026-01-01 01:00"} << "2027-01-01" << ""
                                    << "The period cannot be used: no reading in the period."
                                    << "f.csv: no reading in the period";
        QTest::newRow("bad time") << QStringList{"2026-01-01 00:00", "n/a"} << "2026-01-01" << ""
                                  << "The period cannot be used: row 2: cannot read the time \"n/a\"."
                                  << "f.csv: row 2: cannot read the time \"n/a\"";
        QTest::newRow("no times") << QStringList{"20.5", "21.5"} << "2026-01-01" << ""
                                  << "The period cannot be used: no timestamp column: \"From\" and \"To\" need a date and "
                                     "time in the first column or the first two."
                                  << "f.csv: no timestamp column: --from and --to need a date and time in the first column or "
                                     "the first two";
    }
    void typedPeriodStops()
    {
        QFETCH(QStringList, times);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, window);
        QFETCH(QString, command);
        DataGrid g;
        // Only first cells holding a colon get the "Date" header; the number rows get "T0" and
        // leave the file without a time column.
        const bool stamped = times[0].contains(QLatin1Char(':'));
        g.setCell(1, 0, stamped ? "Date" : "T0");
        g.setCell(2, 0, "T");
        for (int r = 1; r <= 2; ++r) {
            g.setCell(1, r, times[r - 1].toStdString());
            g.setCell(2, r, "5");
        }
        CsvFormat f;
        CsvLayout::arrange(g, f, {}, NumberLocale{".", ""}, DateOrder::Unknown);
        // The value-initialised PeriodWords gives the command-line wording seen in the expected
        // texts: --from and --to, with the file name in front.
        const PeriodWords places[] = {{PeriodWords::Place::Window, "\"From\"", "\"To\""}, {}};
        const QString said[] = {window, command};
        for (int i = 0; i < 2; ++i) {
            DataGrid out;
            CsvFormat outFormat;
            // Each place gets a fresh output grid and format, so a stop in one pass cannot leave
            // rows for the other.
            const PeriodCut cut = cutTypedPeriod(from.toStdString(), to.toStdString(), LocalZone("UTC"), places[i], g, f,
                                                 out, outFormat);
            QVERIFY(cut.stop != PeriodCut::Stop::None);
            QCOMPARE(QString::fromStdString(cut.refusal(places[i], "f.csv").text()), said[i]);
            // On a stop the output grid holds no rows at all.
            QCOMPARE(out.rowsInUse(), 0);
        }
    }
};

VEZ_TEST(RowTimesTest)
#include "rowtimestest.moc"
