#include "testregistry.h"

#include "engine/computerun.h"
#include "engine/csvlayout.h"
#include "source/csvload.h"
#include "engine/vezerror.h"

#include <QTemporaryDir>
#include <QTest>
#include <fstream>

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
                                   "left out, 2026-03-01 00:00 \xE2\x80\x93 2026-03-02 23:45, 15 min steps, outage above 30 min"));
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

    // Each column is read in the unit its header names (kelvin: C = K - 273.1); the "Data in F"
    // box decides only for the columns whose header names none. Every probe below holds 5 and
    // 6 degrees C, or 5 and 6 degrees F where the box reads an unnamed column in F.
    void eachColumnInItsOwnUnit_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("box");
        QTest::addColumn<QString>("unit");  // the format line's unit part
        QTest::addColumn<QString>("vez");
        const QByteArray mixed = "A (\xC2\xB0" "C),B (\xC2\xB0" "F),C [K],D\r\n5,41,278.1,5\r\n6,42.8,279.1,6\r\n";
        QTest::newRow("kelvin") << QByteArray("T [K]\r\n278.1\r\n279.1\r\n") << false << "K" << "5.5";
        QTest::newRow("kelvin, box checked") << QByteArray("T Kelvin\r\n278.1\r\n279.1\r\n") << true << "K" << "5.5";
        QTest::newRow("mixed") << mixed << false << QString::fromUtf8("\xC2\xB0" "C, \xC2\xB0" "F and K") << "5.5;5.5;5.5;5.5";
        QTest::newRow("mixed, box checked") << mixed << true << QString::fromUtf8("\xC2\xB0" "C, \xC2\xB0" "F and K")
                                            << "5.5;5.5;5.5;-14.7";
        QTest::newRow("named and unnamed") << QByteArray("A [\xC2\xB0" "F],B\r\n41,5\r\n42.8,6\r\n") << false
                                           << QString::fromUtf8("\xC2\xB0" "F") << "5.5;5.5";
        QTest::newRow("named and unnamed, box checked") << QByteArray("A [\xC2\xB0" "C],B\r\n5,41\r\n6,42.8\r\n") << true
                                                        << QString::fromUtf8("\xC2\xB0" "C") << "5.5;5.5";
    }
    void eachColumnInItsOwnUnit()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, box);
        QFETCH(QString, unit);
        QFETCH(QString, vez);
        vez::DataGrid grid;
        const vez::CsvFormat f = load(grid, text.toStdString());
        QVERIFY2(QString::fromStdString(f.line()).endsWith(QStringLiteral(", ") + unit), f.line().c_str());
        vez::ComputeRequest rq;
        vez::CsvLayout::describeFile(rq, grid, f, -1, box);
        const vez::ComputeOutcome out = vez::runCompute(rq);
        QVERIFY2(!out.stopped(), out.errorDetail.c_str());
        QStringList values;
        for (const std::vector<std::string> &row : out.table)
            values << QString::fromStdString(row.at(1));
        QCOMPARE(values.join(QLatin1Char(';')), vez);
        // The reading list of the last column shows its readings in degrees C.
        const vez::SeriesContext ctx{grid, rq.dataRowCount, rq.dataInF, f.numbers, rq.columnUnits};
        const vez::TextList entries = vez::columnEntries(ctx, rq.dataColumnCount, 0);
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(QString::fromStdString(std::string(vez::ReadingList::valueText(entries[1]))),
                 vez.endsWith(QStringLiteral("-14.7")) ? QStringLiteral("-14.4444444444444") : QStringLiteral("6"));
    }

    // A kelvin column reads as the same readings written in degrees C: the same reading list
    // and the very same VEZ.
    void kelvinReadsAsItsCelsiusTwin()
    {
        const auto run = [](const std::string &text, QStringList &entries) {
            vez::DataGrid grid;
            const vez::CsvFormat f = load(grid, text);
            vez::ComputeRequest rq;
            vez::CsvLayout::describeFile(rq, grid, f, -1, false);
            const vez::SeriesContext ctx{grid, rq.dataRowCount, rq.dataInF, f.numbers, rq.columnUnits};
            const vez::TextList list = vez::columnEntries(ctx, 1, 0);
            for (size_t i = 0; i < list.size(); ++i)
                entries << QString::fromStdString(std::string(vez::ReadingList::valueText(list[i])));
            const vez::ComputeOutcome out = vez::runCompute(rq);
            return out.results.at(1).value().kelvin;
        };
        QStringList kelvin, celsius;
        const double k = run("T [K]\r\n278.3\r\n273.2\r\n300.15\r\n", kelvin);
        const double c = run("T\r\n5.2\r\n0.1\r\n27.05\r\n", celsius);
        QCOMPARE(kelvin, (QStringList{"5.2", "0.1", "27.05"}));
        QCOMPARE(kelvin, celsius);
        QCOMPARE(k, c);
    }

    // Zero kelvin is absolute zero: refused with its place, as -273.1 degrees C is.
    void zeroKelvinRefused()
    {
        vez::DataGrid grid;
        const vez::CsvFormat f = load(grid, "T [K]\r\n278.1\r\n0\r\n");
        vez::ComputeRequest rq;
        vez::CsvLayout::describeFile(rq, grid, f, -1, false);
        const vez::ComputeOutcome out = vez::runCompute(rq);
        QCOMPARE(QString::fromStdString(out.refusal),
                 QString::fromUtf8("row 2, column \"T [K]\": \"0\" is at or below absolute zero (-273.1 \xC2\xB0" "C)"));
    }

    // A file is read as its decoded bytes say, whether or not the odd byte comes late: a file of
    // plain ASCII throughout is taken as it stands, one with other bytes past the first look
    // (UTF-8, Windows-1252) as the decoding makes it, and one with a NUL byte anywhere is no
    // text. Small, and past a megabyte (the first pass shared out over threads).
    void fileReadsAsItsDecodedBytes_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<bool>("notText");
        const QByteArray plainHead = "Zeit;T1;RH [%];T2\r\n";
        for (const int rows : {4000, 60000}) {
            const QString size = rows > 10000 ? QStringLiteral(", past a megabyte") : QString();
            QTest::newRow(qPrintable("plain ASCII" + size)) << rows << plainHead << QByteArray() << false;
            QTest::newRow(qPrintable("UTF-8 at the end" + size)) << rows << plainHead << QByteArray("Ende \xE2\x80\x93 ok\r\n") << false;
            QTest::newRow(qPrintable("Windows-1252 at the end" + size)) << rows << plainHead << QByteArray("Ende \x96 ok\r\n") << false;
            QTest::newRow(qPrintable("NUL at the end" + size)) << rows << plainHead << QByteArray("Ende \0 ok\r\n", 11) << true;
            QTest::newRow(qPrintable("UTF-8 in the header" + size))
                << rows << QByteArray("Zeit;T1 [\xC2\xB0" "C];RH [%];T2\r\n") << QByteArray() << false;
        }
    }
    void fileReadsAsItsDecodedBytes()
    {
        QFETCH(int, rows);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, tail);
        QFETCH(bool, notText);
        std::string text = head.toStdString();
        for (int r = 0; r < rows; ++r) {
            char line[64];
            std::snprintf(line, sizeof line, "%02d.03.2026 %02d:%02d;%d,%d;6%d;\"%d,5\"\r\n", 1 + r / 1440, r / 60 % 24,
                          r % 60, r % 7, r % 10, r % 9, r % 5);
            text += line;
        }
        text += tail.toStdString();
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("export.csv")).toStdString();
        std::ofstream(path, std::ios::binary) << text;

        vez::DataGrid grid;
        vez::CsvFormat format;
        const vez::NumberLocale regional{".", ","};
        if (notText) {
            QVERIFY_THROWS_EXCEPTION(vez::NotText,
                                     vez::loadCsvSource(grid, path, {}, regional, vez::DateOrder::DayMonth, format));
            return;
        }
        QVERIFY(vez::loadCsvSource(grid, path, {}, regional, vez::DateOrder::DayMonth, format));
        vez::DataGrid decoded;
        vez::CsvFormat decodedFormat;
        QVERIFY(vez::loadCsvBytes(decoded, text, {}, regional, vez::DateOrder::DayMonth, decodedFormat));
        QCOMPARE(format.line(), decodedFormat.line());
        QCOMPARE(format.leftOutText(), decodedFormat.leftOutText());
        QCOMPARE(grid.rowsInUse(), decoded.rowsInUse());
        QCOMPARE(grid.columnsInUse(), decoded.columnsInUse());
        QVERIFY(grid.rowsInUse() >= rows);
        for (int r = 0; r <= grid.rowsInUse(); ++r)
            for (int c = 1; c <= grid.columnsInUse(); ++c)
                if (grid.cell(c, r) != decoded.cell(c, r))
                    QFAIL(qPrintable(QStringLiteral("row %1, column %2").arg(r).arg(c)));
    }
};

VEZ_TEST(CsvLoadSourceTest)
#include "csvloadtest.moc"
