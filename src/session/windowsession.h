#pragma once
// The main window's session: everything the window works on and decides, without a widget.
// It holds the loaded file, the lists, the option state, the shared values and the last
// outcome, keeps the re-entry rules of the option handlers, and answers each user command with
// the steps the window must take (session/answer.h). The window sets the options as its
// controls change, calls the command of the event, and applies the answer.
#include "engine/computerequest.h"
#include "engine/computerun.h"
#include "road/road.h"
#include "engine/csvformat.h"
#include "session/answer.h"
#include "session/graphplans.h"
#include "session/loadedfile.h"
#include "session/options.h"
#include "session/periodrows.h"
#include "session/sharedvalues.h"
#include "session/windowdata.h"
#include "graphs/plotframe.h"

#include <algorithm>
#include <functional>
#include <QString>
#include <optional>

namespace session {

// The main window's title, and with a file picked " - Using " and its name after it.
inline constexpr const char *kBaseTitle = "KALORIX  II - Mean Kinetic Temperature Calculation";
// The CSV frame's title while it holds an energy sweep's table of a list of readings.
inline constexpr const char *kSweepFrameTitle = "Process VEZ file";

// The program name of an outside program, as the launcher knows it ("" for none).
const char *editProgramName(EditProgram program);

// Whether a box showing `text` shows something: blanks and line ends alone are nothing.
bool showsText(const std::string &text);

// The last computation of the compute command: the request it ran (without its callbacks)
// and what it gave (without the lists, which the session keeps).
struct LastOutcome {
    vez::ComputeRequest request;
    vez::ComputeOutcome result;
};

// The compute command's start: the messages and the boxes its checks cleared, and the request
// when the run goes on.
struct ComputeStart {
    Answer answer;
    std::optional<vez::BuiltRequest> built;
};

// A table of results for the result file and the results grid: the compute command's, or an
// energy sweep's rows of energy and VEZ.
struct ResultTable {
    std::vector<std::vector<std::string>> rows;
    int columns = 2;
    int results = 1;
    bool sweep = true;
};

// What the window shows of the last result, as the answers left it: the table the results grid
// holds (the result file's header and rows), and the single VEZ with the degrees F beside it.
struct ShownResult {
    std::vector<std::string> header;
    ResultTable table;
    bool vezShown = true;  // the VEZ's box is on show
    std::string vez, fahrenheit;
};

// The tips of the energy box and the sweep box: the energy in the other unit, and the energy
// with its own unit.
struct ConversionHint {
    std::string energyTip;
    std::string sweepTip;
};

class WindowSession {
public:
    // `shared` is the program's: the change-folder window and the error report read it too.
    explicit WindowSession(SharedValues &shared) : shared(shared) {}
    WindowSession(const WindowSession &) = delete;
    WindowSession &operator=(const WindowSession &) = delete;

    WindowData data;
    Options options;
    SharedValues &shared;

    // ---- The loaded file and the last computation (for the windows that build on them) ----
    const vez::DataGrid &loadedGrid() const { return data.sourceGrid; }
    const vez::CsvFormat &loadedFormat() const { return m_file.format; }
    // The CSV file loaded: the format panel loads into it.
    LoadedFile &loadedFile() { return m_file; }
    const LoadedFile &loadedFile() const { return m_file; }
    // Readings converted from degrees F, by the box or by a header: their range texts in the
    // graph captions are cut to four decimals alike.
    bool fahrenheitReadings() const
    {
        const auto f = [](vez::TempUnit u) { return u == vez::TempUnit::Fahrenheit; };
        return shared.dataInF != 0
               || (options.csv() && (f(m_file.format.unit) || std::any_of(m_file.format.columnUnits.begin(), m_file.format.columnUnits.end(), f)));
    }
    void keepFormat(const vez::CsvFormat &format)
    {
        if (&format != &m_file.format)
            m_file.format = format;
    }
    const std::optional<LastOutcome> &lastOutcome() const { return m_last; }
    // Keeps the run's request and outcome; the big lists stay where the window moved them.
    void keepOutcome(const vez::ComputeRequest &request, vez::ComputeOutcome &&outcome);
    int exclusionCount() const { return options.exclusionCount(data.labelColumns); }
    // The computation the window runs, as it is logged, reported and opened again: the label
    // columns "detected" unless the box leaves out fewer than the load found, the time choices
    // only where the loaded file has timestamps.
    vez::Computation computation() const;

