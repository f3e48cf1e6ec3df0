// The main window's decisions without a widget: what each option's change, a pick, a hand-over
// and the folder commands answer, and when the option handlers compute.
#include "testregistry.h"

#include "session/windowsession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <functional>

using session::Answer;
using session::ComputeStart;
using session::Options;
using session::WindowSession;

namespace {

// How a case sets the options before its command.
using Setup = std::function<void(Options &, SharedValues &)>;
using Command = std::function<Answer(WindowSession &)>;

// One row of the option table: `setup` runs on the fresh session's options and the shared values,
// then `command` runs and its Answer's description is compared.
struct Case {
    Setup setup;
    Command command;
};

// Expected description for turning the row average off, shared by one row. Steps are joined by ";
// " in the order the answer lists them.
const std::string kRowAverageOff = "hide fpResult; hide cmdRecalc; hide group Result; clear list; "
                                   "hide cmdGraphSelected; hide group Count; compute";
// The steps every sweep row shares. The CSV row appends "; compute always", the reading-file row
// puts its own steps before them, and the row with no file uses them alone.
const std::string kSweepClears = "hide fpResult; clear list; hide group Count; hide group Result; close plot";

} // namespace

// Lets `QTest::addColumn<Case>` and `QFETCH(Case, ...)` hold a Case in the data table; without it
// neither compiles.
Q_DECLARE_METATYPE(Case)

