#include "cli/reportcontent.h"

#include "cli/cliinput.h"
#include "cli/clirequest.h"
#include "cli/timestats.h"
#include "road/road.h"
#include "engine/classicalfile.h"
#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/vezerror.h"
#include "graphs/allcolumnsgraph.h"
#include "graphs/gridrange.h"
#include "graphs/listvalues.h"
#include "graphs/profilegraph.h"
#include "report/computedfile.h"
#include "source/systemlocale.h"

#include <QDate>
#include <QFileInfo>
#include <QLocale>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

std::string fileName(const CliArgs &a)
{
    return isStandardInput(a.file) ? a.file : QFileInfo(QString::fromLocal8Bit(a.file.c_str())).fileName().toStdString();
}

plot::Captions baseCaptions(const std::string &dataSelection, const std::string &dataSet, bool csv)
{
    plot::Captions t;
    t.dateLine = QLocale::system().toString(QDate::currentDate(), QLocale::LongFormat).toStdString();
    if (csv)
        t.dataLine = plot::dataLine(dataSelection, dataSet);
    return t;
}

// The row averages the run kept: as numbers where it made them so, else read from its texts
// into `room`.
std::span<const double> averageValues(const vez::ComputeOutcome &run, std::vector<double> &room)
{
    if (!run.averageValues.empty())
        return run.averageValues;
    const vez::NumberLocale locale = SystemLocale::numbers();
    room.reserve(run.averages.size());
    for (std::string_view t : run.averages)
        room.push_back(vez::convertReading(t, locale));
    return room;
}

// The profile of the run's reading list, as the window draws it after a computation: a list of
// low/high pairs with the midpoints (the run's averages) laid over it. A CSV file's profile takes
// the range of its graphed columns (`gridRange`); a reading list's the range of its own readings.
RecordReport::Graph profile(const vez::ComputeOutcome &run, bool pairs, const plot::Captions &base, bool dataInF,
                            const std::optional<plot::ReadingRange> &gridRange, const CliArgs &a)
{
    const vez::NumberLocale locale = SystemLocale::numbers();
    const vez::TextList &entries = run.entries;
    const plot::SeriesValues values = plot::listValues(entries, 0, entries.size(), pairs, locale);
    std::vector<double> room;
    const std::span<const double> midpoints = pairs ? averageValues(run, room) : std::span<const double>();
    const plot::ReadingRange range = gridRange ? *gridRange : plot::valuesRange(values, dataInF, locale);
    plot::ProfileGraph g;
    g.values = &values;
    g.captions = base;
    g.captions.line1 = plot::vezCaption(run.vezText, run.fahrenheitText, long(values.size()) * (pairs ? 2 : 1), range, locale);
    g.captions.line2 = plot::energyCaption(run.activationEnergyText, fileName(a));
    g.axis = plot::axisRange(range.max, range.min, locale);
    g.vez = plot::vezValue(run.vezText, locale);
    g.overlay = pairs;
    g.averages = midpoints;
    return RecordReport::graph(QStringLiteral("Temperature profile"),
                               [&](Canvas &c) { plot::drawProfile(c, g, locale); });
}

// The range of every graphed column, as the run kept them (keepForReport).
plot::ReadingRange columnsRange(const vez::RoadOutcome &out)
{
    const std::vector<vez::PlotColumn> &columns = out.compute.columns;
    const int first = out.exclusionCount + 1;
    return plot::gridRange(first, out.dataColumnCount,
                           [&](int c) -> const vez::PlotColumn & {
                               static const vez::PlotColumn none;  // a run that kept no columns (time-weighted by a column)
                               return size_t(c - first) < columns.size() ? columns[size_t(c - first)] : none;
                           },
                           out.dataInF, SystemLocale::numbers());
}