    // The tips for the energy as typed, in its unit; `extraBlank` adds the further blank that
    // the change handler and the default command append.
    ConversionHint conversionHint(bool extraBlank, const vez::NumberLocale &locale) const;

    // ---- What the graphs read (graphinputs.cpp) ----
    // The readings of list entries first .. first + count - 1, NaN for a blank value text.
    // While the list holds pairs, a text without a slash is a single reading, drawn as both low
    // and high; otherwise a pair is one reading, its midpoint.
    plot::SeriesValues listValues(size_t first, size_t count, const vez::NumberLocale &locale) const;
    plot::ReadingRange listRange(const plot::SeriesValues &v, const vez::NumberLocale &locale) const;
    // The temperature range of every graphed column over all data rows: the profiles of
    // different columns and the all-columns graph of one file share one axis.
    plot::ReadingRange gridRange(const vez::SeriesContext &ctx, const vez::NumberLocale &locale);
    // The row averages first .. first + count - 1, as far as the list reaches.
    std::vector<double> averageValues(const vez::NumberLocale &locale, size_t first = 0, size_t count = SIZE_MAX) const;

    // ---- The graph commands (graphcommands.cpp) ----
    // Plans the profile graph of the list into `plan`; false when the drawing stops, with the
    // steps of the stop in plan.stop. Raises the error of a list that has no graph.
    bool profileGraph(GraphUse use, const GraphTexts &texts, const vez::SeriesContext &ctx,
                      const vez::NumberLocale &locale, ProfilePlan &plan);
    // The same for the all-columns graph; `block`, the selected-range window's block of it.
    bool allColumnsGraph(GraphUse use, const GraphTexts &texts, const vez::SeriesContext &ctx,
                         const vez::NumberLocale &locale, std::optional<std::pair<size_t, size_t>> block,
                         AllColumnsPlan &plan);
    // The block `run` of the list spread over the selected-range window, on the profile's axis;
    // `readings` for its caption; with `overlay`, the block's row averages and the row legends.
    void selectedGraph(const plot::Run &run, long readings, bool overlay, const GraphTexts &texts,
                       const vez::NumberLocale &locale, SelectedPlan &plan) const;
    // The selected-range window's first reading and reading scale, for its readout.
    long selectedFirst = 0;
    double selectedScale = 0;
    // "Reading 12, row 14: 21.5" for the reading under the pointer at (x, y) of the plot
    // window or, with `selectedWindow`, of the selected-range window; "" off the readings.
    std::string hoverReadout(bool selectedWindow, double x, double y) const;
    // A press marked a block start on the graph now shown (the plot window's mouse).
    bool pressInDrawing = false;
    // A press at (x, y) on the graph being drawn again at reading scale `scale`: whether it
    // marks a block's start there, inside the frame: on the all-columns graph up to the list's
    // end; on the profile up to its last reading, which it selects.
    bool blockPressed(bool allColumns, double x, double y, double scale);
    // The block a release marks after such a press: its two ends in order, rounded to readings
    // and kept inside the list, and selected there; nothing for a block of fewer than two.
    std::optional<plot::Run> blockReleased();
    // The readings `entries` entries of the list stand for: two for a low/high pair.
    long readingsOf(size_t entries) const { return long(entries) * (shared.lowHighMode == 1 ? 2 : 1); }
    // The range the last graph kept for the graphs after it.
    void keepRange(const plot::ReadingRange &r);
    plot::ReadingRange keptRange() const;

