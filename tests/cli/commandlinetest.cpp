/*
 * Runs the vezcalc command-line program on small files in a temporary folder and checks its exit
 * status, standard output and standard error. The files are written once in initTestCase, and each
 * run gets the folder as its working directory, so arguments name files by their bare names.
 * Data-driven tests pair a run with a reference run and compare only the tables, cutting off the
 * trailer that names the input and the day. Other tests parse the JSON output with Qt's parser,
 * split the CSV output into lines, or look for exact phrases in the error stream.
 */
#include "testregistry.h"
#include "vezcalcrun.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

// Two probes over two rows: P1 gives 22.8 (73.1 F) from 20 and 25.
const QByteArray kTwoProbes = "Date,Time,P1,P2\r\n12/05/2007,10:30,20,30\r\n12/05/2007,10:40,25,25\r\n";
// Twelve rows, enough for every data set.
QByteArray twelveRows()
{
    // A single column "T" with no date or time columns, so every row is one reading.
    QByteArray csv = "T\r\n";
    // The readings cycle through 19, 20, 21, 22, 18: r = 1 gives 18 + 1 = 19 and r = 5 gives 18 +
    // 0 = 18, which yields 12 readings over two and a half cycles.
    for (int r = 1; r <= 12; ++r)
        csv += QByteArray::number(18 + r % 5) + "\r\n";
    // No blank line follows the last reading, so the file ends on a reading's CR LF.
    return csv;
}

// The table without the trailer's file-name and date lines, which name the input and the day.
QByteArray withoutTrailer(const QByteArray &out) { return out.left(out.indexOf("\r\n\r\n")); }

} // namespace

