/*
 * Builds per-probe statistics over time from a file's grid and turns each probe's result into
 * named text fields. analyseTimes reads and checks the row times once, then handles the probes one
 * column at a time: the column's readings are converted through a shared worker pool, made into a
 * timed series that reuses the previous probe's arrays, and analysed; unless readings are kept, it
 * is stripped to its figures. Backwards times and empty periods are refused only after every probe
 * has been analysed. probeFields then writes one probe's statistics, rolling VEZ and the optional
 * limit and class figures as key/value texts.
 */
#include "engine/probetimes.h"

#include "engine/columnreadings.h"
#include "engine/csvlayout.h"
#include "engine/formula.h"
#include "engine/numbertext.h"
#include "engine/parallel.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "engine/vezerror.h"

#include <cmath>
#include <thread>
#include <utility>

namespace vez {

namespace {

// formatGeneral throws on a non-finite value, so NaN becomes an empty field here; the sd of a
// one-reading probe is such a case.
std::string num(double x) { return std::isfinite(x) ? formatGeneral(x) : std::string(); }
// Seconds to hours in the general format, e.g. 5400 -> "1.5".
std::string hours(double seconds) { return num(seconds / 3600); }

// The statistics keep a probe's figures only: its readings and windows go as soon as they are
// in, so a long file's probes never hold them all at once. The readings' arrays go to `room`,
// where the next probe's series is made.
void releaseReadings(ProbeAnalysis &a, TimedSeries &room)
{
    TimedSeries &s = a.series;
    // These five arrays go back to room with their capacity, so the next probe's timedSeries can
    // refill them.
    room.time = std::move(s.time);
    room.value = std::move(s.value);
    room.weight = std::move(s.weight);
    room.row = std::move(s.row);
    room.breakAfter = std::move(s.breakAfter);
    // Swapping with empty vectors leaves each array empty with its memory freed; a moved-from
    // vector's contents are not otherwise guaranteed.
    for (std::vector<double> *v : {&s.time, &s.value, &s.weight, &a.rolling.end, &a.rolling.meanTerm})
        std::vector<double>().swap(*v);
    std::vector<uint32_t>().swap(s.row);
    std::vector<uint8_t>().swap(s.breakAfter);
}

} // namespace

std::vector<ProbeTimes> analyseTimes(const std::string &file, int labels, bool dataInF, TimeAnalysisOptions options,
                                     const LocalZone &zone, const DataGrid &grid, const CsvFormat &format,
                                     bool keepReadings)
{
    const int rows = grid.rowsInUse();
    // The probes as the file's reading found them: left-out columns and time labels take no part.
    const int columns = CsvLayout::dataColumnCount(grid, format);
    // A negative count asks for the time label columns to be detected from the grid itself.
    if (labels < 0)
        labels = CsvLayout::detectExclusion(grid, format);
    if (labels == 0 || !format.hasTimes())
        throw TimeStatsStop(file + " has no timestamp column: the statistics over time need a date and time in the "
                                   "first column or the first two");
    const RowTimes times = rowTimes(grid, format, rows, zone);
    if (!times.ok())
        throw TimeStatsStop(file + ", row " + std::to_string(times.badRow) + ": cannot read the time \"" + times.badText
                            + "\"");
    // Rows whose times cannot be read stop the run only under the Refuse rule; otherwise they
    // reach the series options as they are.
    if (!times.missingRows.empty() && options.series.badTimes == BadTimeRule::Refuse)
        throw TimeStatsStop(file + ", " + times.missingText + " (--skip-bad-times skips such rows)");
    // The nominal interval comes from every row time and is shared by all probes.
    options.series.nominal = nominalInterval(times.times);

    options.keepWindows = keepReadings;
    TimedSeriesOptions seriesOpts = seriesOptions(options);
    // Without kept readings there is no need for the per-reading row numbers.
    seriesOpts.keepRows = keepReadings;  // the figures need no rows

    // One probe at a time: its cells are read by every thread (the rows shared out) and go once
    // its series is made, and the series is analysed before the next probe's is made, so a long
    // file holds one series beside its grid.
    WorkerPool pool(int(std::max(1u, std::thread::hardware_concurrency())));
    const SeriesContext ctx{grid, rows, format.inFahrenheit(dataInF), format.numbers, format.unitsFor(dataInF)};
    // Probes are the data columns after the labels: with labels = 2 the first probe is column 2 +
    // 1 + 0 = 3.
    const int count = columns - labels;
    std::vector<ProbeTimes> probes(static_cast<size_t>(count));
    TimedSeries room;           // the last probe's arrays, for the next one's
    std::vector<double> terms;  // likewise
    for (int p = 0; p < count; ++p) {
        const int column = labels + 1 + p;
        TimedSeries series;
        {
            // Converted compactly (a code a row), read where it lies.
            const std::vector<ColumnReadings> values = columnReadings(ctx, column, 1, pool);
            // Asking for one column returns exactly one entry.
            const ColumnReadings &v = values.front();
            // The first row that fails conversion names the type mismatch.
            if (!v.failRows.empty())
                throw VezError(ErrTypeMismatch, "row " + std::to_string(v.failRows.front()));
            // room is moved in here and stays empty until releaseReadings refills it from this
            // probe.
            series = timedSeries(times.times, v, seriesOpts, std::move(room));
        }
        probes[size_t(p)].name = std::string(grid.cell(column, 0));
        // terms is handed to every probe in turn, so its storage is reused instead of reallocated.
        probes[size_t(p)].analysis = analyseSeries(std::move(series), options, terms);
        if (!keepReadings)
            releaseReadings(probes[size_t(p)].analysis, room);
    }
    // These checks run only once all probes are built, and the first probe in column order that
    // fails decides the message.
    for (const ProbeTimes &p : probes) {
        if (p.analysis.series.refused())
            throw TimeStatsStop(file + ", row " + std::to_string(p.analysis.series.backwardsRow)
                                + ": the time goes backwards (--skip-bad-times skips such rows)");
        if (p.analysis.stats.readings == 0)
            throw TimeStatsStop(file + ": " + p.name + " has no reading in the period");
    }
    return probes;
}

std::vector<std::pair<std::string, std::string>> probeFields(const ProbeTimes &p, const TimeAnalysisOptions &options,
                                                             const LocalZone &zone)
{
    const ProbeStats &s = p.analysis.stats;
    const RollingVez &r = p.analysis.rolling;
    auto when = [&](double t) { return timestampText(t, zone); };
    // For a short rolling span the best window's times are left empty, while its other figures are
    // still written.
    auto maybeWhen = [&](double t) { return r.shortSpan ? std::string() : when(t); };
    std::vector<std::pair<std::string, std::string>> f = {
        {"probe", p.name}, {"readings", std::to_string(s.readings)}, {"first", when(s.firstTime)},
        {"last", when(s.lastTime)}, {"min_c", num(s.min)}, {"min_time", when(s.minTime)}, {"max_c", num(s.max)},
        {"max_time", when(s.maxTime)}, {"mean_c", num(s.mean)}, {"time_weighted_mean_c", num(s.timeWeightedMean)},
        {"sd_c", num(s.sd)}, {"weights", s.timeWeighted ? "time" : "equal"},
        {"vez_c", num(roundHalfUp(s.vez.celsius))}, {"vez_f", num(roundHalfUp(s.vez.fahrenheit))},
        {"gaps", std::to_string(s.gaps)}, {"gap_h", hours(s.gapSeconds)}, {"unknown_h", hours(s.unknownSeconds)},
        {"max_rolling_vez_c", num(roundHalfUp(r.bestCelsius))}, {"max_rolling_after", maybeWhen(r.bestAfter)},
        {"max_rolling_end", maybeWhen(r.bestEnd)}, {"max_rolling_coverage", num(r.bestCoverage)},
        {"rolling_short", r.shortSpan ? "1" : "0"}};
    // Limit fields appear only when the options ask for them and the analysis produced them.
    if (options.limits && p.analysis.limits) {
        const LimitAnalysis &l = *p.analysis.limits;
        // A side with no excursion reports "0" for its longest and worst figures.
        auto longest = [&](const SideSummary &side) {
            return side.longest ? hours(l.excursions[*side.longest].seconds) : "0";
        };
        auto worst = [&](const SideSummary &side) {
            return side.worst ? num(l.excursions[*side.worst].degreeHours) : "0";
        };
        f.insert(f.end(), {{"below_h", hours(l.below.seconds)}, {"above_h", hours(l.above.seconds)},
                           {"below_share_of_known", num(l.below.share)}, {"above_share_of_known", num(l.above.share)},
                           {"excursions_below", std::to_string(l.below.count)},
                           {"excursions_above", std::to_string(l.above.count)},
                           {"longest_below_h", longest(l.below)}, {"longest_above_h", longest(l.above)},
                           {"worst_below_degree_h", worst(l.below)}, {"worst_above_degree_h", worst(l.above)}});
    }
    if (options.storageClass) {
        size_t outside = 0;
        // Any verdict whose text is not exactly "within the class" counts as outside.
        for (const ExcursionVerdict &v : p.analysis.verdicts)
            outside += v.verdict != "within the class";
        f.insert(f.end(), {{"class", options.storageClass->text()},
                           {"class_excursions", std::to_string(p.analysis.verdicts.size())},
                           {"class_outside", std::to_string(outside)}});
    }
    return f;
}

} // namespace vez
