#include "testregistry.h"

#include "engine/csvformat.h"
#include "engine/timestamps.h"
#include "engine/csvlayout.h"
#include "engine/splitstamps.h"
#include "source/csvload.h"
#include "source/delimitedload.h"

#include <QTest>

#include <cstdio>
#include <functional>
#include <string>

namespace {

class GridSource : public vez::CellSource {
public:
    explicit GridSource(const vez::DataGrid &g) : m_grid(g) {}
    std::string_view cell(int col, int row) const override { return m_grid.cell(col, row); }
    int columns() const override { return m_grid.columnsInUse(); }
    int rows() const override { return m_grid.rowsInUse(); }
    int cellsInRow(int row) const override { return m_grid.cellsInRow(row); }

private:
    const vez::DataGrid &m_grid;
};

// A logger file of `rows` rows, one reading each, its stamps from `stamp(row)` (one cell, or
// two joined by the delimiter under a "Date;Time" header when `pair`).
std::string file(int rows, bool pair, const std::function<std::string(int)> &stamp, const std::string &reading = "5")
{
    std::string s = pair ? "Date;Time;T\r\n" : "Date;T\r\n";
    for (int r = 0; r < rows; ++r)
        s += stamp(r) + ";" + reading + "\r\n";
    return s;
}

// Minutes from 2026-01-01 as "mm/dd/yyyy;HH:MM" (or day first), every day of `days`.
std::string slashMinutes(int days, bool dayFirst, const std::string &reading = "5")
{
    return file(days * 1440, true, [&](int r) {
        char text[40];
        const int day = r / 1440 + 1, month = 1 + (day - 1) / 31, dom = (day - 1) % 31 + 1;
        std::snprintf(text, sizeof text, "%02d/%02d/2026;%02d:%02d", dayFirst ? dom : month, dayFirst ? month : dom,
                      r % 1440 / 60, r % 60);
        return std::string(text);
    }, reading);
}

struct Loaded {
    vez::DataGrid grid;
    vez::CsvFormat format;
};

// The file split without a tap and its stamps read by the column pass, as a reference.
void loadPlain(Loaded &out, std::string text, vez::DateOrder regional, const vez::CsvOverrides &o)
{
    const size_t start = vez::decodeText(text);
    vez::detectLines(std::string_view(text).substr(start), o, out.format);
    QVERIFY(vez::loadDecodedText(out.grid, std::move(text), out.format.headerOffset + start, out.format.delimiter, true));
    vez::CsvLayout::arrange(out.grid, out.format, o, vez::NumberLocale{".", ""}, regional);
}

void compareTimes(const vez::CsvFormat &a, const vez::CsvFormat &b)
{
    QCOMPARE(a.times.size(), b.times.size());
    for (size_t r = 0; r < a.times.size(); ++r)
        if (a.times[r] != b.times[r])
            QFAIL(qPrintable(QStringLiteral("row %1: %2, the column pass %3").arg(r).arg(a.times[r]).arg(b.times[r])));
    QVERIFY(a.utcTimes == b.utcTimes);
    QCOMPARE(a.firstTime, b.firstTime);
    QCOMPARE(a.lastTime, b.lastTime);
    QCOMPARE(a.step, b.step);
    QCOMPARE(int(a.dateOrder), int(b.dateOrder));
    QCOMPARE(int(a.dateOrderFrom), int(b.dateOrderFrom));
}

} // namespace

