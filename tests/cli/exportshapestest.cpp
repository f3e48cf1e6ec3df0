/*
 * Runs vezcalc as a child process on fixture exports, on piped standard input and on files written
 * in temporary folders, then checks the exit status, the values in the result table and parts of
 * standard error. Each data-driven test pairs a `_data` slot, which adds named rows with QTest,
 * with a slot that fetches the same columns in the same order. vezcalcIn sets LC_ALL for the child
 * so the number setting can be varied, and tableValues normalises the printed table so expected
 * values can be written with "." decimals. Table values are compared only when the expected status
 * is 0.
 */
#include "exportshapes.h"
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// vezcalc under the number setting `lcAll`.
Run vezcalcIn(const QStringList &args, const char *lcAll = "C.UTF-8")
{
    // The fourth list is the child's extra environment, holding a single entry, e.g.
    // "LC_ALL=C.UTF-8" by default; standardInputShape passes its input as the third argument,
    // which stays empty here.
    return vezcalc(args, {}, {}, {QStringLiteral("LC_ALL=") + QLatin1String(lcAll)});
}

// VEZ_TEST_DATA is a string literal joined at compile time with "/exports/", so
// fixture("dew_point.csv") names that file in the exports folder of the test data.
QString fixture(const char *file) { return QStringLiteral(VEZ_TEST_DATA "/exports/") + QString::fromLatin1(file); }

// The VEZ of each line of the result table, read with "." whatever the setting wrote; or with
// `names`, the name of each line (before its energy).
QString tableValues(const QByteArray &out, bool names = false)
{
    // Collects one value per table line, in output order.
    QStringList values;
    const QList<QByteArray> lines = out.split('\n');
    for (int i = 1; i < lines.size() && !lines[i].trimmed().isEmpty(); ++i) {
        // value(0) and value(1) give an empty array for a short line instead of reading out of
        // range.
        const QList<QByteArray> cells = lines[i].split('\t');
        // With names, the text before " (" is kept, so "Probe 3 (19.87 kcal/mole)" gives "Probe
        // 3"; otherwise column 1 is trimmed and each "," becomes ".", so "5,4" gives "5.4".
        if (names)
            values << QString::fromUtf8(cells.value(0)).section(QStringLiteral(" ("), 0, 0);
        else
            values << QString::fromUtf8(cells.value(1).trimmed()).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    // Joined with ";", so a table with lines for 5 and 6 reads "5;6", the form of the expected
    // strings in the tables below.
    return values.join(QLatin1Char(';'));
}

} // namespace

// QTest runs each private slot as a test, and a slot named X_data supplies the rows that X is run
// with.
class VezcalcExportShapesTest : public QObject {
    Q_OBJECT
private slots:
    // Adds one row for each pair of export shape and regional setting, named by file and setting;
    // each row carries indexes into the two arrays, not the entries themselves.
    void eachShape_data()
    {
        QTest::addColumn<int>("shape");
        QTest::addColumn<int>("setting");
        // std::size gives the element counts of the two arrays, so every shape is crossed with
        // every setting.
        for (int i = 0; i < int(std::size(kExportShapes)); ++i)
            for (int s = 0; s < int(std::size(kRegionalSettings)); ++s)
                QTest::addRow("%s %s", kExportShapes[i].file, kRegionalSettings[s].name) << i << s;
    }
    void eachShape()
    {
        QFETCH(int, shape);
        QFETCH(int, setting);
        const ExportShape &e = kExportShapes[shape];
        const Run r = vezcalcIn({fixture(e.file)}, kRegionalSettings[setting].lcAll);
        // A nonempty refusal text marks a shape vezcalc must refuse, with status 1 and nothing on
        // standard output.
        if (*e.refusal) {
            QCOMPARE(r.status, 1);
            QVERIFY(r.out.isEmpty());
            // A refused workbook's message names the file itself; a refused cell follows the path.
            const QByteArray start = e.wholeFile ? QByteArray(e.refusal) : fixture(e.file).toLocal8Bit() + ": ";
            // The message must begin with the expected start and also hold the refusal text; for a
            // whole-file refusal the start is the refusal text itself.
            QVERIFY2(r.err.startsWith(start) && r.err.contains(e.refusal), r.err.constData());
        } else {
            QCOMPARE(r.status, 0);
            // The expected values are compared as Latin-1 text; names are checked only for shapes
            // that give them.
            QCOMPARE(tableValues(r.out), QString::fromLatin1(e.vez));
            if (*e.names)
                QCOMPARE(tableValues(r.out, true), QString::fromUtf8(e.names));
        }
    }

