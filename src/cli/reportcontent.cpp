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

// The profile of the run's reading list, as the window draws it after a computation: a list of
// low/high pairs with the midpoints (`averages`) laid over it. A CSV file's profile takes the
// range of its graphed columns (`gridRange`); a reading list's the range of its own readings.
RecordReport::Graph profile(const vez::TextList &entries, bool pairs, const vez::TextList &averages,
                            const std::string &vezText, const std::string &fahrenheitText,
                            const std::string &energyText, const plot::Captions &base, bool dataInF,
                            const std::optional<plot::ReadingRange> &gridRange, const CliArgs &a)
{
    const vez::NumberLocale locale = SystemLocale::numbers();
    const plot::SeriesValues values = plot::listValues(entries, 0, entries.size(), pairs, locale);
    std::vector<double> midpoints;
    if (pairs)
        for (std::string_view t : averages)
            midpoints.push_back(vez::convertReading(t, locale));
    const plot::ReadingRange range = gridRange ? *gridRange : plot::valuesRange(values, dataInF, locale);
    plot::ProfileGraph g;
    g.values = &values;
    g.captions = base;
    g.captions.line1 = plot::vezCaption(vezText, fahrenheitText, long(values.size()) * (pairs ? 2 : 1), range, locale);
    g.captions.line2 = plot::energyCaption(energyText, fileName(a));
    g.axis = plot::axisRange(range.max, range.min, locale);
    g.vez = plot::vezValue(vezText, locale);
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
    g.series = [&](int d, std::vector<double> &values) {
        const vez::PlotColumn &p = out.columns[size_t(d - 1)];
        for (size_t r = size_t(k) + 1; r < p.size(); r += size_t(k) + 1)
            if (!std::isnan(p.value(r)))
                values.push_back(double(p.value(r)));
    };
    for (const vez::PlotColumn &p : out.columns)
        g.headers.emplace_back(vez::trimBlanks(grid.cell(p.col, 0)));
    g.captions = baseCaptions(out.dataSelectionText, vez::kDataSetNames[size_t(k)], true);
    g.captions.line2 = "File: " + fileName(a);
    g.axis = plot::axisRange(range.max, range.min, locale);
    std::vector<double> averages;
    for (std::string_view t : out.averages)
        averages.push_back(vez::convertReading(t, locale));
    g.averages = averages;
    g.line1 = [&](long n) { return plot::allColumnsCaption(n, range, locale); };
    return RecordReport::graph(QStringLiteral("All columns"), [&](Canvas &c) { plot::drawAllColumns(c, g, locale); });
}

// A graph that cannot be drawn says why where it would stand.
template <class Draw>
void addGraph(RecordReport::FileRecord &file, Draw draw)
{
    try {
        file.graphs.push_back(draw());
    } catch (const vez::VezError &e) {
        file.graphs.push_back({QStringLiteral("Graph"), nullptr,
                               QStringLiteral("The graph cannot be drawn: %1%2%3")
                                   .arg(QString::fromLatin1(vez::errorDescription(e.number())),
                                        e.detail().empty() ? QString() : QStringLiteral(", "), q(e.detail()))});
    }
}

// What the run kept of the file, with what its graphs are drawn from.
void fileContent(const CliArgs &a, RecordReport::FileRecord &file, bool csv, const vez::RoadOutcome &out)
{
    const vez::ComputeOutcome &run = out.compute;
    if (csv)
        RecordReport::addDelimitedFacts(file, *out.format, *out.grid, out.exclusionCount,
                                        out.stop ? std::vector<vez::SeriesFigures>{} : out.figures, a.file,
                                        out.computation);
    if (out.stop)
        return;
    if (!csv)
        file.series = RecordReport::seriesTable(out.figures);
    addGraph(file, [&] {
        if (!csv)
            return profile(run.entries, run.lowHighMode != 0, run.averages, run.vezText, run.fahrenheitText,
                           run.activationEnergyText, baseCaptions("", "", false), a.settings.fahrenheit, std::nullopt, a);
        const plot::ReadingRange range = columnsRange(out);
        if (run.graphProfile)
            return profile(run.entries, run.lowHighMode == 1, run.averages, run.vezText, run.fahrenheitText,
                           run.activationEnergyText,
                           baseCaptions(run.dataSelectionText, vez::kDataSetNames[size_t(out.dataSetIndex)], true),
                           out.dataInF, range, a);
        return allColumns(*out.grid, run, out.dataSetIndex, range, a);
    });
}

} // namespace

void keepForReport(vez::RoadOptions &options)
{
    options.figures = true;
    options.keepColumns = true;  // the graphs draw what the run converted
    options.display = true;      // ... and the profile the reading list
    options.keepStamps = true;   // the time analysis reads the stamps
}

void addFileContent(const CliArgs &a, RecordReport::FileRecord &file, const vez::RoadOutcome *run)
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