    // ---- The reading list's commands and the green box (listcommands.cpp) ----
    // The user changed the list's selection: a block of two readings or more can be graphed.
    Answer listSelectionChanged() const;
    // Find: every reading whose text holds `typed` selected (exactly, blanks included) and
    // marked on the profile; nothing for a blank text.
    Answer find(const QString &typed);
    // The offer to edit the file listed (the list's double-click or the grid's).
    Answer offerToEditSource(bool fromList) const;
    // The green box (the results grid) grown when it is small, else small again.
    Answer greenBox() const;
    // The green box is grown, as the last answer that sized it left it.
    bool greenBoxGrown() const { return m_greenBoxGrown; }

    // ---- Re-entry ----
    // An option handler set from another's handler runs inside it; the computation they ask
    // for runs once, when the outermost one is done, with every option in its final state.
    void enterOption() { ++m_optionDepth; }
    // True when the outermost handler is done, it ended without error and a computation waits.
    bool leaveOption(bool ok);
    enum class ComputeAsk { Skip, Later, Now };
    // A handler asks for the computation: skipped while a file loads and sets the options
    // itself (unless `honourSuppress` is false), kept for later inside another handler.
    ComputeAsk askCompute(bool honourSuppress = true);
    // The compute command runs (also before the hourglass shows): no second run inside it.
    bool computing = false;
    // The hourglass shows: a computation or a reading file is under way, and the handlers that
    // would disturb its data do nothing.
    bool hourglass = false;
    // The hourglass shown or gone, as a command's steps say: the session's state first, and the
    // pointer follows it (showPointerWith).
    void setHourglass(bool on)
    {
        hourglass = on;
        if (m_showPointer)
            m_showPointer(on);
    }
    // How the hourglass shows (the window's pointer). Whoever else puts the pointer back sets
    // `hourglass` in turn.
    void showPointerWith(std::function<void(bool)> show) { m_showPointer = std::move(show); }
    // The busy state the handlers respect: the hourglass, or a computation that has not shown
    // it yet.
    bool busy() const { return hourglass || computing; }
    // A load that failed half-way still lets the options compute again afterwards.
    void loadFailed();

    // ---- The option cascade (optioncommands.cpp); `busy`: the hourglass shows ----
    Answer rowAverageChanged(bool busy);
    Answer rowLowHighChanged(bool busy);
    Answer excludeLabelsChanged(bool busy);
    Answer unequalTimeChanged(bool busy);
    Answer sweepChanged(bool busy);
    Answer allDataSetsChanged(bool busy);
    Answer columnTyped(bool busy);
    Answer columnPicked(bool busy);
    Answer dataSetChanged(bool busy);
    Answer dataInFChanged(bool busy);
    Answer pointsOnlyChanged();
    Answer sourceTypeChosen(SourceType type);

    // ---- The time choices of a file with timestamps (timechoices.cpp) ----
    // The time rule, the skip box, the period or the outage threshold changed: the format line
    // names the threshold, and a result shown is computed again.
    Answer timeChoiceChanged(bool busy, bool resultShown);
    // The time line's fields changed to `chosen`: the options take them, and the answer is
    // timeChoiceChanged's.
    Answer timeChoicesChosen(const TimeChoices &chosen)
    {
        options.takeTimeChoices(chosen);
        return timeChoiceChanged();
    }
    // The line that says how the loaded file was read, empty before a file is read.
    std::string formatLine() const;
    // The grid the computation reads and the graphs draw, and its rows: the loaded file, or
    // its rows within the period of the last computation.
    const vez::DataGrid &computedGrid() const;
    const vez::CsvFormat &computedFormat() const;
    int computedRows() const;
    const std::vector<int> *computedFileRows() const;  // null: the grid's rows are the file's
    // The name the result file's trailer gives the source: the file, and the period after it.
    std::string trailerName(const std::string &fileName) const;

    // ---- The compute command (loadcommands.cpp) ----
    // The request reads the grid as `format` found it.
    ComputeStart computeStarts(const vez::NumberLocale &locale, const vez::CsvFormat *format);