    // The options override what the file shows; --verbose says how the file was read.
    void formatOptions_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QByteArray>("err");  // a part of standard error
        const QString semi = fixture("semicolon_decimal_comma.csv");
        // The err column is matched with contains, so an empty QByteArray accepts any standard
        // error.
        QTest::newRow("verbose") << QStringList{"--verbose", semi} << 0 << "5.4"
                                 << QByteArray("semicolon-separated, decimal comma, \xC2\xB0" "C, 2026-03-01 00:00");
        QTest::newRow("left out named") << QStringList{"--verbose", fixture("fahrenheit_humidity.csv")} << 0 << "5.5"
                                        << QByteArray("left out: RH [%] (humidity)\n");
        QTest::newRow("dew point left out") << QStringList{"--verbose", fixture("dew_point.csv")} << 0 << "5.5"
                                            << QByteArray("left out: Humidity (%RH) (humidity), Dew Point (\xC2\xB0" "C) (dew point)\n");
        QTest::newRow("keep column") << QStringList{"--keep-column", "Feuchte [%rF]", fixture("humidity_between_probes.csv")}
                                     << 0 << "5;61.8;6" << QByteArray();
        // A point as the decimal separator: "5,2" is no number then, and the refusal says so.
        QTest::newRow("decimal point") << QStringList{"--decimal", "point", semi} << 1 << ""
                                       << QByteArray("row 1, column \"Temperatur [\xC2\xB0" "C]\": \"5,2\" is not a number");
        QTest::newRow("delimiter comma") << QStringList{"--delimiter", "comma", "--skip-lines", "0", semi} << 1 << ""
                                         << QByteArray("decimal commas in a comma-separated file?");
        // The box reads only the column whose header names no unit in degrees F.
        QTest::newRow("fahrenheit, mixed units") << QStringList{"--fahrenheit", fixture("mixed_units.csv")} << 0
                                                 << "5.5;5.5;5.5;-6.4" << QByteArray();
        QTest::newRow("skip lines") << QStringList{"--skip-lines", "5", fixture("preamble_lines.csv")} << 0 << "5.4" << QByteArray();
        QTest::newRow("date order") << QStringList{"--verbose", "--date-order", "month-day", fixture("dot_decimals.csv")} << 0
                                    << "2.1;3.1;4.1" << QByteArray("2026-03-01 00:00 \xE2\x80\x93 2026-03-01 00:30, irregular steps, month/day order\n");
        // The blank-headed column 2 is no choice; "Probe 3" computes its own column.
        QTest::newRow("column beside a blank header") << QStringList{"--column", "Probe 3", fixture("blank_header.csv")} << 0
                                                      << "7" << QByteArray();
        // The summary block after the readings is left out and named, or read with --keep-trailer.
        const QString trailer = fixture("summary_after_readings.csv");
        QTest::newRow("summary block") << QStringList{"--verbose", trailer} << 0 << "5.5"
                                       << QByteArray("3 summary lines after the readings left out, 2026-03-01 00:00 \xE2\x80\x93 2026-03-01 00:45");
        QTest::newRow("keep trailer") << QStringList{"--verbose", "--keep-trailer", trailer} << 0 << "8.6"
                                      << QByteArray("3 summary lines after the readings read as readings");
        QTest::newRow("counter column") << QStringList{"--verbose", fixture("counter_column.csv")} << 0 << "2.6;5.5;6"
                                        << QByteArray("column 1 \"No.\" counts the rows: tick Exclude column 1");
        QTest::newRow("counter excluded") << QStringList{"--exclude", "1", fixture("counter_column.csv")} << 0 << "5.5;6"
                                          << QByteArray();
        QTest::newRow("unit in cells") << QStringList{"--verbose", fixture("unit_in_cells.csv")} << 0 << "5.5;5.5"
                                       << QByteArray("unit in the cells");
        QTest::newRow("workbook date and time") << QStringList{"--verbose", fixture("date_time_columns.xlsx")} << 0 << "5.5"
                                                << QByteArray("2026-03-01 00:00 \xE2\x80\x93 2026-03-01 00:45, 15 min");
        const QString sheets = fixture("readings_on_sheet_two.xlsx");
        QTest::newRow("workbook sheet") << QStringList{"--verbose", sheets} << 0 << "5.5"
                                        << QByteArray(": workbook, sheet \"Data\" (2 of 2; the sheets before it hold no readings), ");
        QTest::newRow("sheet by name") << QStringList{"--sheet", "Data", sheets} << 0 << "5.5" << QByteArray();
        QTest::newRow("sheet by number") << QStringList{"--sheet", "1", sheets} << 1 << ""
                                         << QByteArray("The selected source file does not contain any data.");
        QTest::newRow("no such sheet") << QStringList{"--sheet", "Summary", sheets} << 1 << ""
                                       << QByteArray("it has no sheet \"Summary\" (2 sheets)");
        // An option value vezcalc does not take ends with status 2, apart from the status 1 of a
        // refused file.
        QTest::newRow("bad delimiter") << QStringList{"--delimiter", "pipe", semi} << 2 << "" << QByteArray("--delimiter takes");
    }
    void formatOptions()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, values);
        QFETCH(QByteArray, err);
        // Every row runs under the default setting, C.UTF-8.
        const Run r = vezcalcIn(args);
        QCOMPARE(r.status, status);
        // err.contains is checked for every row, including failing ones, and shows all of standard
        // error when it fails.
        QVERIFY2(r.err.contains(err), r.err.constData());
        if (status == 0)
            QCOMPARE(tableValues(r.out), values);
    }

    // Standard input without --type: lines of one number (or a low/high pair) are a reading list;
    // a one-column file under a number is refused; numbers over two columns stay the header.
    void standardInputShape_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("values");
        QTest::addColumn<QByteArray>("err");
        // Each row feeds its bytes as standard input with "-" as the file argument.
        QTest::newRow("reading list") << QByteArray("24.5\r\n24.7\r\n") << QStringList{"-"} << 0 << "24.6" << QByteArray();
        QTest::newRow("decimal comma list") << QByteArray("24,5\n24,7\n") << QStringList{"-"} << 0 << "24.6" << QByteArray();
        QTest::newRow("low/high pairs") << QByteArray("17.4/22.4\n17.8/22.5\n") << QStringList{"-"} << 0 << "20" << QByteArray();
        QTest::newRow("one column under a number") << QByteArray("5.5\nERR\n") << QStringList{"-"} << 1 << ""
                                                   << QByteArray("line 1 holds only a number: a reading list? use --type vez");
        // With --verbose the header made of numbers is reported on standard error, and its two
        // columns give the values 5 and 6.
        QTest::newRow("header of numbers") << QByteArray("1001,1002\n5.0,6.0\n5.0,6.0\n") << QStringList{"--verbose", "-"} << 0
                                           << "5;6" << QByteArray("header of numbers");
        QTest::newRow("hot list") << QByteArray("150\n151\n") << QStringList{"-"} << 1 << ""
                                  << QByteArray("VEZ above 100 \xC2\xB0" "C (plausibility limit); the file holds no decimal comma");
        QTest::newRow("type csv still") << QByteArray("Temp\n5.5\n5.5\n") << QStringList{"--type", "csv", "-"} << 0 << "5.5"
                                        << QByteArray();
    }
    void standardInputShape()
    {
        QFETCH(QByteArray, input);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, values);
        QFETCH(QByteArray, err);
        // Standard input is passed directly, and LC_ALL is fixed to C.UTF-8 instead of being
        // varied.
        const Run r = vezcalc(args, {}, input, {QStringLiteral("LC_ALL=C.UTF-8")});
        QCOMPARE(r.status, status);
        QVERIFY2(r.err.contains(err), r.err.constData());
        if (status == 0)
            QCOMPARE(tableValues(r.out), values);
    }

    // The shipped reading lists write "." decimals: they compute under every regional setting,
    // and a list that mixes "." and "," is refused at its first differing line.
    void readingListsDecideTheirDecimalSign_data()
    {
        QTest::addColumn<int>("setting");
        for (int s = 0; s < int(std::size(kRegionalSettings)); ++s)
            QTest::newRow(kRegionalSettings[s].name) << s;
    }
    void readingListsDecideTheirDecimalSign()
    {
        // One row per regional setting, so the shipped lists are computed under each of them.
        QFETCH(int, setting);
        const char *lcAll = kRegionalSettings[setting].lcAll;
        // A summary over the whole VEZ_EXAMPLES folder must succeed, and its standard error is
        // shown if it does not.
        const Run all = vezcalcIn({"--summary", QStringLiteral(VEZ_EXAMPLES)}, lcAll);
        QVERIFY2(all.status == 0, all.err.constData());
        const Run one = vezcalcIn({QStringLiteral(VEZ_EXAMPLES "/stability_chamber.VEZ")}, lcAll);
        QCOMPARE(one.status, 0);
        QCOMPARE(tableValues(one.out), QStringLiteral("24.3"));
        QTemporaryDir dir;
        const Run mixed = vezcalc({writeFile(dir, "mixed.VEZ", "24.5\n24,7\n")}, {}, {}, {QStringLiteral("LC_ALL=") + lcAll});
        QCOMPARE(mixed.status, 1);
        QVERIFY2(mixed.err.contains("line 2: \"24,7\" has \",\" as its decimal sign, line 1 \".\""), mixed.err.constData());
    }

    // vezcalc's own words: what was wrong, where and what to do, never the window's error
    // report codes and trace tags; records keep the whole stop.
    void ownWords_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        // An empty QByteArray writes a file with no bytes at all.
        QTest::newRow("empty list") << "empty.VEZ" << QByteArray() << QStringList{} << QByteArray("empty.VEZ: no readings to compute with");
        QTest::newRow("below absolute zero in a list") << "cold.VEZ" << QByteArray("5\n-300\n") << QStringList{}
                                                       << QByteArray("line 2: \"-300\" is at or below absolute zero");
        QTest::newRow("record keeps the whole stop") << "cold.VEZ" << QByteArray("5\n-300\n") << QStringList{"--format", "csv", "--summary"}
                                                     << QByteArray();
    }
    void ownWords()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        QTemporaryDir dir;
        // The fetched list is a local copy, so << appends the path of the file just written and
        // the file always comes last among the arguments.
        const Run r = vezcalcIn(args << writeFile(dir, name, content));
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(err), r.err.constData());
        // Each of these four strings must be absent from both standard error and standard output.
        for (const QByteArray &old : {QByteArray("VB error"), QByteArray("traces"), QByteArray("vez16"), QByteArray("p03")})
            QVERIFY2(!r.err.contains(old) && !r.out.contains(old), (r.err + r.out).constData());
        // With --summary and --format csv the stop appears in the record on standard output, its
        // inner quotes doubled as CSV escaping requires.
        if (args.contains("--summary"))
            QVERIFY2(r.out.contains("line 2: \"\"-300\"\" is at or below absolute zero"), r.out.constData());
    }

    // No probe column: no VEZ, so no success.
    void nothingComputedIsNoSuccess()
    {
        QTemporaryDir dir;
        // The file is written with QFile directly, with CRLF line ends, and holds only a time and
        // a humidity column.
        QFile f(dir.filePath("humidity.csv"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("Time,RH [%]\r\n00:00,55\r\n");
        f.close();
        const Run r = vezcalcIn({f.fileName()});
        QCOMPARE(r.status, 1);
        // Standard output stays empty even though the file was read.
        QVERIFY(r.out.isEmpty());
        // After the warning that the humidity column is left out.
        QVERIFY2(r.err.contains("left out: RH [%] (humidity)\nThe selected source file does not contain any data."), r.err.constData());
    }
};

// The class is declared with Q_OBJECT in this .cpp file, so its moc output has to be included
// after it.
VEZ_TEST(VezcalcExportShapesTest)
#include "exportshapestest.moc"