// The QTemporaryDir member lives as long as the test object, so files written in initTestCase stay
// for every test; later tests also add files such as empty.csv, words.csv and comma.csv,
// overwriting them on each data row.
class CommandLineTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Runs once before the first test, so every file named in the data rows must exist by then.
    void initTestCase()
    {
        // The two-row probe file that most tests read, with P1 worked out in the comment above
        // kTwoProbes.
        writeFile(dir.filePath("two.csv"), kTwoProbes);
        // Same content as two.csv, but the name begins with "-", so it can only be read as a file
        // after "--" or as "./-dash.csv".
        writeFile(dir.filePath("-dash.csv"), kTwoProbes);
        // Used wherever every data set must be offered, e.g. with --all-data-sets.
        writeFile(dir.filePath("twelve.csv"), twelveRows());
        // A reading list holding the same two readings as P1 (20 and 25), so it gives the same
        // 22.8 and 73.1.
        writeFile(dir.filePath("list.VEZ"), "20\r\n25\r\n");
    }

    // Each spelling of the same request gives the same table as the long form with a separate
    // value.
    void optionForms_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("same");
        QTest::newRow("--opt=value") << QStringList{"--column=P1", "--energy=100", "two.csv"}
                                     << QStringList{"--column", "P1", "--energy", "100", "two.csv"};
        // The reference names the same file as "./-dash.csv", which does not begin with "-" and
        // needs no "--".
        QTest::newRow("-- ends options") << QStringList{"--column", "P2", "--", "-dash.csv"}
                                         << QStringList{"--column", "P2", "./-dash.csv"};
        // A repeated option keeps its last value, so P1 and not P2 is computed.
        QTest::newRow("the last value counts") << QStringList{"--column", "P2", "--column", "P1", "two.csv"}
                                               << QStringList{"--column", "P1", "two.csv"};
        QTest::newRow("options after FILE") << QStringList{"two.csv", "--sweep"} << QStringList{"--sweep", "two.csv"};
        // -q only drops notes on standard error, so the table must match the run without it.
        QTest::newRow("-q changes no result") << QStringList{"-q", "twelve.csv", "--all-data-sets"}
                                              << QStringList{"twelve.csv", "--all-data-sets"};
    }
    void optionForms()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, same);
        const Run r = vezcalc(args, dir.path());
        const Run reference = vezcalc(same, dir.path());
        // Both runs must succeed; otherwise two identical error outputs could compare equal.
        QCOMPARE(r.status, 0);
        QCOMPARE(reference.status, 0);
        QCOMPARE(withoutTrailer(r.out), withoutTrailer(reference.out));
        // Guards against both tables being empty, which would make the comparison above pass
        // without checking anything.
        QVERIFY(!withoutTrailer(r.out).isEmpty());
    }

    void shortFormsAndHelp()
    {
        // With -o the result goes to the named file and standard output stays empty.
        const Run out = vezcalc({"-o", "short.tsv", "two.csv"}, dir.path());
        QCOMPARE(out.status, 0);
        QVERIFY(out.out.isEmpty());
        // The file starts with the tab-separated header and P1's row at the default 83.144
        // kJ/mole, giving 22.8 for readings 20 and 25.
        QVERIFY(readFile(dir.filePath("short.tsv")).startsWith("Data set\tAll rows\r\nP1 (83.144 kJ/mole)\t22.8\r\n"));

        QCOMPARE(vezcalc({"-V"}, dir.path()).out, QByteArray("vezcalc (KALORIX II) 2.0\n"));
        const Run help = vezcalc({"-h"}, dir.path());
        QCOMPARE(help.status, 0);
        QVERIFY(help.out.startsWith("Usage: vezcalc [options] FILE\n"));
        // Each of the help's section titles and option spellings must appear; the failure message
        // names the missing one.
        for (const char *part : {"Reading the file:", "Activation energy:", "Output:", "Examples:", "--format tsv|csv|json",
                                 "-q,--quiet", "-v,--verbose", "-o,--output PATH", "-V,--version"})
            QVERIFY2(help.out.contains(part), part);
        // Sections are separated by at most one blank line.
        QVERIFY(!help.out.contains("\n\n\n"));
    }

    // Usage errors: status 2, our words, a suggestion for a misspelt option, nothing on
    // standard output.
    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("misspelt") << QStringList{"--colum", "P1", "two.csv"}
                                  << QByteArray("unknown option --colum; did you mean --column?");
        QTest::newRow("misspelt with a value") << QStringList{"--enrgy=5", "two.csv"}
                                               << QByteArray("unknown option --enrgy=5; did you mean --energy?");
        // A prefix of an option is matched to the whole option it begins.
        QTest::newRow("a start of one option") << QStringList{"--fahr", "two.csv"}
                                               << QByteArray("unknown option --fahr; did you mean --fahrenheit?");
        // When no option is close, the message ends without a suggestion.
        QTest::newRow("nothing like it") << QStringList{"--xyzzy", "two.csv"} << QByteArray("unknown option --xyzzy");
        QTest::newRow("unknown short") << QStringList{"-x", "two.csv"} << QByteArray("unknown option -x");
        QTest::newRow("missing value") << QStringList{"two.csv", "--column"} << QByteArray("--column needs a value");
        // A short option's error is told by its long name, -o being --output.
        QTest::newRow("short missing value") << QStringList{"two.csv", "-o"} << QByteArray("--output needs a value");
        // A switch refuses a value given with "=".
        QTest::newRow("a switch with a value") << QStringList{"--kcal=maybe", "two.csv"}
                                               << QByteArray("--kcal takes no value");
        QTest::newRow("format") << QStringList{"--format", "xml", "two.csv"}
                                << QByteArray("--format takes tsv, csv, json or jsonl");
        QTest::newRow("type") << QStringList{"--type", "xlsx", "two.csv"} << QByteArray("--type takes csv or vez");
        QTest::newRow("quiet and verbose") << QStringList{"-q", "-v", "two.csv"}
                                           << QByteArray("--quiet and --verbose exclude each other");
        QTest::newRow("summary as tsv") << QStringList{"--summary", "--format", "tsv", "two.csv"}
                                        << QByteArray("--summary writes csv or json");
        QTest::newRow("no FILE after --") << QStringList{"--"} << QByteArray("no FILE given");
        // An empty value counts as missing, both joined with "=" and given as a separate argument
        // in the next row.
        QTest::newRow("empty value") << QStringList{"--energy=", "two.csv"} << QByteArray("--energy needs a value");
        QTest::newRow("empty value apart") << QStringList{"--column", "", "two.csv"} << QByteArray("--column needs a value");
        // --expect is refused unless --verify-log is given as well.
        QTest::newRow("expect alone") << QStringList{"--expect", "1:ab", "two.csv"}
                                      << QByteArray("--expect goes with --verify-log");
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        const Run r = vezcalc(args, dir.path());
        // Status 2 marks a usage error, as opposed to the 1 of a computation that stops.
        QCOMPARE(r.status, 2);
        // Every message carries the "vezcalc: " prefix and the " (try --help)" suffix, with a
        // single newline.
        QCOMPARE(r.err, "vezcalc: " + message + " (try --help)\n");
        // A usage error writes no table, not even a partial one.
        QVERIFY(r.out.isEmpty());
    }

    // "-" is standard input: a CSV file unless --type vez says it is a reading list; the
    // result names it "-".
    void standardInput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QStringList>("sameAs");  // the run on a file that gives the same table
        QTest::newRow("csv") << QStringList{"-"} << kTwoProbes << QStringList{"two.csv"};
        QTest::newRow("reading list") << QStringList{"--type", "vez", "-"} << QByteArray("20\r\n25\r\n")
                                      << QStringList{"list.VEZ"};
        // --type csv reads the input as CSV whatever its name, for standard input and for files
        // alike.
        QTest::newRow("--type csv on any name") << QStringList{"--type", "csv", "-"} << kTwoProbes
                                                << QStringList{"--type", "csv", "two.csv"};
    }
    void standardInput()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, input);
        QFETCH(QStringList, sameAs);
        // The third argument is fed to the program as its standard input.
        const Run r = vezcalc(args, dir.path(), input);
        QCOMPARE(r.status, 0);
        QCOMPARE(withoutTrailer(r.out), withoutTrailer(vezcalc(sameAs, dir.path()).out));
        // The trailer's first line, after the blank line, names the input "-".
        QVERIFY2(r.out.contains("\r\n\r\n-\r\n"), r.out.constData());
    }

    // In a summary, "-" is one more file, named "-".
    void summaryOfStandardInput()
    {
        // Standard input carries kTwoProbes, so the summary covers "-" (P1 and P2) and then
        // list.VEZ.
        const Run r = vezcalc({"--summary", "-", "list.VEZ"}, dir.path(), kTwoProbes);
        QCOMPARE(r.status, 0);
        // P1's row reads 2 readings, VEZ 22.8 C and 73.1 F, min 20, max 25 and mean 22.5; the stop
        // field is empty, and the format field is quoted because it contains a comma.
        QVERIFY2(r.out.startsWith("file,series,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,format,first,last,hours,"
                                  "below_h,above_h,excursions,max_rolling_vez_c,max_rolling_after,unknown_h,sha256,size,log_seq\r\n"
                                  "-,P1,2,22.8,73.1,20,25,22.5,,\"comma-separated,"),
                 r.out.constData());
        QVERIFY(r.out.contains("\r\n-,P2,2,"));
        // A reading list has no format, times or hash fields here, so its row leaves them empty.
        QVERIFY(r.out.contains("\r\nlist.VEZ,Reading list,2,22.8,73.1,20,25,22.5,,,,,,,,,,,,"));
    }

    // The json records against the documented schema, read with a JSON parser.
    void jsonSchema_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("firstSeries");
        QTest::addColumn<QString>("firstDataSet");  // "" stands for null
        QTest::addColumn<double>("firstEnergy");
        QTest::addColumn<QString>("unit");
        // two.csv gives one record per probe column, P1 and P2, at the default energy.
        QTest::newRow("columns") << QStringList{"two.csv"} << 0 << 2 << "P1" << "All rows" << 83.144 << "kJ/mole";
        // A sweep of P1 gives eight records, the first at 20.786 kJ/mole; csvRecords finds the
        // eighth at 166.288, eight times as much.
        QTest::newRow("sweep") << QStringList{"--sweep", "--column", "P1", "two.csv"} << 0 << 8 << "P1" << "All rows"
                               << 20.786 << "kJ/mole";
        // --all-data-sets on the twelve-row file gives ten records, the first on all rows.
        QTest::newRow("all data sets") << QStringList{"--all-data-sets", "twelve.csv"} << 0 << 10 << "T" << "All rows"
                                       << 83.144 << "kJ/mole";
        // A reading list gives one record whose data_set is null, with the energy taken as given
        // in kcal/mole.
        QTest::newRow("reading list, kcal") << QStringList{"--energy", "19.87", "--kcal", "list.VEZ"} << 0 << 1
                                            << "Reading list" << "" << 19.87 << "kcal/mole";
        // Three records: P1 and P2 of two.csv, then the reading list.
        QTest::newRow("summary of two files") << QStringList{"--summary", "two.csv", "list.VEZ"} << 0 << 3 << "P1"
                                              << "All rows" << 83.144 << "kJ/mole";
    }
    void jsonSchema()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(int, records);
        QFETCH(QString, firstSeries);
        QFETCH(QString, firstDataSet);
        QFETCH(double, firstEnergy);
        QFETCH(QString, unit);
        // "--format json" goes in front, so a row's own arguments come after it.
        const Run r = vezcalc(QStringList{"--format", "json"} + args, dir.path());
        QCOMPARE(r.status, status);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        // The error text from the parser is shown if the output is not valid JSON.
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        const QJsonObject top = doc.object();
        QCOMPARE(top.value("schema").toString(), QString("vezcalc-records"));
        QCOMPARE(top.value("version").toInt(), 2);
        // The date must parse as an ISO date; its value is not compared, since it is the day of
        // the run.
        QVERIFY2(QDate::fromString(top.value("date").toString(), Qt::ISODate).isValid(), qPrintable(top.value("date").toString()));
        const QJsonArray list = top.value("records").toArray();
        QCOMPARE(list.size(), records);
        const QStringList keys{"data_set", "energy", "file", "log_seq", "max_c", "mean_c", "min_c", "options", "readings",
                               "series", "sha256", "size", "stop", "unit", "vez_c", "vez_f"};
        // The computation's written form, as the log holds it.
        const QStringList optionKeys{"all_data_sets", "class", "column", "data_set", "energy", "energy_unit", "exclude",
                                     "fahrenheit", "from", "limits", "max_gap", "rolling", "row_average", "row_low_high",
                                     "schema", "skip_bad_times", "sweep", "time_rule", "to", "type", "unequal_time",
                                     "version", "zone"};
        for (const QJsonValue &v : list) {
            const QJsonObject rec = v.toObject();
            // QJsonObject::keys returns its keys sorted, which is why both lists are in
            // alphabetical order; the comparison fails on any key added or missing.
            QCOMPARE(rec.keys(), keys);
            QCOMPARE(rec.value("options").toObject().keys(), optionKeys);
            for (const char *number : {"readings", "vez_c", "vez_f", "min_c", "max_c", "mean_c", "energy"})
                QVERIFY2(rec.value(number).isDouble(), number);
            // None of these runs stops, so each record's stop is null rather than an empty string.
            QVERIFY(rec.value("stop").isNull());
            QCOMPARE(rec.value("unit").toString(), unit);
            // One decimal, as the result file rounds.
            const double c = rec.value("vez_c").toDouble();
            // A value with one decimal survives scaling by 10, rounding and scaling back, e.g.
            // 22.8 becomes 228 and then 22.8 again.
            QCOMPARE(std::round(c * 10) / 10, c);
        }
        const QJsonObject first = list.first().toObject();
        QCOMPARE(first.value("series").toString(), firstSeries);
        // A null data_set is turned into an empty QString so it can be compared with the row's "".
        QCOMPARE(first.value("data_set").isNull() ? QString() : first.value("data_set").toString(), firstDataSet);
        QCOMPARE(first.value("energy").toDouble(), firstEnergy);
    }

    // Values worked out by hand for P1 (20 and 25), and a file that stops.
    void jsonValuesAndStop()
    {
        const Run r = vezcalc({"--format", "json", "--column", "P1", "two.csv"}, dir.path());
        const QJsonObject rec = QJsonDocument::fromJson(r.out).object().value("records").toArray().first().toObject();
        QCOMPARE(rec.value("file").toString(), QString("two.csv"));
        QCOMPARE(rec.value("readings").toInt(), 2);
        QCOMPARE(rec.value("vez_c").toDouble(), 22.8);
        QCOMPARE(rec.value("vez_f").toDouble(), 73.1);
        QCOMPARE(rec.value("min_c").toDouble(), 20.0);
        QCOMPARE(rec.value("max_c").toDouble(), 25.0);
        QCOMPARE(rec.value("mean_c").toDouble(), 22.5);
        QCOMPARE(rec.value("options").toObject().value("column").toString(), QString("P1"));
        // An exclude option that was not given is written as null, not as an empty string.
        QVERIFY(rec.value("options").toObject().value("exclude").isNull());
        // The options object carries its own schema name, separate from the top-level
        // "vezcalc-records".
        QCOMPARE(rec.value("options").toObject().value("schema").toString(), QString("kalorix-computation"));

        // A header and one blank line leave no readings, which stops the computation.
        writeFile(dir.filePath("empty.csv"), "T\r\n\r\n");
        const Run stop = vezcalc({"--format", "json", "--column", "T", "empty.csv"}, dir.path());
        // A stopped computation exits with 1 but still writes its record to standard output.
        QCOMPARE(stop.status, 1);
        QVERIFY2(stop.err.contains("does not contain any data"), stop.err.constData());
        const QJsonObject s = QJsonDocument::fromJson(stop.out).object().value("records").toArray().first().toObject();
        // The whole stop, its lines joined.
        QVERIFY(s.value("stop").toString().startsWith("The selected source file does not contain any data. / If the "));
        // A stopped record leaves its numbers null instead of writing zero.
        QVERIFY(s.value("readings").isNull() && s.value("vez_c").isNull());
    }

    // The csv records: the documented header, one line per record, "." decimals, no trailer.
    void csvRecords()
    {
        const Run r = vezcalc({"--format", "csv", "--sweep", "--column", "P1", "two.csv"}, dir.path());
        QCOMPARE(r.status, 0);
        // Splitting on '\n' keeps each line's '\r', and the final line break leaves an empty last
        // element.
        const QList<QByteArray> lines = r.out.split('\n');
        QCOMPARE(lines.first(),
                 QByteArray("file,date,options,series,data_set,energy,unit,readings,vez_c,vez_f,min_c,max_c,mean_c,stop,sha256,size,log_seq\r"));
        // One header line, the eight sweep records and the empty element after the final line
        // break.
        QCOMPARE(lines.size(), 1 + 8 + 1);
        // The date field is the day of the run, so the expected prefix is built from today's date.
        const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toLatin1();
        // The options are the computation's written form, key=value in its order.
        QVERIFY2(lines[8].startsWith("two.csv," + today + ",type=csv;column=P1;data_set=All rows;all_data_sets=false;exclude=null;"),
                 lines[8].constData());
        // Semicolons on both sides make sure whole keys with their values are matched, not parts
        // of other keys.
        QVERIFY2(lines[8].contains(";sweep=true;time_rule=steps;"), lines[8].constData());
        // The options field ends with the rolling value, then come series, data set, the eighth
        // sweep energy, unit and readings.
        QVERIFY2(lines[8].contains(";rolling=2592000.0,P1,All rows,166.288,kJ/mole,2,"), lines[8].constData());
        // min 20, max 25 and mean 22.5 are followed by an empty stop field.
        QVERIFY2(lines[8].contains(",20,25,22.5,,"), lines[8].constData());  // sha256, size and log_seq follow
    }

    // vezcalc's own words where the window's speak of its controls.
    void ownWords_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("says");
        QTest::addColumn<QByteArray>("neverSays");
        // Without a time column the data set is refused with status 1, and the message names the
        // option rather than a box of the window.
        QTest::newRow("unequal time, no time column")
            << QByteArray("Probe,T\r\nnorth,20\r\nsouth,25\r\n") << QStringList{"--unequal-time"} << 1
            << QByteArray("This data set cannot be used to compute VEZ with --unequal-time:\n") << QByteArray("box");
        // With a time column holding only times, vezcalc drops the option, says so and exits with
        // 0.
        QTest::newRow("unequal time, a time column: goes on")
            << QByteArray("Time,P1\r\n10:30,20\r\n10:40,25\r\n") << QStringList{"--unequal-time"} << 0
            << QByteArray("This data set cannot be used to compute VEZ\nwith --unequal-time.\n"
                          "vezcalc goes on without that option.\n")
            << QByteArray("box");
        // Dates and times weigh the readings by the time each stands for.
        QTest::newRow("unequal time, ISO time stamps: weighed by them")
            << QByteArray("Stamp,P1\r\n2007-05-12T10:30:00Z,20\r\n2007-05-12T10:40:00Z,25\r\n")
            << QStringList{"--unequal-time"} << 0 << QByteArray() << QByteArray("goes on without that option");
        // The no-data stop refers to the manual page and not to the window's Help.
        QTest::newRow("no data") << QByteArray("T\r\n\r\n") << QStringList{"--column", "T"} << 1
                                 << QByteArray("See \"man vezcalc\" for more help information.\n")
                                 << QByteArray("Click Help");
        // "83,144" is read as 83 with a note showing how to write 83.144, and the run still
        // succeeds.
        QTest::newRow("energy 83,144") << QByteArray("T\r\n20\r\n25\r\n") << QStringList{"--energy", "83,144"} << 0
                                       << QByteArray("vezcalc: --energy \"83,144\" is read as 83 kJ/mole (the number it "
                                                     "starts with); write --energy 83.144 for 83.144 kJ/mole.\n")
                                       << QByteArray("\tVB");
        // A value followed by a unit gets a note about writing a plain number.
        QTest::newRow("energy 83 kJ") << QByteArray("T\r\n20\r\n25\r\n") << QStringList{"--energy", "83 kJ"} << 0
                                      << QByteArray("write the energy as a number with \".\" as the decimal point.\n")
                                      << QByteArray("write --energy");
    }
    void ownWords()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QByteArray, says);
        QFETCH(QByteArray, neverSays);
        writeFile(dir.filePath("words.csv"), content);
        // The file name is appended to the row's arguments, and words.csv is rewritten for each
        // row.
        const Run r = vezcalc(args << "words.csv", dir.path());
        QCOMPARE(r.status, status);
        // The whole standard error is shown on failure, to see which wording came out instead.
        QVERIFY2(r.err.contains(says), r.err.constData());
        QVERIFY2(!r.err.contains(neverSays), r.err.constData());
    }

    // The decimal-comma stop names the locale and this manual instead of Windows and Help.
    void decimalCommaWords()
    {
        // Quoted values with decimal commas, one of them 2150,0, which stops the run under a
        // locale whose decimal point is ".".
        writeFile(dir.filePath("comma.csv"), "T\r\n\"21,5\"\r\n\"2150,0\"\r\n");
        // The fourth argument adjusts the run's environment; here LC_ALL is set to C.UTF-8.
        const Run r = vezcalc({"comma.csv"}, dir.path(), {}, {"LC_ALL=C.UTF-8"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(" 2. Run vezcalc with LC_NUMERIC (or LC_ALL) set to a locale\n"
                                "    that uses comma as the decimal separator.\n"),
                 r.err.constData());
        // The advice names no operating system, only the locale variables.
        QVERIFY(!r.err.contains("Windows"));
    }

    // --quiet drops the notes; --verbose adds how the file was read and the time.
    void quietAndVerbose()
    {
        const Run normal = vezcalc({"--all-data-sets", "two.csv"}, dir.path());
        // Without -q the All data sets note comes first on standard error.
        QVERIFY(normal.err.startsWith("The [All data sets] box is checked."));
        const Run quiet = vezcalc({"-q", "--all-data-sets", "two.csv"}, dir.path());
        QCOMPARE(quiet.status, 0);
        QCOMPARE(quiet.err, QByteArray());
        // -q changes only standard error; the table is byte for byte the same.
        QCOMPARE(quiet.out, normal.out);
        const Run verbose = vezcalc({"--verbose", "two.csv"}, dir.path());
        QCOMPARE(verbose.status, 0);
        // Verbose output starts with how the file was read (the separator and so on) before its
        // own vezcalc lines.
        QVERIFY2(verbose.err.startsWith("two.csv: comma-separated, "), verbose.err.constData());
        // two.csv has 4 columns, Date and Time being the 2 label columns, and 2 rows.
        QVERIFY2(verbose.err.contains("\nvezcalc: two.csv: a CSV file of 4 columns (2 label columns) and 2 rows\n"
                                      "vezcalc: computed in "),
                 verbose.err.constData());
        const Run list = vezcalc({"-v", "list.VEZ"}, dir.path());
        // A reading list is described by its count of lines, not by columns.
        QVERIFY2(list.err.startsWith("vezcalc: list.VEZ: a reading list of 2 lines\n"), list.err.constData());
        const Run summary = vezcalc({"--summary", "-v", "--all-data-sets", "two.csv", "list.VEZ"}, dir.path());
        QCOMPARE(summary.status, 0);
        // In a summary each file's notes go under a line naming the file, after the line saying
        // how it was read.
        QVERIFY2(summary.err.startsWith("vezcalc: two.csv: read as a CSV file\ntwo.csv:\ncomma-separated, "),
                 summary.err.constData());
        QVERIFY2(summary.err.contains("\ntwo.csv:\nThe [All data sets] box"), summary.err.constData());
        // The summary's closing line counts the files computed.
        QVERIFY2(summary.err.contains("vezcalc: list.VEZ: read as a reading list\nvezcalc: 2 file(s) computed in "),
                 summary.err.constData());
        const Run quietSummary = vezcalc({"--summary", "-q", "--all-data-sets", "two.csv", "list.VEZ"}, dir.path());
        // The quiet summary still computes and writes the same table, only without notes.
        QCOMPARE(quietSummary.err, QByteArray());
        // The same table but for the log lines each run wrote (the last column).
        QCOMPARE(withoutLastFields(quietSummary.out, 1), withoutLastFields(summary.out, 1));
    }

    // Without a runtime folder (cron, su) the report says nothing but its verdict.
    void validationReportWithoutRuntimeFolder()
    {
        // The fourth argument names two environment entries, leaving the run without the runtime
        // folder that the comment above speaks of.
        const Run r = vezcalc({"--validation-report", dir.filePath("v.pdf")}, dir.path(), {},
                              {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM"});
        QCOMPARE(r.status, 0);
        // Nothing is written to standard error, not even a warning about the missing folder.
        QCOMPARE(r.err, QByteArray());
        // The verdict is the first thing on standard output.
        QVERIFY(r.out.startsWith("VERDICT: PASS"));
    }
};

// The class is declared in this .cpp with Q_OBJECT, so the moc output included next must come
// after it in this file.
VEZ_TEST(CommandLineTest)
#include "commandlinetest.moc"