    // ---- The compute run and its end (computecommands.cpp) ----
    // A row option works on all columns: "All columns" is picked (its handler runs, and cannot
    // start a second run inside this one).
    Answer rowOptionsTakeAllColumns(const vez::ComputeRequest &request) const;
    // The run's start in the main mode; `columnForced`: the answer above picked "All columns".
    Answer mainRunStarts(vez::ComputeRequest &request, bool columnForced);
    // What the window shows of the run: the session takes the lists, the converted columns and
    // the outcome (lastOutcome); a stop walks its row, else the results table follows.
    Answer mainRunEnded(const vez::ComputeRequest &request, vez::ComputeOutcome &&outcome);
    // The run itself, on the request the answers above prepared: the one road's second half.
    vez::RoadOutcome run(vez::ComputeRequest &request) const;
    // One result per energy from the time-weighted series: no hourglass, no count, no graph.
    Answer unequalRunStarts(const vez::ComputeRequest &request) const;
    Answer unequalRunEnded(const vez::ComputeRequest &request, vez::ComputeOutcome &&outcome);
    // The table the last answer's ShowResultTable step writes.
    const ResultTable &resultTable() const { return m_resultTable; }

    // ---- Recalculate (recalccommand.cpp) ----
    // Nothing to do while busy or without readings listed.
    bool canRecalculate(bool busy) const { return !busy && !data.readings.empty(); }
    // The VEZ of the listed readings with the energy now typed, the profile drawn again with the
    // selected block, and the sweep. `listNumbers`: the separators of the loaded CSV file.
    Answer recalculate(const vez::NumberLocale &locale, const vez::NumberLocale &listNumbers);

    // ---- A classical reading file (classicalcommand.cpp) ----
    // Its lines into the reading list, the VEZ at once, the profile graph and the sweep.
    Answer readingFile(const QString &path, const vez::NumberLocale &locale);

    // ---- A CSV file read into the grid (loadcommands.cpp) ----
    // The options set during a load run their handlers without computing.
    void loadStarts() { shared.suppressRecompute = 1; }
    // Formats the grid for its view, with the format found, and counts its columns and rows.
    void fileRead(const vez::CsvFormat &format);
    // The same for the file the format panel loaded into loadedFile().
    void fileRead() { fileRead(m_file.format); }
    // Content that cannot be read for sure: nothing stays loaded.
    void fileRefused();
    // The label columns, the choices and the computation that end a load; the load is over
    // once the answer is applied (loadDone).
    Answer fileLoaded();
    void loadDone() { shared.suppressRecompute = 2; }