class WindowSessionTest : public QObject {
    Q_OBJECT
private slots:
    // Each option's change: what it hides, clears and sets (in order: a box set here runs its
    // own handler at that step) and whether it computes.
    void optionAnswers_data()
    {
        // Each row gives a Case and the expected description of its answer; an empty string means
        // the answer holds no steps.
        QTest::addColumn<Case>("c");
        QTest::addColumn<QString>("steps");
        // Leaves every option as the session starts, so the row shows the answer with defaults.
        const auto none = [](Options &, SharedValues &) {};
        // Takes a pointer to a bool member and returns a setup that sets that one option; for
        // example, `set(&Options::rowAverage)` sets `o.rowAverage = true`.
        const auto set = [](bool Options::*field) { return [field](Options &o, SharedValues &) { o.*field = true; }; };
        // Same as `set`, but for two options at once.
        const auto both = [](bool Options::*a, bool Options::*b) {
            return [a, b](Options &o, SharedValues &) { o.*a = o.*b = true; };
        };
        // Sets the shared row count and the all-data-sets option together. `rows(9, true)` and
        // `rows(10, true)` sit on either side of the count at which the all-data-sets change stops
        // computing and shows its message.
        const auto rows = [](int n, bool on) {
            return [n, on](Options &o, SharedValues &sh) {
                sh.dataRowCount = n;
                o.allDataSets = on;
            };
        };
        // Keeps the index and the text consistent: index 0 goes with "All columns", any other
        // index with "Temp".
        const auto column = [](int index, bool allDataSets) {
            return [index, allDataSets](Options &o, SharedValues &) {
                o.columnIndex = index;
                o.column = index == 0 ? "All columns" : "Temp";
                o.allDataSets = allDataSets;
            };
        };
        // Chooses the reading-list source type, which sends sweeps and points-only changes down
        // the reading-file road.
        const auto classical = [](Options &o, SharedValues &) { o.type = vez::SourceType::ReadingList; };
        // The commands pass false as the busy argument; the "busy: nothing" row passes true
        // instead.
        const Command average = [](WindowSession &s) { return s.rowAverageChanged(false); };
        const Command lowHigh = [](WindowSession &s) { return s.rowLowHighChanged(false); };
        const Command allSets = [](WindowSession &s) { return s.allDataSetsChanged(false); };
        const Command picked = [](WindowSession &s) { return s.columnPicked(false); };
        // Lists a file before the sweep change. That listing is what adds "compute always" for a
        // CSV file; compare the "sweep, no file" row.
        const Command sweepWithFile = [](WindowSession &s) {
            s.fileListed(QStringLiteral("a.csv"));
            return s.sweepChanged(false);
        };

        // Compare with the next row: with all data sets on, "hide cmdRecalc" comes just before
        // compute.
        QTest::newRow("row average on") << Case{set(&Options::rowAverage), average}
            << "hide fpResult; uncheck chkLowHigh; pick cboColumn 0; close plot; clear list; hide cmdGraphSelected; "
               "hide group Count; compute";
        QTest::newRow("row average on, all data sets") << Case{both(&Options::rowAverage, &Options::allDataSets), average}
            << "hide fpResult; uncheck chkLowHigh; pick cboColumn 0; close plot; clear list; hide cmdGraphSelected; "
               "hide group Count; hide cmdRecalc; compute";
        QTest::newRow("row average off") << Case{none, average} << QString::fromStdString(kRowAverageOff);
        // With low/high on, group Result is shown and cleared. Adding all data sets (next row)
        // hides cmdRecalc and group Result instead.
        QTest::newRow("low/high on") << Case{set(&Options::rowLowHigh), lowHigh}
            << "hide fpResult; uncheck chkAverages; pick cboColumn 0; close plot; show group Result; clear result; "
               "clear list; hide cmdGraphSelected; hide group Count; compute";
        QTest::newRow("low/high on, all data sets") << Case{both(&Options::rowLowHigh, &Options::allDataSets), lowHigh}
            << "hide fpResult; uncheck chkAverages; pick cboColumn 0; close plot; hide cmdRecalc; hide group Result; "
               "clear list; hide cmdGraphSelected; hide group Count; compute";
        // With the busy argument true the option is set, yet the answer describes as the empty
        // string.
        QTest::newRow("busy: nothing") << Case{set(&Options::rowAverage), [](WindowSession &s) {
            return s.rowAverageChanged(true);
        }} << "";

        // On hides group CsvChoices and chkExcludeColumn1. Off (next row) shows group CsvChoices
        // and leaves chkExcludeColumn1 alone. Neither one computes.
        QTest::newRow("unequal time on") << Case{set(&Options::unequalTime), [](WindowSession &s) {
            return s.unequalTimeChanged(false);
        }} << "hide picEquation; frame title Process CSV file; show fraCSV; hide group CsvChoices; hide chkExcludeColumn1; "
              "show cmdComputeVEZ; show chkUnequalTime; close plot; hide fpResult";
        QTest::newRow("unequal time off") << Case{none, [](WindowSession &s) { return s.unequalTimeChanged(false); }}
            << "hide picEquation; frame title Process CSV file; show fraCSV; show group CsvChoices; "
               "show cmdComputeVEZ; show chkUnequalTime; close plot; hide fpResult";

        // A listed CSV file makes the sweep end by computing unconditionally.
        QTest::newRow("sweep, CSV file picked") << Case{none, sweepWithFile}
            << QString::fromStdString(kSweepClears + "; compute always");
        // Change folder clears the box with no file listed: nothing to compute, no message.
        QTest::newRow("sweep, no file") << Case{none, [](WindowSession &s) { return s.sweepChanged(false); }}
            << QString::fromStdString(kSweepClears);
        // A reading file first resets cboData to -1, swaps fraCSV for picEquation and hides
        // cmdRecalc. It then clears as the others do, with no compute.
        QTest::newRow("sweep, reading file") << Case{classical, sweepWithFile}
            << QString::fromStdString("pick cboData -1; show picEquation; hide fraCSV; hide cmdRecalc; " + kSweepClears);

        // With 9 rows the change refuses: it shows the message and unchecks the box without
        // computing; 10 rows (next row) computes.
        QTest::newRow("all data sets, 9 rows") << Case{rows(9, true), allSets}
            << "hide fpResult; normal pointer; message This data set does not have enough temperature data ; "
               "uncheck chkAllDataSet";
        QTest::newRow("all data sets, 10 rows") << Case{rows(10, true), allSets}
            << "hide fpResult; hide cmdRecalc; hide group Result; clear list; hide group Count; close plot; compute";
        // With all data sets off, the 9 rows do not matter: the answer only hides fpResult and
        // computes.
        QTest::newRow("all data sets off, all columns") << Case{rows(9, false), allSets} << "hide fpResult; compute";
        // With a single column chosen, turning all data sets off clears the results and the plot
        // before computing.
        QTest::newRow("all data sets off, one column") << Case{column(2, false), allSets}
            << "hide fpResult; hide cmdRecalc; hide group Result; clear list; hide group Count; close plot; compute";

        // The three column picks differ in what they clear. "All columns" hides cmdRecalc, Count
        // and Result; one column shows and clears Result; one column with all data sets only
        // clears the list and the plot.
        QTest::newRow("all columns picked") << Case{column(0, false), picked}
            << "hide fpResult; clear list; close plot; hide cmdRecalc; hide group Count; hide group Result; compute";
        QTest::newRow("one column picked") << Case{column(2, false), picked}
            << "hide fpResult; clear list; close plot; show group Result; clear result; compute";
        QTest::newRow("one column picked, all data sets") << Case{column(2, true), picked}
            << "hide fpResult; clear list; close plot; compute";

        // With no file listed, points-only answers with nothing. A reading file redraws its
        // profile without computing, and a CSV file computes.
        QTest::newRow("points only, no file") << Case{none, [](WindowSession &s) { return s.pointsOnlyChanged(); }}
            << "";
        QTest::newRow("points only, reading file") << Case{classical, [](WindowSession &s) {
            s.fileListed(QStringLiteral("a.csv"));
            return s.pointsOnlyChanged();
        }} << "draw profile; activate window";
        QTest::newRow("points only, CSV file") << Case{none, [](WindowSession &s) {
            s.fileListed(QStringLiteral("a.csv"));
            return s.pointsOnlyChanged();
        }}
            << "compute";
    }
    // Each row gets a fresh SharedValues and session, so no state passes between rows. The setup
    // writes through `s.options` and `shared` before the command runs.
    void optionAnswers()
    {
        QFETCH(Case, c);
        QFETCH(QString, steps);
        SharedValues shared;
        WindowSession s(shared);
        c.setup(s.options, shared);
        QCOMPARE(QString::fromStdString(c.command(s).describe()), steps);
    }

