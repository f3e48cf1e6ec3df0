/*
 * Tests CSV format detection: detectLines picks the delimiter and the preamble lines above the
 * header, headerUnit reads a temperature unit or another quantity from a header, detectDecimal
 * chooses the decimal and group separators, and checkRaggedCommas refuses a comma file split at
 * decimal commas. parseStamp turns one cell into a stamp kind and seconds, and readTimes turns a
 * file's date and time columns into times, date order, step and a summary line. Cells is a
 * CellSource held in memory and built from lines split at ';', with row 0 as the header, so each
 * test feeds cells without a file. The last test checks readTimes against parseStamp row by row on
 * a large file.
 */
#include "testregistry.h"

#include "engine/csvformat.h"
#include "engine/timestamps.h"

#include <QTest>

namespace {

// Cells of a little file, row 0 the header, split at ';'.
class Cells : public vez::CellSource {
public:
    // Each line is split at ';' into one row; rows may differ in length, and m_columns keeps the
    // widest.
    explicit Cells(const QStringList &lines)
    {
        for (const QString &line : lines) {
            std::vector<std::string> row;
            for (const QString &cell : line.split(QLatin1Char(';')))
                row.push_back(cell.toStdString());
            m_rows.push_back(row);
            m_columns = std::max(m_columns, int(row.size()));
        }
    }
    // Columns count from 1 and row 0 is the header; any cell outside a row's own cells gives an
    // empty view. The view points into m_rows, so it is valid only while this Cells lives.
    std::string_view cell(int col, int row) const override
    {
        if (row < 0 || row >= int(m_rows.size()) || col < 1 || col > int(m_rows[size_t(row)].size()))
            return {};
        return m_rows[size_t(row)][size_t(col - 1)];
    }
    int columns() const override { return m_columns; }
    // Counts data rows only: the header row is left out.
    int rows() const override { return int(m_rows.size()) - 1; }
    // The row index counts the header as 0; a row past the end has no cells.
    int cellsInRow(int row) const override { return row < int(m_rows.size()) ? int(m_rows[size_t(row)].size()) : 0; }

private:
    std::vector<std::vector<std::string>> m_rows;
    int m_columns = 0;
};

constexpr int64_t k20260301 = 1772323200;  // 2026-03-01 00:00 UTC

} // namespace