    // ---- What the window shows, as the session's answers left it (viewstate.cpp) ----
    // The window applied `step` of an answer: the session keeps what it made visible.
    void applied(const Step &step);
    // The window walked the row of `stop` (session/stopplan.h).
    void stopWalked(Stop stop);
    // The results grid shows the result file.
    bool resultShown() const { return m_resultShown; }
    // The table last shown in the results grid (on show while resultShown()) and the VEZ shown.
    const ShownResult &shownResult() const { return m_shown; }
    // The energy box changed: the degrees F beside the VEZ go (the VEZ stays until a key).
    void fahrenheitCleared() { m_shown.fahrenheit.clear(); }
    // Recalculate is offered (a list of readings is on show).
    bool recalcOffered() const { return m_recalcOffered; }
    // A CSV file is loaded: its frame shows (for a reading file it holds the sweep's table).
    bool csvLoaded() const { return options.csv() && m_csvFrameShown; }
    // The file list shows `entry` (picked by the user or by code; empty: none).
    void fileListed(const QString &entry) { m_listed = entry; }
    // The file list's entry, and whether it names a file.
    const QString &listedFile() const { return m_listed; }
    bool fileListed() const { return !m_listed.isEmpty(); }
    // Readings are listed (the reading list holds entries).
    bool readingsListed() const { return data.readings.count() > 0; }
    // The file being computed: the CSV file loaded, else the listed one in the data folder;
    // absolute, with this system's separators.
    QString computedPath() const;
    // The stop's message as it shows: the no-data stop names the file it read (never an earlier
    // one), under its first line.
    vez::Message stopMessage(Stop stop, const vez::Message &message) const;
    // A key typed into the energy box: the result it no longer matches goes.
    Answer energyTyped() const;
    // The energy's unit changed: the result goes and the pointer is normal again.
    Answer unitChanging() const;
    // Once the change of unit is said: the VEZ and its degrees F go.
    Answer unitChanged() const
    {
        Answer a;
        return a.add(Act::ClearResult);
    }
    // "Default" confirmed: the energy back to its default in kJ/mole (the graphs' captions name
    // it so), its tips, the graph and the result gone, and the readings listed recalculated.
    Answer energyDefaulted() const;
    // Once that is done: a CSV file still loaded is computed again with the default energy.
    Answer defaultComputes() const;
    // A computation starts its run: the results grid and the reading list hide until it ends.
    Answer runHides() const;
    // A CSV file starts loading: nothing of the file before stays on show.
    Answer fileLoading() const;
    // The file is read: its grid and its frame show in place of the equation, and the line
    // that says how it was read (with the outage threshold chosen).
    Answer fileShown() const;
    // The choices of a file with timestamps changed, as the session sees the window now.
    Answer timeChoiceChanged() { return timeChoiceChanged(hourglass, m_resultShown); }

    // ---- The data folder and picking a file (foldercommands.cpp) ----
    vez::Message refreshQuestion() const;
    // After a yes: `pathCaption` is what the folder line shows.
    Answer refresh(const QString &pathCaption);
    Answer changeFolderClears();
    Answer folderChosen(const QString &folder);
    // The change-folder window found the data folder missing: the message, and the program's
    // folder becomes the data folder.
    vez::Message folderMissing(const QString &programFolder);
    // The file listed is picked; `busy`: the hourglass shows or a computation runs.
    Answer pickFile(bool busy);
    // A file named on the command line or handed over by a later start: its folder becomes the
    // data folder for this run, and the file is picked as the user picks it.
    Answer handOver(const QString &path);

private:
    // "All columns" and the columns after the `exclusion` label columns.
    Step columnChoices(int exclusion) const;
    void measureSourceColumns();
    void markLabelColumn(int col);
    void takeFolder(const QString &pathCaption, Answer &a);
    const char *filePattern() const;
    // The period of a computation: the grid and format it reads (the file's rows within the
    // period), or the message that stops it.
    std::optional<vez::Message> choosePeriod(const vez::DataGrid *&grid, const vez::CsvFormat *&format);
    // The loaded file's format and its period's name the options' outage threshold.
    void formatTakesThreshold();

    plot::Captions baseCaptions(const GraphTexts &texts) const;
    // A smallest reading above 100 degrees: most likely decimal commas read as digit groups.
    bool decimalCommaStop(const plot::ReadingRange &r, int blankLines, Answer &stop) const;
    // The shared end of both run modes: the results table shown, the list and the graphs.
    Answer &finishRun(Answer &a, const vez::ComputeOutcome &out);
    Answer &runStopped(Answer &a, const vez::ComputeOutcome &out) const;

    LoadedFile m_file;
    std::function<void(bool)> m_showPointer;
    int m_detectedLabels = 0;  // the label columns the load found
    std::optional<LastOutcome> m_last;
    PeriodRows m_period;
    ResultTable m_resultTable;
    int m_optionDepth = 0;
    bool m_computePending = false;
    bool m_resultShown = false;
    bool m_recalcOffered = false;
    bool m_csvFrameShown = false;
    bool m_greenBoxGrown = false;
    std::vector<std::string> m_openedHeader;  // the header of the result file opened last
    QString m_listed;                         // the file list's entry
    ShownResult m_shown;
};

} // namespace session
