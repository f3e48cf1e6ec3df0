// The graph commands' decisions: whether the list holds pairs, the range every graph of the
// file shares, the stop of a range that was most likely misread, the overlay, and the captions.
// The window draws the plan; the drawing is the graph layer's.
#include "session/windowsession.h"

#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/recalculate.h"
#include "engine/series.h"
#include "engine/vezerror.h"
#include "engine/readinglist.h"
#include "graphs/plotgeometry.h"

#include <algorithm>
#include <cmath>

namespace session {

// Stores the range in the shared state, where captions and later graphs of the same file read it
// back through keptRange.
void WindowSession::keepRange(const plot::ReadingRange &r)
{
    shared.readingMax = r.max;
    shared.readingMin = r.min;
    shared.readingMaxText = QString::fromStdString(r.maxText);
    shared.readingMinText = QString::fromStdString(r.minText);
}

plot::ReadingRange WindowSession::keptRange() const
{
    return plot::ReadingRange{shared.readingMax, shared.readingMin, shared.readingMaxText.toStdString(),
                              shared.readingMinText.toStdString()};
}

bool WindowSession::decimalCommaStop(const plot::ReadingRange &r, int blankLines, Answer &stop) const
{
    // Written as a negation so that a NaN minimum fails the test and the graph goes on; a lowest
    // reading of 150 stops with the decimal-comma message, one of 99.5 does not. `blankLines` only
    // shapes the message.
    if (!(r.min > 100))
        return false;
    stop.stop(Stop::GraphDecimalComma, vez::messages::graphDecimalComma(blankLines));
    return true;
}

// The texts every graph shares: the date, the data line of a CSV source and the titles.
plot::Captions WindowSession::baseCaptions(const GraphTexts &texts) const
{
    plot::Captions t;
    t.dateLine = texts.dateLine;
    // Only a CSV source has a data line; a reading file's captions leave it unset.
    if (options.csv())
        t.dataLine = plot::dataLine(shared.dataSelectionText.toStdString(), options.dataSet);
    return t;
}

// Returns false with `plan.stop` filled when the graph must not show, and throws on a blank
// reading; on true, `plan.graph` points into `plan` itself, so `plan` must outlive the drawing.
bool WindowSession::profileGraph(GraphUse use, const GraphTexts &texts, const vez::SeriesContext &ctx,
                                 const vez::NumberLocale &locale, ProfilePlan &plan)
{
    // Only the Graph command takes the points-only choice from the options; other uses draw with
    // the value the last command stored.
    if (use == GraphUse::Command)
        shared.pointsOnly = options.pointsOnly ? 1 : 0;
    // Whether the list holds low/high pairs: a CSV column's first cell decides, a reading
    // list's first slash entry (as the recalculation decides it); a slash at either end of
    // the deciding entry is an error in the data.
    shared.lowHighMode = 0;
    const vez::TextList &entries = data.readings.items();
    switch (options.csv() ? vez::firstEntryPairMode(entries) : vez::listPairMode(entries)) {
    case vez::PairMode::SlashAtEnds: plan.stop.message(vez::messages::graphSlashAtEnds()); return false;
    case vez::PairMode::Pairs: shared.lowHighMode = 1; break;
    case vez::PairMode::Single: break;
    }
    const size_t n = data.readings.count();
    plot::xScale(double(n));  // a list of fewer than two readings has no scale: no window shows
    plan.values = listValues(0, n, locale);
    // A CSV source takes its range from the grid, a reading file from the values just read.
    const plot::ReadingRange range = options.csv() ? gridRange(ctx, locale) : listRange(plan.values, locale);
    // The range is kept before the stop test, so a stopped graph still leaves it for the captions.
    keepRange(range);
    // Only the command stops on a misread range; the other uses draw with it.
    if (use == GraphUse::Command && decimalCommaStop(range, 2, plan.stop))
        return false;
    // A blank reading shows as NaN in the low values and ends the graph with a type-mismatch
    // error.
    for (double x : plan.values.low)
        if (std::isnan(x))
            throw vez::VezError(vez::ErrTypeMismatch, "a reading of the list is blank");
    const long readings = readingsOf(n);

    plot::ProfileGraph &g = plan.graph;
    g.values = &plan.values;
    g.captions = baseCaptions(texts);
    g.captions.line1 = plot::vezCaption(texts.vez, texts.fahrenheit, readings, keptRange(), locale);
    g.captions.line2 = plot::energyCaption(shared.activationEnergyText.toStdString(), texts.fileName);
    g.axis = plot::axisRange(range.max, range.min, locale);
    g.vez = plot::vezValue(texts.vez, locale);
    g.pointsOnly = shared.pointsOnly != 0;
    // The command also overlays when the row summary mode is 1; other uses overlay only low/high
    // pairs.
    g.overlay = use == GraphUse::Command ? (shared.rowSummaryMode == 1 || shared.lowHighMode == 1)
                                         : shared.lowHighMode == 1;
    if (g.overlay)
        plan.averages = averageValues(locale);  // a year of averages is read only when drawn
    g.averages = plan.averages;
    return true;
}

bool WindowSession::allColumnsGraph(GraphUse use, const GraphTexts &texts, const vez::SeriesContext &ctx,
                                    const vez::NumberLocale &locale, std::optional<std::pair<size_t, size_t>> block,
                                    AllColumnsPlan &plan)
{
    // `k` sets the row stride below: rows k+1, 2(k+1), ... are drawn, so k = 0 takes every row
    // from 1 and k = 2 takes rows 3, 6, 9.
    const int k = vez::dataSetIndex(options.dataSet);
    const int exclusion = exclusionCount();
    plan.range = gridRange(ctx, locale);
    keepRange(plan.range);
    if (use == GraphUse::Command && decimalCommaStop(plan.range, 1, plan.stop))
        return false;

    // The columns after the excluded ones: with 1 excluded and 5 data columns, columns 2 to 5 give
    // 4 series; fewer columns than exclusions clamp the count to 0.
    const int first = exclusion + 1, last = shared.dataColumnCount;
    plot::AllColumnsGraph &g = plan.graph;
    g.columns = std::max(0, last - first + 1);
    // Captures `ctx` by reference, so the context must outlive the drawing; `d` counts from 1, d =
    // 1 being column `first`.
    g.series = [this, &ctx, first, last, k](int d, std::vector<double> &out) {
        const vez::PlotColumn &p = data.plotColumns.column(ctx, first, last, first + d - 1);
        // Row 0 is never drawn, and blank cells (NaN) are skipped, not drawn as zero.
        for (size_t r = size_t(k) + 1; r < p.size(); r += size_t(k) + 1)
            if (!std::isnan(p.value(r)))
                out.push_back(double(p.value(r)));
    };
    for (const std::string &name : vez::CsvLayout::columnNames(data.sourceGrid, &m_file.format, last, exclusion))
        g.headers.emplace_back(vez::trimBlanks(name));
    g.captions = baseCaptions(texts);
    g.captions.line2 = "File: " + std::string(vez::trimBlanks(texts.fileName));
    g.axis = plot::axisRange(plan.range.max, plan.range.min, locale);
    g.pointsOnly = shared.pointsOnly != 0;
    // Averages are read for the command, or for other uses when the row summary mode is 1.
    if (use == GraphUse::Command || shared.rowSummaryMode == 1)
        plan.averages = averageValues(locale);
    g.averages = plan.averages;
    g.rowHighLowLegends = use == GraphUse::Command && !options.csv();
    g.block = block;
    plan.locale = locale;
    // Both captions read `plan` by reference; the locale is copied into `plan` above so the
    // caption never reaches the caller's locale after this returns.
    if (block)
        g.line1 = [&plan](long) { return plot::blockCaption(plan.range); };
    else
        g.line1 = [&plan](long n) { return plot::allColumnsCaption(n, plan.range, plan.locale); };
    // After a whole-file graph with at least one column, the reading list is refilled from the
    // last column's entries.
    if (!block && last >= first)
        plan.afterDrawing = [this, &ctx, last, k] { data.readings.assign(vez::columnEntries(ctx, last, k)); };
    return true;
}

std::string WindowSession::hoverReadout(bool selectedWindow, double x, double y) const
{
    const vez::ReadingList &list = data.readings;
    if (!plot::inFrame(x, y) || list.count() < 2)
        return {};
    // The selected-range window has its own scale and starts at the block's first reading, so its
    // positions are shifted by `selectedFirst`.
    const double scale = selectedWindow ? selectedScale : plot::readingScale(list.count());
    if (!(scale > 0) || !std::isfinite(scale))
        return {};
    // Empty text outside the frame, with fewer than two readings, on a scale that is not positive
    // and finite, or when the position rounds off the list.
    const long i = plot::roundHalfEven(plot::positionAt(x, scale)) + (selectedWindow ? selectedFirst : 0);
    if (i < 0 || size_t(i) >= list.count())
        return {};
    const std::string_view entry = list.item(size_t(i));
    // The first ten characters of an entry are its row label, trimmed.
    const QString row = QString::fromStdString(std::string(entry.substr(0, std::min<size_t>(10, entry.size())))).trimmed();
    return "Reading " + std::to_string(i + 1) + ", row " + row.toStdString() + ": "
           + std::string(vez::trimBlanks(vez::ReadingList::valueText(entry)));
}

bool WindowSession::blockPressed(bool allColumns, double x, double y, double scale)
{
    if (!plot::inFrame(x, y))
        return false;
    // The start is stored unrounded; the release rounds both ends.
    shared.blockStart = plot::positionAt(x, scale);
    const double n = double(data.readings.count());
    // The all-columns graph allows a position up to n, the profile only up to the last reading, n
    // - 1.
    if (shared.blockStart < 0 || shared.blockStart > (allColumns ? n : n - 1))
        return false;
    // On the profile graph the reading under the press is selected at once.
    if (!allColumns)
        data.readings.setSelected(size_t(plot::roundHalfEven(shared.blockStart)), true);
    pressInDrawing = true;
    return true;
}

std::optional<plot::Run> WindowSession::blockReleased()
{
    // The ends are put in order, so a drag to the left gives the same block.
    if (shared.blockEnd < shared.blockStart)
        std::swap(shared.blockStart, shared.blockEnd);
    // The span must reach two readings before and after rounding: 3.5 to 4.5 passes here (2.0),
    // but both ends round half-even to 4, one reading, and nothing is selected.
    if (shared.blockEnd - shared.blockStart + 1 < 2)
        return std::nullopt;
    const long last = long(data.readings.count()) - 1;
    // Positions past either end clamp to the list's first or last reading.
    const long from = std::clamp(plot::roundHalfEven(shared.blockStart), 0L, last);
    const long to = std::clamp(plot::roundHalfEven(shared.blockEnd), 0L, last);
    if (to - from + 1 < 2)
        return std::nullopt;  // the two ends round to one reading
    // The block is added to the selection; readings selected before stay selected.
    for (long i = from; i <= to; ++i)
        data.readings.setSelected(size_t(i), true);
    return plot::Run{from, to};
}

void WindowSession::selectedGraph(const plot::Run &run, long readings, bool overlay, const GraphTexts &texts,
                                  const vez::NumberLocale &locale, SelectedPlan &plan) const
{
    plot::SelectedGraph &g = plan.graph;
    g.captions = baseCaptions(texts);
    g.captions.horizontalTitle = "Selected Temperature Readings";
    g.captions.line1 = plot::vezCaption(texts.vez, texts.fahrenheit, readings, keptRange(), locale);
    // The energy as typed, with the unit word of the unit chosen.
    g.captions.line2 = plot::energyCaption(options.energy + (options.kcal() ? " kcal/mole" : " kJ/mole"), texts.fileName);
    // The axis follows the range kept by the last graph of the file, not the block's own readings.
    const plot::ReadingRange kept = keptRange();
    g.axis = plot::axisRange(kept.max, kept.min, locale);
    g.vez = plot::vezValue(texts.vez, locale);
    plot::xScale(double(run.size()));  // a block of one reading has no scale
    // The values start at the block's first reading, so the graph indexes them from 0 to the
    // block's size minus one.
    plan.values = listValues(size_t(run.first), size_t(run.size()), locale);
    for (double x : plan.values.low)
        if (std::isnan(x))
            throw vez::VezError(vez::ErrTypeMismatch, "a reading of the block is blank");
    g.values = &plan.values;
    g.first = 0;
    g.last = plan.values.size() - 1;
    g.pointsOnly = shared.pointsOnly != 0;
    const bool pairs = shared.lowHighMode == 1;
    const bool inF = fahrenheitReadings();
    // The label is the reading's number counted from 1 (i = 9 labels reading 10) followed by its
    // value as an end text.
    const auto endText = [&](long i) {
        return vez::formatGeneral(double(i + 1), locale)
               + plot::blockEndText(std::string(vez::ReadingList::valueText(data.readings.item(size_t(i)))), pairs, inF,
                                    locale);
    };
    g.firstLabel = endText(run.first);
    g.lastLabel = endText(run.last);
    if (overlay)
        plan.averages = averageValues(locale, size_t(run.first), size_t(run.size()));
    g.overlay = overlay;
    g.averages = plan.averages;
}

} // namespace session