// Every graphed column on one axis, data set `k`.
RecordReport::Graph allColumns(const vez::DataGrid &grid, const vez::ComputeOutcome &out, int k,
                               const plot::ReadingRange &range, const CliArgs &a)
{
    const vez::NumberLocale locale = SystemLocale::numbers();
    plot::AllColumnsGraph g;
    g.columns = int(out.columns.size());
    // A column's readings of data set k are read where they lie, a piece at a time.
    plot::ColumnPieces column;
    g.pieces = [&](int d) { return column.of(out.columns[size_t(d - 1)], size_t(k) + 1); };
    for (const vez::PlotColumn &p : out.columns)
        g.headers.emplace_back(vez::trimBlanks(grid.cell(p.col, 0)));
    g.captions = baseCaptions(out.dataSelectionText, vez::kDataSetNames[size_t(k)], true);
    g.captions.line2 = "File: " + fileName(a);
    g.axis = plot::axisRange(range.max, range.min, locale);
    std::vector<double> room;
    g.averages = averageValues(out, room);
    g.line1 = [&](long n) { return plot::allColumnsCaption(n, range, locale); };
    return RecordReport::graph(QStringLiteral("All columns"), [&](Canvas &c) { plot::drawAllColumns(c, g, locale); });
}

// A graph that cannot be drawn says why where it would stand.
template <class Draw>
void addGraph(std::vector<RecordReport::Graph> &graphs, Draw draw)
{
    try {
        graphs.push_back(draw());
    } catch (const vez::VezError &e) {
        graphs.push_back({QStringLiteral("Graph"), nullptr,
                          QStringLiteral("The graph cannot be drawn: %1%2%3")
                              .arg(QString::fromLatin1(vez::errorDescription(e.number())),
                                   e.detail().empty() ? QString() : QStringLiteral(", "), q(e.detail()))});
    }
}

// The file's graph: the profile of a single result's reading list, else every column.
void drawGraph(const CliArgs &a, std::vector<RecordReport::Graph> &graphs, bool csv, const vez::RoadOutcome &out)
{
    const vez::ComputeOutcome &run = out.compute;
    addGraph(graphs, [&] {
        if (!csv)
            return profile(run, run.lowHighMode != 0, baseCaptions("", "", false), a.settings.fahrenheit, std::nullopt, a);
        const plot::ReadingRange range = columnsRange(out);
        if (run.graphProfile)
            return profile(run, run.lowHighMode == 1,
                           baseCaptions(run.dataSelectionText, vez::kDataSetNames[size_t(out.dataSetIndex)], true),
                           out.dataInF, range, a);
        return allColumns(*out.grid, run, out.dataSetIndex, range, a);
    });
}

// What the graph was drawn from: a long file's columns and averages go before its time analysis.
void releaseDrawn(vez::ComputeOutcome &run)
{
    std::vector<vez::PlotColumn>().swap(run.columns);
    std::vector<double>().swap(run.averageValues);
    run.averages = vez::TextList();
    run.entries = vez::TextList();
}

// What the run kept of the file, with what its graphs are drawn from. The graph is drawn first,
// and what it was drawn from let go; it takes its place after the file's facts.
void fileContent(const CliArgs &a, RecordReport::FileRecord &file, bool csv, vez::RoadOutcome &out)
{
    std::vector<RecordReport::Graph> graphs;
    if (!out.stop) {
        drawGraph(a, graphs, csv, out);
        releaseDrawn(out.compute);
    }
    if (csv)
        RecordReport::addDelimitedFacts(file, *out.format, *out.grid, out.exclusionCount,
                                        out.stop ? std::vector<vez::SeriesFigures>{} : out.figures, a.file,
                                        out.computation);
    if (out.stop)
        return;
    if (!csv)
        file.series = RecordReport::seriesTable(out.figures);
    file.graphs.insert(file.graphs.end(), std::make_move_iterator(graphs.begin()), std::make_move_iterator(graphs.end()));
}

} // namespace

void keepForReport(vez::RoadOptions &options)
{
    options.figures = true;
    options.keepColumns = true;  // the graphs draw what the run converted
    options.display = true;      // ... and the profile the reading list
    options.keepStamps = true;   // the time analysis reads the stamps
    options.averageNumbers = true;  // the graphs draw the row averages, nothing shows their texts
}

void addFileContent(const CliArgs &a, RecordReport::FileRecord &file, vez::RoadOutcome *run)
{
    // The run itself succeeded; what is shown of the file beside its result must not undo it.
    // Standard input's run keeps nothing for the report.
    if (!run || isStandardInput(a.file))
        return;
    try {
        fileContent(a, file, readsAsCsv(a, a.file), *run);
    } catch (const std::exception &e) {
        file.graphs.push_back({QStringLiteral("Graph"), nullptr,
                               QStringLiteral("The graph cannot be drawn: ") + QString::fromUtf8(e.what())});
    }
}
