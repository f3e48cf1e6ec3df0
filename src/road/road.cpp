#include "road/road.h"

#include "engine/classicalfile.h"
#include "engine/columnreadings.h"
#include "engine/computerequest.h"
#include "engine/formula.h"
#include "engine/localzone.h"
#include "engine/parallel.h"
#include "engine/messages.h"
#include "engine/rowtimes.h"
#include "engine/timestamps.h"
#include "engine/timeseries.h"

#include <algorithm>
#include <stdexcept>

namespace vez {

bool readsAsTimestamp(std::string_view cell)
{
    const StampKind kind = parseStamp(trimBlanks(cell), DateOrder::Unknown).kind;
    return kind == StampKind::DateTime || kind == StampKind::DateOnly || kind == StampKind::TimeOnly;
}

void takeThreshold(const Computation &c, CsvFormat &format) { format.maxGap = c.maxGapSeconds.value_or(0); }

Source::Delimited FileSource::delimited()
{
    if (!m_loaded) {
        m_loadDelimited(m_grid, m_format);
        m_loaded = true;
    }
    return {m_grid, m_format, true};
}

namespace {

// The rows of the period: cut in place where the source allows it, else into `held`.
const DataGrid *cutPeriod(const Computation &c, const std::string &name, Source::Delimited &in,
                          const RoadOptions &o, std::shared_ptr<DataGrid> &held, std::shared_ptr<CsvFormat> &heldFormat, CsvFormat *&format,
                          std::vector<int> &fileRows, std::string &periodText)
{
    if (!c.hasPeriod())
        return &in.grid;
    DataGrid *out = &in.grid;
    if (!in.mayCut) {
        held = std::make_shared<DataGrid>();
        out = held.get();
        heldFormat = std::make_shared<CsvFormat>();
        format = heldFormat.get();
    }
    const PeriodWords words{PeriodWords::Place::Command, o.fromName, o.toName};
    PeriodCut cut = cutTypedPeriod(c.from, c.to, LocalZone(c.zone), words, in.grid, in.format, *out, *format);
    // Texts that are no period are a mistake in the call: raised, as run() promises.
    if (cut.stop == PeriodCut::Stop::NoPeriod)
        throw std::invalid_argument(cut.why(words));
    if (cut.stop != PeriodCut::Stop::None)
        throw RequestStop{cut.refusal(words, name)};
    fileRows = std::move(cut.rows);
    periodText = std::move(cut.text);
    return out;
}

ComputeRequest request(const Computation &c, const std::string &name, const DataGrid &grid, const CsvFormat &format,
                       const RoadOptions &o, std::vector<Message> &notes)
{
    BuiltRequest built = buildRequest(c, grid, &format, o);
    ComputeRequest &rq = built.request;
    if (c.column != kAllColumns && std::find(rq.columnItems.begin(), rq.columnItems.end(), c.column) == rq.columnItems.end())
        throw std::invalid_argument("no column \"" + c.column + "\" in " + name);
    for (RequestNote &n : built.notes) {
        // Without the time column the box would speak of, a caller may stop instead of going on.
        if (o.noTimeColumnStop && n.cleared == RequestNote::Cleared::UnequalTime && format.timeLabels == 0
            && !readsAsTimestamp(grid.cell(1, 1)) && !readsAsTimestamp(grid.cell(2, 1)))
            throw RequestStop{*o.noTimeColumnStop};
        notes.push_back(std::move(n.message));
    }
    rq.threads = o.threads;
    rq.readingMemo = o.readingMemo;
    rq.keepColumns = o.keepColumns;
    rq.buildDisplay = o.display;
    rq.averageNumbers = o.averageNumbers;
    return std::move(rq);
}

RoadStop stopWith(RoadStop::Kind kind, std::string where, std::optional<Message> message)
{
    RoadStop s;
    s.kind = kind;
    s.where = std::move(where);
    s.message = std::move(message);
    return s;
}

std::optional<RoadStop> stopOf(const ComputeOutcome &out)
{
    if (!out.refusal.empty())
        return stopWith(RoadStop::Kind::Refusal, out.refusal, {});
    if (out.stop == StopKind::Error) {
        RoadStop s = stopWith(RoadStop::Kind::Error, {}, {});
        s.errorNumber = out.errorNumber;
        s.errorDetail = out.errorDetail;
        return s;
    }
    if (out.stopped())
        return stopWith(RoadStop::Kind::Stopped, {}, out.message);
    if (std::none_of(out.results.begin(), out.results.end(), [](const auto &r) { return r.has_value(); }))
        return stopWith(RoadStop::Kind::NoData, {}, messages::noData());
    return std::nullopt;
}

// The time analysis of each column series, handed over by the computation (each thread its
// own slot): no second conversion of the readings. The row times are worked out when the first
// series comes, once the computation has let the file's text go.
class SeriesTimeCollector {
public:
    // `ownStamps`: the file's format when its stamps by row are the run's alone, let go once read.
    SeriesTimeCollector(const Computation &c, const DataGrid *grid, const CsvFormat *format, size_t series,
                        CsvFormat *ownStamps)
    {
        if (series == 0 || !format->hasTimes())
            return;
        // Every row must have its time, or there are no row times to weigh with.
        m_rows = grid->rowsInUse();
        if (m_rows <= 0 || format->times.size() <= size_t(m_rows))
            return;
        for (int r = 1; r <= m_rows; ++r)
            if (format->times[size_t(r)] == kNoTime)
                return;
        m_zone.emplace(c.zone);
        m_grid = grid;
        m_format = format;
        m_ownStamps = ownStamps;
        m_options = timeAnalysisOptions(c, *m_zone);
        m_options.keepWindows = false;  // the outcome keeps the best window alone
        m_series.resize(series);
    }
    bool active() const { return !m_series.empty(); }
    // Called one series at a time (SeriesCollector::ByRow): its timed series is the largest
    // thing a long file's run makes, and the other threads' sums go on beside it.
    void add(int index, ColumnReadings &byRow)
    {
        if (index < 0 || size_t(index) >= m_series.size())
            return;
        if (m_format) {
            m_times = rowTimes(*m_grid, *m_format, m_rows, *m_zone).times;
            m_options.series.nominal = nominalInterval(m_times);
            m_format = nullptr;
            if (m_ownStamps)
                m_ownStamps->times = {};
        }
        // The readings where they lie, as the run converted them; they go once the series holds
        // them. The figures need no rows.
        TimedSeriesOptions options = seriesOptions(m_options);
        options.keepRows = false;
        TimedSeries series = timedSeries(m_times, byRow, options);
        byRow.code.release();
        std::vector<double>().swap(byRow.plain);
        ProbeAnalysis a = analyseSeries(std::move(series), m_options);
        SeriesTimes t;
        t.readings = a.hasReadings();
        t.knownSeconds = a.series.totalWeight();
        t.unknownSeconds = a.series.unknownSeconds;
        t.stats = a.stats;
        t.rolling = std::move(a.rolling);
        t.limits = std::move(a.limits);
        t.verdicts = std::move(a.verdicts);
        m_series[size_t(index)] = std::move(t);
    }
    std::vector<std::optional<SeriesTimes>> take() { return std::move(m_series); }

private:
    std::optional<LocalZone> m_zone;
    int m_rows = 0;
    const DataGrid *m_grid = nullptr;
    const CsvFormat *m_format = nullptr;  // until the row times are read from it
    CsvFormat *m_ownStamps = nullptr;
    std::vector<double> m_times;
    TimeAnalysisOptions m_options;
    std::vector<std::optional<SeriesTimes>> m_series;
};

// Every graphed column of the rows computed (those after the label columns), where the run
// converted those of its range alone: a file's graphs draw on the range of them all, and its
// all-columns graph draws them all. The run's own columns are kept as it converted them.
void keepGraphedColumns(const ComputeRequest &rq, std::vector<PlotColumn> &columns)
{
    const int first = rq.exclusionCount + 1, last = rq.dataColumnCount;
    std::vector<PlotColumn> all(size_t(std::max(0, last - first + 1)));
    for (PlotColumn &p : columns)
        if (p.col >= first && p.col <= last)
            all[size_t(p.col - first)] = std::move(p);
    const SeriesContext ctx{*rq.grid, rq.dataRowCount, rq.dataInF, rq.cellNumbers.value_or(rq.locale), rq.columnUnits,
                            rq.fileRows.empty() ? nullptr : &rq.fileRows};
    WorkerPool pool(rq.threads);
    convertMissingColumns(
        ctx, first, last, pool, [&](int c) { return all[size_t(c - first)].col != c; },
        [&](PlotColumn &&p) { all[size_t(p.col - first)] = std::move(p); });
    columns = std::move(all);
}

// The run of a built request, with the figures and the time analysis the caller asked for.
// `ownStamps`: the file's format, when its stamps by row are the run's alone (let go once read).
void finishRun(const Computation &c, ComputeRequest &rq, const RoadOptions &o, RoadOutcome &r, CsvFormat *ownStamps = nullptr)
{
    r.dataColumnCount = rq.dataColumnCount;
    r.exclusionCount = rq.exclusionCount;
    r.dataRowCount = rq.dataRowCount;
    r.dataSetIndex = rq.dataSetIndex;
    r.dataInF = rq.dataInF;
    const bool timeFigures = o.timeFigures && r.format && r.grid && !rq.unequalTime;
    SeriesTimeCollector times(c, r.grid, r.format, timeFigures ? size_t(std::max(1, rq.dataColumnCount)) : 0,
                              ownStamps);
    // The request holds what it read of the stamps: the file's stamps by row go before the
    // largest arrays are made, or once the time analysis has read them.
    if (ownStamps && !times.active())
        ownStamps->times = {};
    SeriesCollector series;
    if (o.figures || times.active())
        series.attach(rq, times.active() ? SeriesCollector::ByRow([&times](int index, ColumnReadings &byRow) {
                                               times.add(index, byRow);
                                           })
                                         : nullptr);
    r.compute = runCompute(rq);
    if (ownStamps)
        ownStamps->times = {};
    r.stop = stopOf(r.compute);
    if (r.stop)
        return;
    if (!r.compute.skippedTimeRows.empty())
        r.skippedRows = skippedRowsText(r.compute.skippedTimeRows, r.compute.missingTimeRows);
    if (o.keepColumns && rq.grid && !r.compute.unequalTimeMode)
        keepGraphedColumns(rq, r.compute.columns);
    if (o.figures)
        r.figures = series.figures(rq, r.compute);
    if (!r.compute.unequalTimeMode)
        r.times = times.take();
}

void runDelimited(const Computation &c, Source &source, const RoadOptions &o, RoadOutcome &r)
{
    Source::Delimited in = source.delimited();
    takeThreshold(c, in.format);
    if (o.loaded)
        o.loaded(in.format);
    r.formatLine = in.format.line();
    if (!in.format.leftOut.empty())
        r.leftOutText = in.format.leftOutText();
    CsvFormat *format = &in.format;
    std::vector<int> fileRows;
    r.grid = cutPeriod(c, r.name, in, o, r.periodGrid, r.periodFormat, format, fileRows, r.period);
    r.format = format;
    ComputeRequest rq = request(c, r.name, *r.grid, *format, o, r.notes);
    rq.fileRows = std::move(fileRows);
    // A file read for this run alone, whose cells no one shows or draws after it: its text goes
    // once the computation has its readings.
    if (in.mayCut && !o.display && !o.keepColumns && !o.keepStamps)
        rq.cellsDone = [&grid = in.grid] { grid.clear(); };
    finishRun(c, rq, o, r, in.mayCut && !o.keepStamps ? format : nullptr);
}

void runList(const Computation &c, Source &source, const RoadOptions &o, RoadOutcome &r)
{
    TextList text = source.lines();
    ClassicalList list;
    ClassicalResult cr;
    if (o.display) {
        list = readClassicalLines(text, c.fahrenheit, o.locale);
        text.clear();  // the entries hold the readings from here on
        if (!list.stop)
            cr = computeClassical(list, c.energy, c.kcal(), c.sweep, o.locale);
    } else {
        // No reading list to show: the readings come straight from the lines.
        cr = computeClassicalLines(text, c.fahrenheit, c.energy, c.kcal(), c.sweep, o.locale, list);
        text.clear();
    }
    if (list.stop) {
        r.stop = stopWith(RoadStop::Kind::Stopped, {}, list.stop);
        return;
    }
    if (cr.stop) {
        RoadStop s = stopWith(RoadStop::Kind::Stopped, {}, cr.stop);
        s.ofListFormula = true;
        s.plausibility = cr.plausibilityStop;
        s.listDecimal = list.decimal;
        r.stop = std::move(s);
        return;
    }
    r.figures = readingListFigures(cr.readings, cr.result, c.sweep, cr.sweepResults, cr.sweep);
    ClassicalTable table = classicalTable(cr, c.sweep);
    r.compute.header = std::move(table.header);
    r.compute.table = std::move(table.rows);
    r.compute.entries = std::move(list.entries);
    r.compute.lowHighMode = list.lowHighMode;
    r.compute.averages = cr.averages;
    r.compute.vezText = cr.vezText;
    r.compute.fahrenheitText = cr.fahrenheitText;
    r.compute.activationEnergyText = cr.activationEnergyText;
    r.dataInF = c.fahrenheit;
}

} // namespace

BuiltRequest buildRequest(const Computation &c, const DataGrid &grid, const CsvFormat *format, const RoadOptions &o)
{
    ComputeChoices choices = computeChoices(c);
    if (!c.to.empty())
        choices.periodEnd = periodOf(c, LocalZone(c.zone), o.fromName, o.toName).to;
    return buildComputeRequest(grid, choices, o.locale, format);
}

RoadOutcome run(const Computation &c, Source &source, const RoadOptions &options)
{
    RoadOutcome r;
    r.computation = c;
    r.name = source.name();
    if (c.csv())
        runDelimited(c, source, options, r);
    else
        runList(c, source, options, r);
    return r;
}

RoadOutcome run(const Computation &c, const std::string &name, ComputeRequest &request, const RoadOptions &options)
{
    RoadOutcome r;
    r.computation = c;
    r.name = name;
    r.grid = request.grid;
    finishRun(c, request, options, r);
    return r;
}

std::vector<ProbeTimes> analyseTimes(const Computation &c, Source &source, const LocalZone &zone, const RoadOptions &options)
{
    Source::Delimited in = source.delimited();
    return analyseTimes(c, source.name(), in.grid, in.format, zone, options);
}

std::vector<ProbeTimes> analyseTimes(const Computation &c, const std::string &name, const DataGrid &grid,
                                     const CsvFormat &format, const LocalZone &zone, const RoadOptions &options)
{
    return analyseTimes(name, c.exclude.value_or(-1), c.fahrenheit, timeAnalysisOptions(c, zone, options.fromName, options.toName),
                        zone, grid, format, options.keepReadings);
}

} // namespace vez
