#pragma once
// The one road from a source to a result: whoever computes (vezcalc's single file, its summary,
// its report and its statistics, the window's session, the Python module) hands a Computation
// and a Source to vez::run and gets back everything a result is made of: the results table,
// the stops, the per-series figures, the time analysis, what the log entry and the report
// state. The road converts no setting of its own: the computation says everything.
//
// The road holds the readings once. A source keeps its grid and lends it; a period is cut in
// place when the source allows it (a file read for this run) and into a grid of the period's
// rows alone otherwise (the window's grid, which stays on show).
#include "engine/computation.h"
#include "engine/computerequest.h"
#include "engine/computerun.h"
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/message.h"
#include "engine/probetimes.h"
#include "engine/readinglist.h"
#include "engine/seriesfigures.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vez {

class ReadingMemo;

// Where a computation's readings come from. The road asks once, in this order: the name, then
// the readings (`delimited` for a CSV computation, `lines` for a reading list). A source read
// as a stream answers the same calls; the road takes nothing from it before it needs it, and
// the grid it lends stays the source's.
class Source {
public:
    virtual ~Source() = default;
    // The source as messages name it (the file as given).
    virtual const std::string &name() const = 0;

    // A delimited file's grid and the format it was read with, lent for the run. Raises what
    // the load raises (ReadRefusal, RefusedFile, FileRefused, VezError).
    struct Delimited {
        DataGrid &grid;
        CsvFormat &format;
        bool mayCut;  // the road may cut the grid to a period in place (no one else shows it)
    };
    virtual Delimited delimited() = 0;
    // A reading list's lines, handed over (the road keeps them no longer than it reads them).
    virtual TextList lines() = 0;
};

// A grid already read (the window's, or a caller's own), lent to the road as it is.
class LoadedSource : public Source {
public:
    LoadedSource(std::string name, DataGrid &grid, CsvFormat &format, bool mayCut)
        : m_name(std::move(name)), m_grid(grid), m_format(format), m_mayCut(mayCut) {}
    const std::string &name() const override { return m_name; }
    Delimited delimited() override { return {m_grid, m_format, m_mayCut}; }
    TextList lines() override { return {}; }

private:
    std::string m_name;
    DataGrid &m_grid;
    CsvFormat &m_format;
    bool m_mayCut;
};

// A file read when the road asks for it, by the caller's loaders (vezcalc reads files and
// standard input its own way). The grid is this source's alone, so a period is cut in place.
class FileSource : public Source {
public:
    using LoadDelimited = std::function<void(DataGrid &grid, CsvFormat &format)>;
    using LoadLines = std::function<TextList()>;
    FileSource(std::string name, LoadDelimited delimited, LoadLines lines = {})
        : m_name(std::move(name)), m_loadDelimited(std::move(delimited)), m_loadLines(std::move(lines)) {}
    const std::string &name() const override { return m_name; }
    Delimited delimited() override;
    TextList lines() override { return m_loadLines ? m_loadLines() : TextList{}; }

private:
    std::string m_name;
    LoadDelimited m_loadDelimited;
    LoadLines m_loadLines;
    DataGrid m_grid;
    CsvFormat m_format;
    bool m_loaded = false;
};

// What the caller wants of the run beyond its results table; how it is carried out is the
// road's.
struct RoadOptions {
    // The period's ends as the caller's messages name them.
    std::string fromName = "--from", toName = "--to";
    // Where the unequal-time check clears the box and the file has no time column at all, the
    // run stops with this message (a script asked for time weights); unset: it goes on with
    // the box cleared, as the window does.
    std::optional<Message> noTimeColumnStop;
    NumberLocale locale;       // the machine's number settings (the typed energy, a list's numbers)
    // Called once the source is read, before anything is cut or computed (what was read).
    std::function<void(const CsvFormat &format)> loaded;
    bool figures = false;      // the per-series figures
    bool timeFigures = false;  // the time analysis of each column series (a file with stamps)
    bool keepColumns = false;  // every graphed column converted, for the graphs (compute.columns)
    bool display = false;      // the single result's reading list and row averages, for a profile
    bool keepStamps = false;   // the file's stamps stay in its format after the run (a report's time analysis)
    bool averageNumbers = false;  // the display's row averages as numbers (ComputeOutcome::averageValues)
    bool keepReadings = false; // the time analysis keeps each probe's readings and windows (a graph draws them)
    int threads = 2;
    ReadingMemo *readingMemo = nullptr;
};

// A run that gives no result: content refused (`where`), an unforeseen error (its number and
// detail), a stop of the formula or of a reading list (its box), or no series computed.
struct RoadStop {
    enum class Kind { Refusal, Error, Stopped, NoData } kind = Kind::NoData;
    std::string where;
    std::optional<Message> message;
    int errorNumber = 0;
    std::string errorDetail;
    // A stop of a reading list's formula (not of reading its lines): past the plausibility
    // limit or not, and the list's own decimal sign.
    bool ofListFormula = false;
    bool plausibility = false;
    char listDecimal = 0;
};