// The stamps read while a file is split must be exactly those of the column pass over the
// loaded grid, whatever the first lines guessed: big files (split by several threads) whose
// dates tell the day/month order only later, or differently from the regional setting.
class SplitStampsTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsTheColumnPass_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("regional");
        QTest::addColumn<int>("userOrder");
        QTest::addColumn<bool>("taken");  // the split's stamps are used (not read again whole)

        const auto add = [](const char *name, const std::string &text, vez::DateOrder regional, vez::DateOrder user,
                            bool taken) {
            QTest::newRow(name) << QByteArray::fromStdString(text) << int(regional) << int(user) << taken;
        };
        using vez::DateOrder;
        // Month first, told on the 13th; the regional setting guessed day first.
        add("month/day, regional day/month", slashMinutes(40, false), DateOrder::DayMonth, DateOrder::Unknown, true);
        add("day/month, regional month/day", slashMinutes(40, true), DateOrder::MonthDay, DateOrder::Unknown, true);
        add("day/month, regional day/month", slashMinutes(40, true), DateOrder::DayMonth, DateOrder::Unknown, true);
        // Twelve days only: nothing tells, the dates' sequence decides; every row read in the
        // other order moves by its date's shift.
        add("twelve days", slashMinutes(12, true, "5.0000000000000000000000000000000000000000"), DateOrder::MonthDay, DateOrder::Unknown, true);
        // Date and time in one cell, told on the 13th, in the other order than the regional
        // setting's: with leading zeros (one date part a day), without (a new text each row),
        // and with an offset on some rows.
        const auto oneCell = [](bool padded, bool offsets) {
            return file(40 * 1440, false, [=](int r) {
                char text[48];
                const int day = r / 1440 + 1, month = 1 + (day - 1) / 31, dom = (day - 1) % 31 + 1;
                std::snprintf(text, sizeof text, padded ? "%02d/%02d/2026 %02d:%02d%s" : "%d/%d/2026 %d:%02d%s", month, dom,
                              r % 1440 / 60, r % 60, offsets && r % 700 == 3 ? "+02:00" : "");
                return std::string(text);
            }, "5.25");
        };
        add("one cell, month/day", oneCell(true, false), DateOrder::DayMonth, DateOrder::Unknown, true);
        add("one cell, no leading zeros", oneCell(false, false), DateOrder::DayMonth, DateOrder::Unknown, true);
        add("one cell, offsets", oneCell(true, true), DateOrder::DayMonth, DateOrder::Unknown, true);
        // The user's order over dates that tell the other: they do not read.
        add("user order", slashMinutes(40, false), DateOrder::MonthDay, DateOrder::DayMonth, true);

        // Every shape of one cell and of a date column beside a time column, odd ones included,
        // in runs that share a date; offsets on some rows.
        const char *clocks[] = {"00:15", "23:59:59", "24:00", "12:60", "0:15", "12:00 PM", "00:15:30.5", " 00:15",
                                "07:05Z", "07:05+01:00", "aa:bb"};
        const char *dates[] = {"2026-03-01", "01.03.2026", "1/03/2026", "2026/03/01", "31.02.2026", "13/03/2026",
                               "03/14/2026"};
        const auto shape = [&](int r, const char *join) {
            return std::string(dates[(r / 40) % std::size(dates)]) + join + clocks[(r * 7 + r / 13) % std::size(clocks)];
        };
        add("one cell", file(90000, false, [&](int r) { return shape(r, r % 3 ? " " : "T"); }), DateOrder::DayMonth,
            DateOrder::Unknown, false);
        add("two cells", file(90000, true, [&](int r) { return shape(r, ";"); }), DateOrder::MonthDay, DateOrder::Unknown,
            false);
        add("one cell, user order", file(90000, false, [&](int r) { return shape(r, " "); }), DateOrder::MonthDay,
            DateOrder::DayMonth, true);
        add("offsets", file(60000, false, [](int r) {
                char text[40];
                std::snprintf(text, sizeof text, "2026-03-%02dT%02d:%02d:00%s", 1 + r / 1440, r % 1440 / 60, r % 60,
                              r % 1000 == 7 ? "+01:00" : "");
                return std::string(text);
            }),
            DateOrder::MonthDay, DateOrder::Unknown, true);
    }

    void sameAsTheColumnPass()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, regional);
        QFETCH(int, userOrder);
        QFETCH(bool, taken);
        QVERIFY(text.size() > (1 << 20));  // split in parts where there are threads
        vez::CsvOverrides o;
        o.dateOrder = vez::DateOrder(userOrder);

        Loaded plain;
        loadPlain(plain, text.toStdString(), vez::DateOrder(regional), o);
        QVERIFY(!plain.format.times.empty());

        // The load as it runs.
        Loaded tapped;
        QVERIFY(vez::loadCsvBytes(tapped.grid, text.toStdString(), o, vez::NumberLocale{".", ""}, vez::DateOrder(regional),
                                  tapped.format));
        compareTimes(tapped.format, plain.format);
        QCOMPARE(QString::fromStdString(tapped.format.line()), QString::fromStdString(plain.format.line()));

        // The split's own stamps, taken where expected.
        std::string bytes = text.toStdString();
        vez::CsvFormat f;
        vez::detectLines(bytes, o, f);
        vez::SplitStamps stamps(vez::firstLinesPlan(std::string_view(bytes).substr(f.headerOffset), f.delimiter,
                                                    vez::DateOrder(regional), o),
                                o.dateOrder != vez::DateOrder::Unknown);
        vez::DataGrid grid;
        QVERIFY(vez::loadDecodedText(grid, bytes, f.headerOffset, f.delimiter, true, &stamps));
        const GridSource cells(grid);
        const vez::StampPlan plan = vez::planStamps(cells, vez::leadingTimeColumns(cells), vez::DateOrder(regional), o, f);
        QCOMPARE(stamps.takeInto(plan, cells, f), taken);
        if (taken)
            compareTimes(f, plain.format);
    }

    // Stamps are kept in 32 bits from 2000: a year outside what that holds is read again by the
    // column pass and kept whole, never cut short.
    void yearsOutsideTheShortForm()
    {
        const char *stamps[] = {"2026-03-01 00:00", "1931-12-12 23:59", "2068-01-20 00:00", "1932-01-01 00:00",
                                "2067-12-31 23:59", "2099-06-30 12:00"};
        std::string text = "Time;T\n";
        for (const char *s : stamps)
            text += std::string(s) + ";5\n";
        Loaded loaded;
        QVERIFY(vez::loadCsvBytes(loaded.grid, text, {}, vez::NumberLocale{".", ""}, vez::DateOrder::DayMonth,
                                  loaded.format));
        QCOMPARE(loaded.format.times.size(), std::size(stamps) + 1);
        for (size_t r = 0; r < std::size(stamps); ++r)
            QCOMPARE(loaded.format.times[r + 1], vez::parseStamp(stamps[r], vez::DateOrder::Unknown).seconds);
        QCOMPARE(loaded.format.lastTime, vez::parseStamp("2099-06-30 12:00", vez::DateOrder::Unknown).seconds);
    }
};

VEZ_TEST(SplitStampsTest)
#include "splitstampstest.moc"
