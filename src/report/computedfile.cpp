/*
 * Builds the pieces a FileRecord holds for one computed file. settingLines and seriesTable turn a
 * computation and its series figures into label and value text. addFormatAndTimes fills the format
 * lines and, when the format found time stamps, runs the time analysis, catching the three error
 * kinds it handles into a note. addDelimitedFacts does this for a run already made, while
 * addDelimitedContent does the same analysis and then reruns the computation with figures, columns
 * and display turned on, taking the series table from that run.
 */
#include "report/computedfile.h"

#include "engine/probetimes.h"
#include "engine/vezerror.h"
#include "road/road.h"

#include <stdexcept>

namespace RecordReport {

namespace {

QString q(const std::string &s) { return QString::fromStdString(s); }

QString yesNo(bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); }

} // namespace

// A linear search of the table; a key not in it is shown as it stands, so a field without a label
// still appears under its raw name.
QString timeLabel(const std::string &key)
{
    static const std::pair<const char *, const char *> labels[] = {
        {"readings", "Readings"}, {"first", "First reading"}, {"last", "Last reading"},
        {"min_c", "Minimum (\u00B0C)"}, {"min_time", "at"}, {"max_c", "Maximum (\u00B0C)"}, {"max_time", "at"},
        {"mean_c", "Mean (\u00B0C)"}, {"time_weighted_mean_c", "Time-weighted mean (\u00B0C)"},
        {"sd_c", "Standard deviation (\u00B0C)"}, {"vez_c", "VEZ (\u00B0C)"}, {"vez_f", "VEZ (\u00B0F)"},
        {"gaps", "Gaps"}, {"gap_h", "Gap time (h)"}, {"weights", "Weights"}, {"unknown_h", "Unknown time (h)"},
        {"max_rolling_vez_c", "Highest rolling VEZ (\u00B0C)"}, {"max_rolling_after", "after"}, {"max_rolling_end", "up to"},
        {"max_rolling_coverage", "Its coverage"}, {"rolling_short", "No rolling window covers 90 %"}, {"below_h", "Below the limits (h)"},
        {"above_h", "Above the limits (h)"}, {"below_share_of_known", "Share of the known time below"}, {"above_share_of_known", "Share of the known time above"},
        {"excursions_below", "Excursions below"}, {"excursions_above", "Excursions above"},
        {"longest_below_h", "Longest below (h)"}, {"longest_above_h", "Longest above (h)"},
        {"worst_below_degree_h", "Worst below (degree hours)"}, {"worst_above_degree_h", "Worst above (degree hours)"},
        {"class", "Storage class"}, {"class_excursions", "Excursions judged by the class"}, {"class_outside", "Outside the class"}};
    for (const auto &[k, label] : labels)
        if (key == k)
            return QString::fromUtf8(label);
    return q(key);
}

namespace {

// A line per figure, a column per probe; none, and the reason in `note`, where the analysis
// cannot be made.
std::optional<TimeAnalysis> timeAnalysis(const std::string &fileName, vez::Computation c, int labels, const vez::DataGrid &grid,
                                         const vez::CsvFormat &format, QString &note)
{
    // c is taken by value, so setting exclude changes only this copy; the zone and the options are
    // made from the computation before that change.
    try {
        const vez::LocalZone zone(c.zone);
        const vez::TimeAnalysisOptions options = vez::timeAnalysisOptions(c, zone);
        c.exclude = labels;  // the label columns the computation left out
        const std::vector<vez::ProbeTimes> probes = vez::analyseTimes(c, fileName, grid, format, zone);
        TimeAnalysis t;
        t.zone = q(zone.name());
        // Labels come from the first probe alone, so each row of values lines up with them only
        // while probeFields yields the same keys in the same order for every probe; the "probe"
        // key is dropped because the name is stored beside the values.
        for (const vez::ProbeTimes &p : probes) {
            QStringList values;
            for (const auto &[key, value] : vez::probeFields(p, options, zone)) {
                if (key == "probe")
                    continue;
                if (&p == &probes.front())
                    t.fields << timeLabel(key);
                values << q(value);
            }
            t.probes.emplace_back(q(p.name), values);
        }
        return t;
    } catch (const vez::TimeStatsStop &s) {
        note = QString::fromUtf8(s.what());
    } catch (const std::invalid_argument &e) {
        note = QString::fromUtf8(e.what());
    } catch (const vez::VezError &e) {
        note = QString::fromLatin1(vez::errorDescription(e.number())) + QStringLiteral(": ") + q(e.detail());
    }
    return std::nullopt;
}

} // namespace