// A request the road cannot make: the run stops with the message (a period with no rows or no
// stamps, time weights on a file without times).
struct RequestStop {
    Message message;
};

// The log entry's inputs: the computation as it ran, and its results table or its stop.
struct LogInputs {
    Computation computation;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The report's inputs beyond the log's: the file's format and what its graphs are drawn from.
struct ReportInputs {
    std::string formatLine;
    const ComputeOutcome *outcome = nullptr;   // the run (every graphed column with keepColumns)
    const DataGrid *grid = nullptr;            // the rows computed
    int dataSetIndex = 0;
    bool dataInF = false;
};

// A column series' time analysis as the outcome keeps it: its figures, without its readings
// and windows (a long file's series never hold them all at once).
struct SeriesTimes {
    bool readings = false;       // the series has readings
    double knownSeconds = 0;     // the time its readings stand for
    double unknownSeconds = 0;   // outages and empty cells
    ProbeStats stats;
    RollingVez rolling;          // its best window (end and meanTerm empty)
    std::optional<LimitAnalysis> limits;
    std::vector<ExcursionVerdict> verdicts;
};

struct RoadOutcome {
    Computation computation;
    std::string name;                 // the source's name
    std::string formatLine;           // how the file was read (CsvFormat::line)
    std::string leftOutText;          // what the load left out, or empty
    std::string period;               // the period as the result file's trailer names it
    std::vector<Message> notes;       // the boxes after which the run went on
    int dataColumnCount = 0, exclusionCount = 0, dataRowCount = 0;
    int dataSetIndex = 0;
    bool dataInF = false;
    std::string skippedRows;          // time-weighted rows skipped, as a note; empty for none

    ComputeOutcome compute;           // the results table (header, table) and the display
    std::optional<RoadStop> stop;
    std::vector<SeriesFigures> figures;          // with RoadOptions::figures
    std::vector<std::optional<SeriesTimes>> times;  // by series index, with timeFigures
    // The rows computed: the source's grid, or the period's rows where the source's grid could
    // not be cut in place (then held here). Valid while the source and the outcome live; empty
    // where a run that shows and draws nothing let a file's cells go once it had its readings.
    const DataGrid *grid = nullptr;
    const CsvFormat *format = nullptr;  // as the rows computed were read
    std::shared_ptr<DataGrid> periodGrid;
    std::shared_ptr<CsvFormat> periodFormat;

    const std::vector<std::string> &header() const { return compute.header; }
    const std::vector<std::vector<std::string>> &table() const { return compute.table; }
    bool ok() const { return !stop; }
    LogInputs logInputs() const { return {computation, compute.header, compute.table}; }
    ReportInputs reportInputs() const { return {formatLine, &compute, grid, dataSetIndex, dataInF}; }
};

// The one road. Raises, before anything is computed, what the source's load raises,
// RequestStop, std::invalid_argument (no column of the chosen name, a period that is none) and
// VezError (an energy past the range of a double); a stop of the run itself is the outcome's.
RoadOutcome run(const Computation &c, Source &source, const RoadOptions &options = {});

// The request of `c` over `grid` as `format` read it (null: a grid of cells alone), the rows of
// its period where it has one (the period's end closes their last time step), with the notes of
// the checks that cleared a box for the caller to say. Takes the locale and the period's names
// from `options`.
BuiltRequest buildRequest(const Computation &c, const DataGrid &grid, const CsvFormat *format, const RoadOptions &options = {});

// The road's second half, for a caller that builds the request of `c` itself and shows what
// happens before the long run (the window's session asks about the boxes a check clears and
// opens the result file first). `name` names the source.
RoadOutcome run(const Computation &c, const std::string &name, ComputeRequest &request, const RoadOptions &options = {});

// The time analysis of every probe of the source over its stamps (vezcalc --stats, the report
// of record's time section): raises as run does, and TimeStatsStop.
std::vector<ProbeTimes> analyseTimes(const Computation &c, Source &source, const LocalZone &zone,
                                     const RoadOptions &options = {});
// The same over rows already read (the window's file or its period's rows), `name` naming them
// in a stop.
std::vector<ProbeTimes> analyseTimes(const Computation &c, const std::string &name, const DataGrid &grid,
                                     const CsvFormat &format, const LocalZone &zone, const RoadOptions &options = {});

// The format as the computation reads it: its line names the computation's outage threshold
// (unset: twice the nominal interval). vezcalc's load and the window's loaded file alike.
void takeThreshold(const Computation &c, CsvFormat &format);

// Is the cell a time, a date or both, read as the program reads timestamps.
bool readsAsTimestamp(std::string_view cell);

} // namespace vez