    // The column list follows the label columns: the caption "Exclude columns 1, 2" starts it
    // after column 2, and the pick of "All columns" computes.
    void labelBoxRefillsTheColumns()
    {
        // The column headers sit in row 0 of the source grid, in columns 1 to 4.
        SharedValues shared;
        WindowSession s(shared);
        // Builds the texts "H1" to "H4" from the digit character `'0' + c`.
        for (int c = 1; c <= 4; ++c)
            s.data.sourceGrid.setCell(c, 0, std::string("H") + char('0' + c));
        shared.dataColumnCount = 4;
        // With two label columns and excludeLabels on, the list starts after column 2: "All
        // columns|H3|H4". Turning excludeLabels off restores all four. Both answers pick index 0.
        s.data.labelColumns.count = 2;
        s.options.excludeLabels = true;
        QCOMPARE(QString::fromStdString(s.excludeLabelsChanged(false).describe()),
                 QString("hide fpResult; choices cboColumn All columns|H3|H4; pick cboColumn 0"));
        s.options.excludeLabels = false;
        QCOMPARE(QString::fromStdString(s.excludeLabelsChanged(false).describe()),
                 QString("hide fpResult; choices cboColumn All columns|H1|H2|H3|H4; pick cboColumn 0"));
    }

    // The end of a load: the label columns found (a date beside a time: two), the lists of
    // choices after them, the question about the time-weighted mode, and the computation.
    void loadEndsInTheChoicesAndARun_data()
    {
        // Each row loads a header and one data row, sets the time-weighted option, and expects the
        // description of `fileLoaded`'s answer.
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<bool>("unequalTime");
        QTest::addColumn<QString>("steps");
        // Prefix common to every row: ten data-set choices from every row up to every 10th, the
        // pick of the first, and the reset to one label column.
        const QString sets = "choices cboDataSet All rows|Every 2nd row|Every 3rd row|Every 4th row|Every 5th row|"
                             "Every 6th row|Every 7th row|Every 8th row|Every 9th row|Every 10th row; pick cboDataSet 0; "
                             "uncheck chkExcludeColumn1; label columns 1; ";
        QTest::newRow("probes only") << QStringList{"T1", "T2"} << QStringList{"20", "21"} << false
                                     << sets + "uncheck chkExcludeColumn1; choices cboColumn All columns|T1|T2; "
                                               "pick cboColumn 0; run compute";
        // A text date beside a time makes two label columns, and chkExcludeColumn1 is checked. The
        // column list then keeps only T1.
        QTest::newRow("date and time") << QStringList{"Date", "Time", "T1"} << QStringList{"Mar 1 2026", "00:00", "20"}
                                       << false
                                       << sets + "check chkExcludeColumn1; label columns 2; check chkExcludeColumn1; "
                                                 "choices cboColumn All columns|T1; pick cboColumn 0; run compute";
        // A date of digits and dots looks like a number: column 1 is not marked, but counts.
        QTest::newRow("digits-only date and time") << QStringList{"Date", "Time", "T1"}
                                                   << QStringList{"01.03.2026", "00:00", "20"} << false
                                                   << sets + "uncheck chkExcludeColumn1; label columns 2; check chkExcludeColumn1; "
                                                             "choices cboColumn All columns|T1; pick cboColumn 0; run compute";
        // With the time-weighted mode on, the answer beeps and asks to clear chkUnequalTime before
        // the run.
        QTest::newRow("time-weighted mode on") << QStringList{"T1"} << QStringList{"20"} << true
                                               << sets + "uncheck chkExcludeColumn1; choices cboColumn All columns|T1; "
                                                         "pick cboColumn 0; beep; ask to clear chkUnequalTime; run compute";
    }
    void loadEndsInTheChoicesAndARun()
    {
        QFETCH(QStringList, header);
        QFETCH(QStringList, row);
        QFETCH(bool, unequalTime);
        QFETCH(QString, steps);
        SharedValues shared;
        WindowSession s(shared);
        // Cells start at column 1: the header goes in row 0 and the data in row 1. After the load,
        // the data column count equals the header's size and the row count is 1.
        for (int c = 0; c < header.size(); ++c) {
            s.data.sourceGrid.setCell(c + 1, 0, header[c].toStdString());
            s.data.sourceGrid.setCell(c + 1, 1, row[c].toStdString());
        }
        s.options.unequalTime = unequalTime;
        // The load's calls in the order the test drives them: `loadStarts`, `fileRead`,
        // `fileLoaded`, then `loadDone`.
        s.loadStarts();
        s.fileRead(vez::CsvFormat{});
        QCOMPARE(shared.dataColumnCount, int16_t(header.size()));
        QCOMPARE(shared.dataRowCount, 1);
        QCOMPARE(QString::fromStdString(s.fileLoaded().describe()), steps);
        // After `fileLoaded`, rowSummaryMode is 1. `loadDone` leaves suppressRecompute at 2, the
        // same value `loadFailed` leaves in `computesOnceAfterTheOutermostHandler`.
        QCOMPARE(shared.rowSummaryMode, int16_t(1));
        s.loadDone();
        QCOMPARE(shared.suppressRecompute, int16_t(2));
    }