// rowAverage wins over rowLowHigh when both are set, and a reading list stops after the first
// three lines. Example: rollingSeconds 604800 shows "7 days", maxGapSeconds 5400 "1.5 hours", and
// an empty from with to X "start to X".
std::vector<std::pair<QString, QString>> settingLines(const vez::Computation &c)
{
    const QString rows = c.rowAverage ? QStringLiteral("row averages")
                         : c.rowLowHigh ? QStringLiteral("row low/high values")
                                        : QStringLiteral("readings as they are");
    std::vector<std::pair<QString, QString>> lines{
        {QStringLiteral("Activation energy"), q(c.energy) + QLatin1Char(' ') + QString::fromLatin1(vez::energyUnitText(c.unit))},
        {QStringLiteral("Energy sweep"), yesNo(c.sweep)},
        {QStringLiteral("Data in \u00B0F"), yesNo(c.fahrenheit)},
    };
    if (!c.csv())
        return lines;
    lines.insert(lines.end(), {
        {QStringLiteral("Column"), q(c.column)},
        {QStringLiteral("Data set"), c.allDataSets ? QStringLiteral("All data sets") : q(c.dataSet)},
        {QStringLiteral("Label columns left out"), c.exclude ? QString::number(*c.exclude) : QStringLiteral("detected")},
        {QStringLiteral("Rows"), rows},
        {QStringLiteral("Unequal time intervals"), yesNo(c.unequalTime)},
    });
    // The time analysis' own settings, as far as they were given.
    if (!c.from.empty() || !c.to.empty())
        lines.emplace_back(QStringLiteral("Period"), (c.from.empty() ? QStringLiteral("start") : q(c.from))
                                                         + QStringLiteral(" to ")
                                                         + (c.to.empty() ? QStringLiteral("end") : q(c.to)));
    lines.emplace_back(QStringLiteral("Time zone"), c.zone.empty() ? QStringLiteral("this computer's") : q(c.zone));
    lines.emplace_back(QStringLiteral("Rolling window"), QStringLiteral("%1 days").arg(c.rollingSeconds / 86400.0));
    lines.emplace_back(QStringLiteral("Limits"), c.limits ? QStringLiteral("%1 to %2 \u00B0C").arg(c.limits->low).arg(c.limits->high)
                                                          : QStringLiteral("none"));
    // A named class prints its text upper-cased; an own class prints as typed.
    if (c.storageClass != vez::StorageClassChoice::None)
        lines.emplace_back(QStringLiteral("Storage class"), c.storageClass == vez::StorageClassChoice::Own
                                                                ? q(c.ownClass)
                                                                : QString::fromLatin1(vez::storageClassText(c.storageClass)).toUpper());
    if (c.maxGapSeconds)
        lines.emplace_back(QStringLiteral("Outage threshold"), QStringLiteral("%1 hours").arg(*c.maxGapSeconds / 3600.0));
    lines.emplace_back(QStringLiteral("Time rule"), QString::fromLatin1(vez::timeRuleText(c.timeRule)));
    lines.emplace_back(QStringLiteral("Times going backwards"),
                       c.badTimes == vez::BadTimeRule::Skip ? QStringLiteral("skipped") : QStringLiteral("refused"));
    return lines;
}

// One row per figures entry, in order, with the reading count taken straight from the statistics
// and every other column from figureTexts.
std::vector<Series> seriesTable(const std::vector<vez::SeriesFigures> &figures)
{
    std::vector<Series> out;
    for (const vez::SeriesFigures &f : figures) {
        const vez::FigureTexts t = vez::figureTexts(f);
        out.push_back({q(f.series), f.stats.n, q(t.minC), q(t.maxC), q(t.meanC), q(t.vezC), q(t.vezF)});
    }
    return out;
}

namespace {

// Without a first time stamp neither time nor timeNote is touched; when the analysis fails, time
// stays empty and the note says why.
void addFormatAndTimes(FileRecord &file, const vez::CsvFormat &format, const vez::DataGrid &grid, int exclusionCount,
                       const std::string &fileName, const vez::Computation &computation)
{
    file.format = formatLines(format);
    if (format.firstTime != vez::kNoTime) {
        QString note;
        file.time = timeAnalysis(fileName, computation, exclusionCount, grid, format, note);
        if (!file.time)
            file.timeNote = note;
    }
}

} // namespace

// Runs nothing again; the series table comes straight from the figures passed in.
void addDelimitedFacts(FileRecord &file, const vez::CsvFormat &format, const vez::DataGrid &grid, int exclusionCount,
                       const std::vector<vez::SeriesFigures> &figures, const std::string &fileName,
                       const vez::Computation &computation)
{
    addFormatAndTimes(file, format, grid, exclusionCount, fileName, computation);
    file.series = seriesTable(figures);
}

vez::ComputeOutcome addDelimitedContent(FileRecord &file, vez::ComputeRequest request, const vez::CsvFormat &format,
                                        const std::string &fileName, const vez::Computation &computation)
{
    // request is a copy, so the flags set below never reach the caller's request; its grid pointer
    // is dereferenced here, before the run, so it has to be set.
    addFormatAndTimes(file, format, *request.grid, request.exclusionCount, fileName, computation);
    request.keepColumns = true;  // the graphs draw what the run converted
    request.buildDisplay = true; // ... and the profile the reading list
    request.progress = nullptr;
    vez::RoadOptions options;
    // figures on makes the run collect the series figures the table below is built from.
    options.figures = true;
    vez::RoadOutcome out = vez::run(computation, fileName, request, options);
    // On a failed run the series table is left as it was, and the outcome with its failure still
    // goes back to the caller.
    if (out.ok())
        file.series = seriesTable(out.figures);
    return std::move(out.compute);
}

} // namespace RecordReport
