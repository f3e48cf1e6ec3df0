#include "testregistry.h"

#include "engine/csvlayout.h"
#include "source/csvload.h"

#include <QTest>

namespace {

vez::CsvFormat load(vez::DataGrid &grid, const std::string &text, const vez::CsvOverrides &o = {})
{
    vez::CsvFormat f;
    vez::loadCsvBytes(grid, text, o, vez::NumberLocale{".", ","}, vez::DateOrder::DayMonth, f);
    return f;
}

// Two days of quarter-hours under three preamble lines, with a humidity column.
std::string twoDays()
{
    std::string s = "Logger: cold room 2\r\nSerial: 40512345\r\nInterval: 15 min\r\n"
                    "Zeit;Temperatur [\xC2\xB0" "C];Feuchte [%rF]\r\n";
    for (int day = 1; day <= 2; ++day)
        for (int q = 0; q < 96; ++q) {
            char line[64];
            std::snprintf(line, sizeof line, "0%d.03.2026 %02d:%02d;5,%d;60\r\n", day, q / 4, q % 4 * 15, q % 10);
            s += line;
        }
    return s;
}

} // namespace

class CsvLoadSourceTest : public QObject {
    Q_OBJECT
private slots:
    void formatLineSaysWhatWasFound()
    {
        vez::DataGrid grid;
        const vez::CsvFormat f = load(grid, twoDays());
        QCOMPARE(QString::fromStdString(f.line()),
                 QString::fromUtf8("semicolon-separated, decimal comma, 3 preamble lines, \xC2\xB0" "C, 1 humidity column "
                                   "left out, 2026-03-01 00:00 \xE2\x80\x93 2026-03-02 23:45, 15 min"));
        QCOMPARE(QString::fromStdString(f.leftOutText()), QString::fromUtf8("left out: Feuchte [%rF] (humidity)"));
        QCOMPARE(grid.cell(1, 0), "Zeit");
        QCOMPARE(grid.rowsInUse(), 192);
        QCOMPARE(vez::CsvLayout::dataColumnCount(grid, f), 2);
        QCOMPARE(f.times.size(), size_t(193));
    }

    // A left-out column between probes moves behind them, so every computation, the column list
    // and the graphs see the probes side by side; a kept column takes part where it stands.
    void leftOutColumnsMoveBehindTheProbes()
    {
        const std::string text = "Zeit;T1;RH [%];T2\r\n01.03.2026 00:00;5,0;61;6,0\r\n01.03.2026 00:15;5,0;62;6,0\r\n";
        vez::DataGrid grid;
        vez::CsvFormat f = load(grid, text);
        QCOMPARE(vez::CsvLayout::dataColumnCount(grid, f), 3);
        QCOMPARE(vez::CsvLayout::columnItems(grid, 3, 1), (std::vector<std::string>{"T1", "T2"}));
        QCOMPARE(grid.cell(4, 0), "RH [%]");
        QCOMPARE(grid.cell(4, 2), "62");
        QCOMPARE(grid.cell(3, 2), "6,0");

        vez::CsvOverrides keep;
        keep.keepColumns = {"RH [%]"};
        f = load(grid, text, keep);
        QVERIFY(f.leftOut.empty());
        QCOMPARE(vez::CsvLayout::columnItems(grid, vez::CsvLayout::dataColumnCount(grid, f), 1),
                 (std::vector<std::string>{"T1", "RH [%]", "T2"}));
    }

    // The overrides win over what the file shows.
    void overrides()
    {
        vez::DataGrid grid;
        vez::CsvOverrides o;
        o.delimiter = ';';
        o.decimal = '.';
        o.skipLines = 1;
        const vez::CsvFormat f = load(grid, "junk\r\nA;B\r\n1,5;2\r\n", o);
        QCOMPARE(f.preambleLines, 1);
        QCOMPARE(grid.cell(1, 1), "1,5");
        QCOMPARE(QString::fromStdString(f.numbers.decimal), ".");
    }

    // Units the probes' headers disagree on, and kelvin, are refused; the grid is left empty.
    void unitsRefused_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("two units") << QByteArray("A (\xC2\xB0" "C),B (\xC2\xB0" "F)\r\n5,41\r\n")
                                   << QString::fromUtf8("column \"A (\xC2\xB0" "C)\" is in \xC2\xB0" "C, column \"B (\xC2\xB0" "F)\" in \xC2\xB0" "F");
        QTest::newRow("kelvin") << QByteArray("T [K]\r\n278.1\r\n") << "column \"T [K]\" is in kelvin";
    }
    void unitsRefused()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, refusal);
        vez::DataGrid grid;
        try {
            load(grid, text.toStdString());
            QFAIL("not refused");
        } catch (const vez::ReadRefusal &e) {
            QVERIFY2(QString::fromStdString(e.where()).startsWith(refusal), e.what());
        }
        QCOMPARE(grid.rowsInUse(), 0);
    }
};

VEZ_TEST(CsvLoadSourceTest)
#include "csvloadtest.moc"