    // Get VEZ: without a file it says so; a check that clears an option says so and clears its
    // box before the run, which goes on with the request.
    void computeStartsWithItsChecks()
    {
        // First call: no grid cells and no file listed.
        SharedValues shared;
        WindowSession s(shared);
        s.options.columnIndex = 0;
        s.options.column = "All columns";
        // With no file, nothing is built and the only step is the message. rowSummaryMode is still
        // 1 because the column is "All columns".
        ComputeStart none = s.computeStarts(vez::NumberLocale{}, nullptr);
        QVERIFY(!none.built);
        QCOMPARE(QString::fromStdString(none.answer.describe()), QString("message Must select a source file first."));
        QCOMPARE(shared.rowSummaryMode, int16_t(1));

        // One column "T1" with three readings of 20. Three rows are enough to build a request.
        s.data.sourceGrid.setCell(1, 0, "T1");
        for (int r = 1; r <= 3; ++r)
            s.data.sourceGrid.setCell(1, r, "20");
        shared.dataColumnCount = 1;
        shared.dataRowCount = 3;
        // All data sets is on here, yet the built request carries it off. The answer explains this
        // and unchecks the box.
        s.options.allDataSets = true;
        s.options.pointsOnly = true;
        s.fileListed(QStringLiteral("a.csv"));
        const ComputeStart start = s.computeStarts(vez::NumberLocale{}, nullptr);
        QVERIFY(start.built);
        QVERIFY(!start.built->request.allDataSets);
        // The request points at the session's own grid; the comparison is of addresses.
        QCOMPARE(start.built->request.grid, &s.data.sourceGrid);
        QCOMPARE(QString::fromStdString(start.answer.describe()),
                 QString("message The [All data sets] box is checked. However, this ; uncheck chkAllDataSet"));
        // The points-only option reaches the shared values as 1 when the computation starts.
        QCOMPARE(shared.pointsOnly, int16_t(1));
    }