class CsvFormatTest : public QObject {
    Q_OBJECT
private slots:
    // The delimiter the header holds and most data lines share; the header below preamble lines.
    void delimiterAndHeader_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("skip");  // override, -1 none
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<int>("preamble");
        QTest::newRow("today's comma file") << QByteArray("Date,Time,P1\r\n12/05/2007,10:30,21.5\r\n") << -1 << "," << 0;
        QTest::newRow("semicolon, decimal commas")
            << QByteArray("Zeit;Temp\r\n01.03.2026 00:00;5,2\r\n01.03.2026 00:15;5,6\r\n") << -1 << ";" << 0;
        QTest::newRow("tab") << QByteArray("Time\tT\n00:00\t4.5\n") << -1 << "\t" << 0;
        QTest::newRow("no delimiter: comma") << QByteArray("Temp\n5.5\n") << -1 << "," << 0;
        // Three "key: value" lines stand above the header, so the preamble is 3 and the header is
        // "Time;T".
        QTest::newRow("key: value preamble")
            << QByteArray("Device: X\r\nSerial: 123\r\nInterval: 15 min\r\nTime;T\r\n00:00;5,2\r\n00:15;5,4\r\n") << -1 << ";" << 3;
        // The blank line after the key;value lines also counts, so the preamble is 4 lines.
        QTest::newRow("key;value preamble")
            << QByteArray("Device;Logger A\r\nSerial;123\r\nInterval;15 min\r\n\r\nTime;T1;T2\r\n00:00;5;6\r\n") << -1 << ";" << 4;
        // Data with a stray text line: the first line stays the header, so the text is refused later.
        QTest::newRow("stray text in data") << QByteArray("T\n20\nabc\n21\n22\n23\n24\n25\n") << -1 << "," << 0;
        // A comma file split at decimal commas is no preamble: the refusal comes later.
        QTest::newRow("ragged decimal commas") << QByteArray("Time,Temp\n01.03.2026 00:00,5,2\n01.03.2026 00:15,5,6\n") << -1 << "," << 0;
        // A skip of 1 makes the junk line a preamble even though it has the same delimiter as the
        // data.
        QTest::newRow("skip given") << QByteArray("junk;junk\nA;B\n1;2\n") << 1 << ";" << 1;
    }
    void delimiterAndHeader()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, skip);
        QFETCH(QString, delimiter);
        QFETCH(int, preamble);
        vez::CsvOverrides o;
        o.skipLines = skip;
        vez::CsvFormat f;
        vez::detectLines(text.toStdString(), o, f);
        QCOMPARE(QString(QChar(f.delimiter)), delimiter);
        QCOMPARE(f.preambleLines, preamble);
        QCOMPARE(int(f.preamble.size()), preamble);
        // headerOffset is the byte offset of the header line; the line at index preamble, trimmed
        // of its '\r', must be where the text starting there begins.
        QVERIFY(text.mid(qsizetype(f.headerOffset)).startsWith(text.split('\n').value(preamble).trimmed()));
    }

    void headerUnits_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("quantity");
        const int none = int(vez::TempUnit::None), c = int(vez::TempUnit::Celsius), f = int(vez::TempUnit::Fahrenheit),
                  k = int(vez::TempUnit::Kelvin);
        QTest::newRow("Temp(°F)") << QByteArray("Temp(\xC2\xB0" "F)") << f << "";
        QTest::newRow("U+00BA") << QByteArray("Temp [\xC2\xBA" "C]") << c << "";
        QTest::newRow("mis-decoded") << QByteArray("Temperatur [\xC3\x82\xC2\xB0" "C]") << c << "";
        QTest::newRow("degF") << QByteArray("T1 degF") << f << "";
        QTest::newRow("[F]") << QByteArray("Probe [F]") << f << "";
        QTest::newRow("Celsius") << QByteArray("Celsius") << c << "";
        QTest::newRow("Kelvin") << QByteArray("T (K)") << k << "";
        QTest::newRow("RH [%]") << QByteArray("RH [%]") << none << "humidity";
        QTest::newRow("%rF") << QByteArray("Feuchte [%rF]") << none << "humidity";
        QTest::newRow("Humidity alone") << QByteArray("Humidity") << none << "humidity";
        QTest::newRow("battery V") << QByteArray("Battery V") << none << "voltage";
        QTest::newRow("hPa") << QByteArray("Pressure [hPa]") << none << "pressure";
        QTest::newRow("lx") << QByteArray("Light (lx)") << none << "light";
        QTest::newRow("ppm") << QByteArray("CO2 ppm") << none << "concentration";
        // Names that only look like units stay probes.
        QTest::newRow("Fridge") << QByteArray("Fridge") << none << "";
        QTest::newRow("Probe K1") << QByteArray("Probe K1") << none << "";
        QTest::newRow("Cold room") << QByteArray("Cold room C") << none << "";
    }
    void headerUnits()
    {
        QFETCH(QByteArray, header);
        QFETCH(int, unit);
        QFETCH(QString, quantity);
        std::string q;
        // headerUnit returns the unit and writes the quantity name through the pointer; for
        // temperatures and plain probe names the name stays empty.
        QCOMPARE(int(vez::headerUnit(header.toStdString(), &q)), unit);
        QCOMPARE(QString::fromStdString(q), quantity);
    }

    // The file decides the decimal separator; the regional setting only where no cell tells.
    void decimalSeparator_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("group");
        QTest::addColumn<bool>("regional");
        QTest::newRow("points") << QStringList{"T", "5.2", "5.4"} << "." << "" << false;
        QTest::newRow("commas") << QStringList{"T", "5,2", "5,4"} << "," << "" << false;
        // "1.234,5" shows a point before a group of three and a comma after it: comma decimal,
        // point grouping.
        QTest::newRow("grouped with points") << QStringList{"T", "1.234,5", "5,4"} << "," << "." << false;
        QTest::newRow("grouped with commas") << QStringList{"T", "1,234.5", "5.4"} << "." << "," << false;
        // A point that is no group of three beside decimal commas: no grouping, that cell refused later.
        QTest::newRow("inconsistent grouping") << QStringList{"T", "5,4", "12.34"} << "," << "" << false;
        // No cell shows a separator, so the regional NumberLocale {",", "."} passed below decides,
        // and decimalFrom says so.
        QTest::newRow("integers only") << QStringList{"T", "5", "6"} << "," << "." << true;
        // The dotted dates stand in the label column in front of firstProbe 2, so they are not
        // read as numbers, and the integer readings leave the choice to the regional setting.
        QTest::newRow("labels ignored") << QStringList{"Zeit;T", "01.03.2026 00:00;5", "01.03.2026 00:15;6"} << "," << "." << true;
    }
    void decimalSeparator()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, decimal);
        QFETCH(QString, group);
        QFETCH(bool, regional);
        vez::CsvFormat f;
        f.delimiter = ';';
        const Cells cells(lines);
        // A label column in front when the header has two columns.
        const int firstProbe = lines.first().contains(QLatin1Char(';')) ? 2 : 1;
        vez::detectDecimal(cells, firstProbe, {}, vez::NumberLocale{",", "."}, f);
        QCOMPARE(QString::fromStdString(f.numbers.decimal), decimal);
        QCOMPARE(QString::fromStdString(f.numbers.group), group);
        QCOMPARE(f.decimalFrom == vez::Decided::Regional, regional);
    }

    void raggedCommaFileRefused()
    {
        vez::CsvFormat f;
        f.delimiter = ',';
        // The header has 2 fields and the row 3, the extra one being the digit after a decimal
        // comma, so the file is refused with that row named.
        const Cells split({"Time;Temp", "a;5;2"});
        try {
            vez::checkRaggedCommas(split, f);
            QFAIL("not refused");
        } catch (const vez::ReadRefusal &e) {
            QCOMPARE(QString::fromStdString(e.where()),
                     "row 1 has 3 fields, the header 2: decimal commas in a comma-separated file?");
        }
        // Extra fields that are not digits: a ragged file as it always was.
        vez::checkRaggedCommas(Cells({"A;B", "1;2;x"}), f);
        // With ';' as the delimiter the same cells pass, since only a comma file can be split at
        // decimal commas.
        f.delimiter = ';';
        vez::checkRaggedCommas(split, f);
    }

    void stamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("seconds");
        const int dt = int(vez::StampKind::DateTime), d = int(vez::StampKind::DateOnly), t = int(vez::StampKind::TimeOnly),
                  none = int(vez::StampKind::None);
        const int dm = int(vez::DateOrder::DayMonth), md = int(vez::DateOrder::MonthDay);
        QTest::newRow("ISO T Z") << "2026-03-01T00:00:00Z" << dm << dt << qint64(k20260301);
        // 01:30 at +01:00 is 00:30 UTC, 1800 seconds after midnight.
        QTest::newRow("ISO offset") << "2026-03-01T01:30:00+01:00" << dm << dt << qint64(k20260301 + 1800);
        // The fraction is dropped: 00:00:05.250 gives 5 seconds.
        QTest::newRow("ISO blank, fraction") << "2026-03-01 00:00:05.250" << dm << dt << qint64(k20260301 + 5);
        QTest::newRow("dotted") << "01.03.2026 00:15" << dm << dt << qint64(k20260301 + 900);
        QTest::newRow("day/month") << "01/03/2026 00:00" << dm << dt << qint64(k20260301);
        // 12:30 PM is 12.5 hours, 45000 seconds; 12:00 AM is midnight.
        QTest::newRow("month/day PM") << "03/01/2026 12:30 PM" << md << dt << qint64(k20260301 + 45000);
        QTest::newRow("12 AM") << "03/01/2026 12:00 AM" << md << dt << qint64(k20260301);
        QTest::newRow("year first slashes") << "2024/02/29 13:05:30" << md << dt << qint64(1709211930);
        QTest::newRow("date alone") << "1999-12-31" << dm << d << qint64(946684740 - 86340);
        QTest::newRow("time alone") << "23:59" << dm << t << qint64(86340);
        // 30.02 is not a day, month 13 does not exist in month/day order, a reading is not a stamp
        // and hour 24 is refused: all give no stamp.
        QTest::newRow("no 30 February") << "30.02.2026" << dm << none << qint64(0);
        QTest::newRow("month 13 as month/day") << "13/01/2026" << md << none << qint64(0);
        QTest::newRow("a reading") << "21.5" << dm << none << qint64(0);
        QTest::newRow("hour 24") << "24:00" << dm << none << qint64(0);
    }
    void stamps()
    {
        QFETCH(QString, text);
        QFETCH(int, order);
        QFETCH(int, kind);
        QFETCH(qint64, seconds);
        const vez::Stamp s = vez::parseStamp(text.toStdString(), vez::DateOrder(order));
        QCOMPARE(int(s.kind), kind);
        // Seconds are compared only when the text was read as a stamp.
        if (kind != int(vez::StampKind::None))
            QCOMPARE(qint64(s.seconds), seconds);
    }

    // The content decides day against month; where no date tells, the regional order, said so.
    void dateOrderAndSpan()
    {
        vez::CsvFormat f;
        // 13/05 can only be day/month, so the file decides against the regional MonthDay; the span
        // from 12/05 10:30 to 13/05 10:45 is one day and 900 seconds.
        vez::readTimes(Cells({"Date;Time;T", "12/05/2007;10:30;20", "13/05/2007;10:45;21"}), 1, 2, vez::DateOrder::MonthDay, {}, f);
        QCOMPARE(int(f.dateOrder), int(vez::DateOrder::DayMonth));
        QCOMPARE(int(f.dateOrderFrom), int(vez::Decided::File));
        QCOMPARE(f.lastTime - f.firstTime, int64_t(86400 + 900));

        // All dates are the same and 01/03 fits both orders, so the regional order is used;
        // readings every 15 minutes give a step of 900.
        vez::readTimes(Cells({"Date;T", "01/03/2026 00:00;5", "01/03/2026 00:15;5", "01/03/2026 00:30;5",
                              "01/03/2026 00:45;5"}),
                       1, 0, vez::DateOrder::MonthDay, {}, f);
        QCOMPARE(int(f.dateOrderFrom), int(vez::Decided::Regional));
        QCOMPARE(f.step, int64_t(900));
        QVERIFY(QString::fromStdString(f.line())
                    .endsWith("15 min steps, outage above 30 min, month/day order (regional setting)"));
        // Times written on several rows are named once each; the readings share them.
        vez::readTimes(Cells({"Date;T", "01/03/2026 00:00;5", "01/03/2026 00:15;5", "01/03/2026 00:15;6",
                              "01/03/2026 00:15;7", "01/03/2026 00:30;5", "01/03/2026 00:45;5", "01/03/2026 00:45;6"}),
                       1, 0, vez::DateOrder::MonthDay, {}, f);
        // 00:15 and 00:45 each stand on several rows, which makes 2 shared times.
        QCOMPARE(f.sharedTimes, size_t(2));
        QVERIFY(QString::fromStdString(f.line())
                    .endsWith("15 min steps, outage above 30 min, 2 times shared by several readings, month/day order "
                              "(regional setting)"));

        // Dates that fit both orders: the order in which they step on day by day decides, in
        // either direction of the file, whatever the regional setting.
        const struct {
            QStringList dates;
            vez::DateOrder regional, expected;
        } bySequence[] = {
            {{"03/01/2026", "03/02/2026", "03/03/2026"}, vez::DateOrder::DayMonth, vez::DateOrder::MonthDay},
            {{"01/03/2026", "02/03/2026", "03/03/2026"}, vez::DateOrder::MonthDay, vez::DateOrder::DayMonth},
            {{"03/07/2026", "03/06/2026", "03/05/2026"}, vez::DateOrder::DayMonth, vez::DateOrder::MonthDay},
            {{"12/31/2025", "01/01/2026"}, vez::DateOrder::DayMonth, vez::DateOrder::MonthDay},  // 31: the file tells
        };
        for (const auto &c : bySequence) {
            QStringList lines = {"Date;Time;T"};
            for (const QString &d : c.dates)
                lines << d + ";00:00;5" << d + ";12:00;6";
            vez::readTimes(Cells(lines), 1, 2, c.regional, {}, f);
            QCOMPARE(int(f.dateOrder), int(c.expected));
            QCOMPARE(f.step, int64_t(12 * 3600));
        }
        QVERIFY(!QString::fromStdString(f.line()).contains("order"));  // decided by a 31st
        // 23:00 on 03/01 followed by 00:00 on 03/02 is a one-hour step only if read month first,
        // so the sequence decides against the regional DayMonth.
        vez::readTimes(Cells({"Date;T", "03/01/2026 23:00;5", "03/02/2026 00:00;5"}), 1, 0, vez::DateOrder::DayMonth, {}, f);
        QCOMPARE(int(f.dateOrderFrom), int(vez::Decided::Sequence));
        QVERIFY(QString::fromStdString(f.line()).endsWith("month/day order (by the dates' sequence)"));

        // Serial day numbers under a date header; never under another header.
        vez::readTimes(Cells({"Date;T", "46082;5", "46082.0104166667;5", "46082.0208333333;5", "46082.03125;5"}), 1, 0,
                       vez::DateOrder::MonthDay, {}, f);
        QCOMPARE(f.firstTime, k20260301);
        QCOMPARE(f.step, int64_t(900));
        // Under the header "Nr" the same number is no time, so firstTime stays kNoTime.
        vez::readTimes(Cells({"Nr;T", "46082;5"}), 1, 0, vez::DateOrder::MonthDay, {}, f);
        QCOMPARE(f.firstTime, vez::kNoTime);

        vez::CsvOverrides o;
        o.dateOrder = vez::DateOrder::DayMonth;
        // The override DayMonth wins over the regional MonthDay, so 01/03/2026 reads as the day
        // k20260301 stands for.
        vez::readTimes(Cells({"Date;T", "01/03/2026 00:00;5", "01/03/2026 00:15;5"}), 1, 0, vez::DateOrder::MonthDay, o, f);
        QCOMPARE(f.firstTime, k20260301);
    }

    // The column walk reads what loggers repeat once (a day's date, a date part before each
    // time) and the plain clock shapes by a short road, and a long file (two parts of 65,536
    // rows or more) on threads: each row must still give exactly what parseStamp gives its
    // text. Runs of rows share a date so that the remembered date meets every shape, the odd
    // ones included.
    void columnTimesAsParsedOneByOne()
    {
        // The clocks mix valid shapes with wrong ones (hour 24, minute 60, second 60, blanks,
        // letters) and offsets, so both roads of the walk meet refused text too.
        const QStringList clocks = {"00:15", "23:59:59", "24:00", "12:60", "0:15", "12:00 PM", "00:15:60", "00:15:30.5",
                                    "00:15 ", " 00:15", "07:05Z", "07:05+01:00", "1:2", "aa:bb"};
        const QStringList dates = {"2026-03-01", "01.03.2026", "1/03/2026", "2026/03/01", "31.02.2026", "2026-03-01 "};
        const QStringList joins = {" ", "T", "  "};
        QStringList one = {"Date;T"}, two = {"Date;Time;T"};
        // Lines are added until there are more than 140000, enough for more than two parts of
        // 65,536 rows; the date changes every 40 rows and the clock follows a mixed index.
        for (int r = 0; one.size() <= 140000; ++r) {
            const QString date = dates[(r / 40) % dates.size()];
            const QString clock = clocks[(r * 7 + r / 13) % clocks.size()];
            one << date + joins[(r / 5) % joins.size()] + clock + ";5";
            // Every 97th step adds a line with a date and no time.
            if (r % 97 == 0)
                one << date + ";5";  // a date alone between dates with times
            two << date + ";" + clock + ";5";
        }
        vez::CsvOverrides o;
        o.dateOrder = vez::DateOrder::DayMonth;
        for (const QStringList *lines : {&one, &two}) {
            const bool pair = lines == &two;
            const Cells cells(*lines);
            vez::CsvFormat f;
            // The second list has its times in column 2; the first has no time column, so 0 is
            // passed.
            vez::readTimes(cells, 1, pair ? 2 : 0, vez::DateOrder::DayMonth, o, f);
            // times has one entry per row, header row 0 included.
            QCOMPARE(f.times.size(), size_t(cells.rows()) + 1);
            int dated = 0;
            for (int r = 1; r <= cells.rows(); ++r) {
                vez::Stamp st = vez::parseStamp(cells.cell(1, r), vez::DateOrder::DayMonth);
                if (pair && st.kind == vez::StampKind::DateOnly) {
                    const vez::Stamp t = vez::parseStamp(cells.cell(2, r), vez::DateOrder::DayMonth);
                    // A date whose time cell gives no time has no time either.
                    st = t.kind == vez::StampKind::TimeOnly ? vez::Stamp{vez::StampKind::DateTime, st.seconds + t.seconds}
                                                            : vez::Stamp{};
                }
                // utcTimes may be empty when no row carries an offset; then every row must read
                // without one, otherwise each row's flag must match parseStamp.
                if (f.utcTimes.empty() ? st.utc : bool(f.utcTimes[size_t(r)]) != st.utc)
                    QFAIL(qPrintable(QStringLiteral("row %1 offset: %2").arg(r).arg((*lines)[r])));
                const bool has = st.kind == vez::StampKind::DateTime || st.kind == vez::StampKind::DateOnly;
                dated += has ? 1 : 0;
                if (f.times[size_t(r)] != (has ? st.seconds : vez::kNoTime))
                    QFAIL(qPrintable(QStringLiteral("row %1: %2").arg(r).arg((*lines)[r])));
            }
            // At least 10000 rows must have a date and at least one row none, so both kinds of row
            // were checked.
            QVERIFY(dated > 10000 && dated < cells.rows());  // both kinds of row were met
        }
    }
};

VEZ_TEST(CsvFormatTest)
#include "csvformattest.moc"