    // The shared values an option leaves for the run and the graphs.
    void optionsSetTheRowModes()
    {
        // Each call below writes a mode into the shared values, which the test checks right after
        // it.
        SharedValues shared;
        WindowSession s(shared);
        // Starts at 1 so the reset to 0 by `rowAverageChanged` with default options is visible.
        shared.rowSummaryMode = 1;
        s.rowAverageChanged(false);
        QCOMPARE(shared.rowSummaryMode, int16_t(0));
        // A typed column: "All columns" at index 0 gives rowSummaryMode 1, and "Temp" at index -1
        // gives 0.
        s.options.columnIndex = 0;
        s.options.column = "All columns";
        s.columnTyped(false);
        QCOMPARE(shared.rowSummaryMode, int16_t(1));
        s.options.columnIndex = -1;
        s.options.column = "Temp";
        s.columnTyped(false);
        QCOMPARE(shared.rowSummaryMode, int16_t(0));
        // Choosing CSV keeps multiResultMode at 1; choosing Classical clears both modes.
        shared.rowSummaryMode = shared.multiResultMode = 1;
        s.sourceTypeChosen(session::SourceType::Csv);
        QCOMPARE(shared.multiResultMode, int16_t(1));
        s.sourceTypeChosen(session::SourceType::Classical);
        QCOMPARE(shared.rowSummaryMode, int16_t(0));
        QCOMPARE(shared.multiResultMode, int16_t(0));
    }

    // Options set from another option's handler compute once, when the outermost is done, and
    // not when it failed; a file being loaded sets them without computing.
    void computesOnceAfterTheOutermostHandler()
    {
        using Ask = WindowSession::ComputeAsk;
        // `enterOption` and `leaveOption` bracket an option handler. `askCompute` reports whether
        // to compute now, later, or skip.
        SharedValues shared;
        WindowSession s(shared);
        // Outside any handler a request computes at once.
        QCOMPARE(s.askCompute(), Ask::Now);
        // Two nested handlers: requests are deferred. Only the outermost `leaveOption` returns
        // true, meaning it is time to compute once.
        s.enterOption();
        QCOMPARE(s.askCompute(), Ask::Later);
        s.enterOption();
        QCOMPARE(s.askCompute(), Ask::Later);
        QVERIFY(!s.leaveOption(true));
        QVERIFY(s.leaveOption(true));
        // A handler that asked nothing returns false on leaving.
        s.enterOption();
        QVERIFY(!s.leaveOption(true));  // nothing asked
        // A request made in a handler that failed is dropped; the next clean handler with no
        // request returns false, so the request was not kept.
        s.enterOption();
        s.askCompute();
        QVERIFY(!s.leaveOption(false)); // failed: the request goes with it
        s.enterOption();
        QVERIFY(!s.leaveOption(true));

        // With suppressRecompute at 1, requests are skipped unless `honourSuppress` is false.
        shared.suppressRecompute = 1;
        QCOMPARE(s.askCompute(), Ask::Skip);
        QCOMPARE(s.askCompute(/*honourSuppress*/ false), Ask::Now);
        // `loadFailed` sets suppressRecompute to 2, after which requests compute at once again.
        s.loadFailed();
        QCOMPARE(shared.suppressRecompute, int16_t(2));
        QCOMPARE(s.askCompute(), Ask::Now);
    }

    // A pick: the energy entry is checked first; the name is the listed file's, blanks kept
    // when a file has them; its kind decides the road.
    void pickAnswers_data()
    {
        // Each row gives the energy text, the name as the file list shows it, and the expected
        // steps.
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("steps");
        // The window title every successful pick sets, with " - Using " and the file name
        // appended.
        const QString title = QStringLiteral("title KALORIX  II - Mean Kinetic Temperature Calculation");
        QTest::newRow("CSV file") << "83.144" << "a.csv" << title + " - Using a.csv; load csv DIR/a.csv";
        QTest::newRow("reading file") << "83.144" << "r.VEZ" << title + " - Using r.VEZ; load classical DIR/r.VEZ";
        // The file "b.csv " exists with its trailing blank, so the blank is kept in the title and
        // the path. " a.csv " matches no such file and is trimmed to a.csv.
        QTest::newRow("a file named with its blank") << "83.144" << "b.csv " << title + " - Using b.csv ; load csv DIR/b.csv ";
        QTest::newRow("blanks of a listed name") << "83.144" << " a.csv " << title + " - Using a.csv; load csv DIR/a.csv";
        // A blank or non-positive energy stops the pick before any load: pointer, plot, selected
        // graph, then the message.
        QTest::newRow("no energy") << " " << "a.csv"
                                   << "normal pointer; close plot; close selected graph; message Must enter activation energy.";
        QTest::newRow("energy not positive") << "-1" << "a.csv"
            << "normal pointer; close plot; close selected graph; message The activation energy must be a positive number.";
    }
    void pickAnswers()
    {
        QFETCH(QString, energy);
        QFETCH(QString, listed);
        QFETCH(QString, steps);
        // The files are created empty by opening them for writing; the pick needs only that they
        // exist.
        QTemporaryDir dir;
        for (const char *name : {"a.csv", "b.csv ", "r.VEZ"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        SharedValues shared;
        // The folder ends in '/', so the load path is the folder followed by the name.
        shared.dataFolder = dir.path() + QLatin1Char('/');
        WindowSession s(shared);
        s.options.energy = energy.toStdString();
        s.fileListed(listed);
        QString got = QString::fromStdString(s.pickFile(false).describe());
        // Replaces the temporary path with "DIR" so the expected strings do not depend on where
        // the folder is.
        QCOMPARE(got.replace(dir.path(), QStringLiteral("DIR")), steps);
        // When busy, the pick answers with nothing.
        QVERIFY(s.pickFile(true).empty());
    }

    // A file from outside: its folder for this run, its source type chosen (again), then the
    // pick the file list makes.
    void handOverEndsInAPick()
    {
        // Creates an empty r.VEZ to hand over; gone.csv is never created.
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("r.VEZ")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        SharedValues shared;
        WindowSession s(shared);
        // Expected folder: native separators plus a trailing separator. This is both the caption
        // and the new dataFolder.
        const QString folder = QDir::toNativeSeparators(dir.path()) + QDir::separator();
        QCOMPARE(QString::fromStdString(s.handOver(dir.filePath(QStringLiteral("r.VEZ"))).describe()),
                 "caption lblCurrentPath " + folder + "; source type 0; pick file r.VEZ");
        QCOMPARE(shared.dataFolder, folder);
        // A missing file and a folder path both give an empty answer.
        QVERIFY(s.handOver(dir.filePath(QStringLiteral("gone.csv"))).empty());
        QVERIFY(s.handOver(dir.path()).empty());
    }

    // Refresh and the change-folder window take the folder the line shows, or the default one
    // (shown); the list is of the source type's files.
    void folderCommands()
    {
        // The source type is the reading list, so the refresh lists "*.VEZ".
        SharedValues shared;
        WindowSession s(shared);
        s.options.type = vez::SourceType::ReadingList;
        // Blanks around the typed folder are trimmed before it becomes dataFolder: " /data/ "
        // becomes "/data/".
        const std::string refreshed = s.refresh(QStringLiteral(" /data/ ")).describe();
        QCOMPARE(shared.dataFolder, QStringLiteral("/data/"));
        QCOMPARE(QString::fromStdString(refreshed),
                 QString("clear result; hide cmdRecalc; empty list tip; hide cmdFind; hide lstTemp; show picEquation; "
                         "hide fraCSV; hide fpVEZ; uncheck chkF; list files *.VEZ; hide lblNtemp; reset energy; close plot; "
                         "title KALORIX  II - Mean Kinetic Temperature Calculation"));
        // An empty folder falls back to a non-empty default. The answer first empties the caption,
        // then shows that folder, then refreshes.
        const std::string chosen = s.folderChosen(QString()).describe();
        QVERIFY(!shared.dataFolder.isEmpty());
        QVERIFY(QString::fromStdString(chosen).startsWith("caption lblCurrentPath ; caption lblCurrentPath "
                                                          + shared.dataFolder + "; clear result"));
        QVERIFY(chosen.find("list files *.VEZ") != std::string::npos);
    }

    // What a graph draws of the list: in pair mode a single reading is both low and high, a
    // blank one no reading; the averages as far as the list reaches.
    void graphsReadTheLists()
    {
        // The readings are row texts; the value part comes after the row number and blanks.
        SharedValues shared;
        WindowSession s(shared);
        const vez::NumberLocale locale;
        // Three rows: a pair "20/30", a single "21", and a row with no reading.
        s.data.readings.assign(vez::TextList{"1         20/30", "2         21", "3         "});
        shared.lowHighMode = 1;
        // Takes 3 entries from index 0. In pair mode a single reading fills both low and high, and
        // the blank row gives NaN in both.
        const plot::SeriesValues pairs = s.listValues(0, 3, locale);
        QCOMPARE(pairs.low[0], 20.0);
        QCOMPARE(pairs.high[0], 30.0);
        QCOMPARE(pairs.low[1], 21.0);
        QCOMPARE(pairs.high[1], 21.0);
        QVERIFY(std::isnan(pairs.low[2]) && std::isnan(pairs.high[2]));
        // The range skips the NaN entries: 20 to 30.
        const plot::ReadingRange range = s.listRange(pairs, locale);
        QCOMPARE(range.max, 30.0);
        QCOMPARE(range.min, 20.0);
        // Outside pair mode, entry 1 alone yields just 21, and the result is not pairs.
        shared.lowHighMode = 0;
        const plot::SeriesValues single = s.listValues(1, 1, locale);
        QCOMPARE(single.low, std::vector<double>{21.0});
        QVERIFY(!single.pairs());

        // Asking from index 1 for 5 entries returns only what the two-entry list holds: {21}. The
        // defaults return both.
        s.data.rowAverages.assign(vez::TextList{"20.5", "21"});
        QCOMPARE(s.averageValues(locale, 1, 5), std::vector<double>{21.0});
        QCOMPARE(s.averageValues(locale).size(), size_t(2));
    }

    // The energy's tips: the other unit to three decimals, and the energy with its own unit.
    void conversionHints()
    {
        // Example: 83.144 kJ/mole gives the tip " Or, 19.87 kcal/mole " and the sweep tip " X =
        // 83.144  kJ/mole ".
        SharedValues shared;
        WindowSession s(shared);
        s.options.energy = "83.144";
        session::ConversionHint kJ = s.conversionHint(false, vez::NumberLocale{});
        QCOMPARE(QString::fromStdString(kJ.energyTip), QString(" Or, 19.87 kcal/mole "));
        QCOMPARE(QString::fromStdString(kJ.sweepTip), QString(" X = 83.144  kJ/mole "));
        s.options.energy = "20";
        s.options.unit = vez::EnergyUnit::Kcal;
        // This call differs in its first argument, the kcal unit, and a locale whose decimal mark
        // is a comma. The tips show "83,688" and a sweep tip with one more trailing blank.
        session::ConversionHint kcal = s.conversionHint(true, vez::NumberLocale{",", "."});
        QCOMPARE(QString::fromStdString(kcal.energyTip), QString(" Or, 83,688 kJ/mole "));
        QCOMPARE(QString::fromStdString(kcal.sweepTip), QString(" X = 20  kcal/mole  "));
    }

    // The last computation stays with the session without its callbacks and big lists.
    void keepsTheLastOutcome()
    {
        // Before any `keepOutcome`, `lastOutcome` is empty.
        SharedValues shared;
        WindowSession s(shared);
        QVERIFY(!s.lastOutcome());
        vez::ComputeRequest rq;
        rq.columnChoice = "Temp";
        // The progress callback is set only so the kept copy can be checked to lack it.
        rq.progress = [](bool) {};
        vez::ComputeOutcome out;
        out.vezText = "25.1";
        out.entries.push_back("1  20");
        // The outcome is moved in. The kept copy holds vezText and the request's columnChoice, but
        // neither its progress callback nor its entries.
        s.keepOutcome(rq, std::move(out));
        QVERIFY(s.lastOutcome());
        QCOMPARE(s.lastOutcome()->request.columnChoice, std::string("Temp"));
        QVERIFY(!s.lastOutcome()->request.progress);
        QCOMPARE(s.lastOutcome()->result.vezText, std::string("25.1"));
        QVERIFY(s.lastOutcome()->result.entries.empty());
    }
};

VEZ_TEST(WindowSessionTest)
#include "windowsessiontest.moc"
