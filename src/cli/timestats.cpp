/*
 * Runs --stats: a.file is loaded as CSV through a FileSource, analyseTimes gives one ProbeTimes
 * per probe, and table turns them into CSV or a JSON document. The zone built from the settings
 * serves both the analysis and every time stamp written. Figures arrive as key/value text pairs
 * from probeFields, and isText decides whether each is quoted. runTimeStats checks that no output
 * overwrites the input, then maps each kind of failure to exit status 1 or 2.
 */
#include "cli/timestats.h"

#include "cli/cliinput.h"
#include "cli/clirequest.h"
#include "cli/cliwords.h"
#include "cli/outputguard.h"
#include "cli/resultrecord.h"
#include "cli/summary.h"
#include "road/road.h"
#include "engine/formula.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "engine/timeanalysis.h"
#include "engine/vezerror.h"
#include "results/summarytable.h"
#include "source/delimitedload.h"
#include "source/refusedfile.h"
#include "source/systemlocale.h"

#include <QFileInfo>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Non-finite values become empty text, so an absent figure shows as an empty cell, or as null
// through jsonValue.
std::string num(double x) { return std::isfinite(x) ? vez::formatGeneral(x) : std::string(); }
// Seconds to hours before formatting: 5400 seconds give 1.5.
std::string hours(double seconds) { return num(seconds / 3600); }

} // namespace

vez::TimeAnalysisOptions timeAnalysisOptions(const CliArgs &a, const vez::LocalZone &zone)
{
    return vez::timeAnalysisOptions(computationOf(a), zone);
}

SummaryTable::TimeFields timeFields(const vez::SeriesTimes &p, const vez::LocalZone &zone)
{
    SummaryTable::TimeFields line;
    // With no readings every field is left at its default.
    if (!p.readings)
        return line;
    line.first = vez::timestampText(p.stats.firstTime, zone);
    line.last = vez::timestampText(p.stats.lastTime, zone);
    line.hours = hours(p.knownSeconds);
    // Limit figures only when limits were asked for; the excursion count adds the below and above
    // counts, e.g. 2 below and 3 above give 5.
    if (p.limits) {
        line.belowH = hours(p.limits->below.seconds);
        line.aboveH = hours(p.limits->above.seconds);
        line.excursions = std::to_string(p.limits->below.count + p.limits->above.count);
    }
    // The rolling maximum is rounded half up before num formats it.
    line.maxRollingC = num(vez::roundHalfUp(p.rolling.bestCelsius));
    // A short span gives no start time for the rolling maximum.
    if (!p.rolling.shortSpan)
        line.maxRollingStart = vez::timestampText(p.rolling.bestAfter, zone);
    line.unknownH = hours(p.unknownSeconds);
    return line;
}

namespace {

using Probe = ProbeTimes;

} // namespace

std::vector<std::pair<std::string, std::string>> probeFields(const Probe &p, const CliArgs &a, const vez::LocalZone &zone)
{
    return vez::probeFields(p, timeAnalysisOptions(a, zone), zone);
}

namespace {

std::string jsonText(const std::string &s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            out += esc;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// The probe's name and the times are texts; the other fields are numbers and counts.
bool isText(const std::string &key)
{
    // Keys matched here go out quoted; every other key is written bare, so its value must already
    // read as a JSON number.
    return key == "probe" || key == "first" || key == "last" || key == "weights" || key == "class"
           || key.ends_with("_time") || key.ends_with("_start") || key.ends_with("_end") || key.ends_with("_after");
}

// Numbers and counts go out as JSON numbers, texts as strings, empty figures as null.
std::string jsonValue(const std::string &key, const std::string &value)
{
    if (value.empty())
        return "null";
    return isText(key) ? jsonText(value) : value;
}

std::string verdictsJson(const Probe &p, const vez::LocalZone &zone)
{
    auto check = [](bool c) { return c ? "true" : "false"; };
    auto when = [&](double t) { return jsonText(vez::timestampText(t, zone)); };
    std::string out = "[";
    for (const vez::ExcursionVerdict &v : p.analysis.verdicts) {
        const vez::Excursion &e = v.excursion;
        // Each value is already JSON: texts through jsonText or quoted literals, numbers bare,
        // flags as true or false.
        const std::pair<const char *, std::string> f[] = {
            {"side", e.side == vez::Side::Above ? "\"above\"" : "\"below\""},
            {"start", when(e.start)},
            {"end", when(e.end)},
            {"duration_h", hours(e.seconds)},
            {"span_h", hours(e.span())},
            {"outage_h", hours(e.outageSeconds)},
            {"spike_h", hours(v.spikeSeconds)},
            {"peak_c", num(e.peak)},
            {"degree_h", num(e.degreeHours)},
            {"window_start", when(v.windowStart)},
            {"window_end", when(v.windowEnd)},
            {"window_vez_c", num(vez::roundHalfUp(v.windowCelsius))},
            {"window_coverage", num(v.windowCoverage)},
            {"window_note", jsonText(v.windowNote)},
            {"peak_allowed", check(v.peakAllowed)},
            {"spike_allowed", check(v.spikeAllowed)},
            {"vez_within", v.vezWithin ? "true" : "false"},
            {"verdict", jsonText(v.verdict)},
        };
        // A comma goes before every object but the first, which follows the opening bracket alone.
        out += out.size() > 1 ? ",{" : "{";
        for (const auto &[key, value] : f) {
            // Keys are separated by commas; the first key after the brace gets none.
            if (out.back() != '{')
                out += ',';
            out += jsonText(key);
            out += ':';
            out += value;
        }
        out += '}';
    }
    return out + "]";
}

std::string table(const std::vector<Probe> &probes, const CliArgs &a, const vez::LocalZone &zone)
{
    std::string out;
    if (a.format == "json") {
        // Every JSON document vezcalc writes names its schema and version.
        out = "{\"schema\":\"vezcalc-stats\",\"version\":1,\"zone\":" + jsonText(zone.name()) + ",\"probes\":[";
        for (size_t i = 0; i < probes.size(); ++i) {
            // Each probe object starts on its own line.
            out += i ? ",\n{" : "\n{";
            bool first = true;
            for (const auto &[key, value] : probeFields(probes[i], a, zone)) {
                if (!first)
                    out += ',';
                out += jsonText(key);
                out += ':';
                out += jsonValue(key, value);
                first = false;
            }
            // The class evaluation is added only when a storage class is chosen.
            if (a.settings.storageClass != vez::StorageClassChoice::None)
                out += ",\"class_evaluation\":" + verdictsJson(probes[i], zone);
            out += "}";
        }
        out += "\n]}\n";
    } else {
        for (size_t i = 0; i < probes.size(); ++i) {
            const auto f = probeFields(probes[i], a, zone);
            // The header comes from the first probe's keys alone, so rows line up with it only
            // while probeFields gives every probe the same keys in the same order; with no probes
            // nothing at all is written.
            if (i == 0) {
                for (size_t k = 0; k < f.size(); ++k) {
                    out += k ? "," : "";
                    out += f[k].first;
                }
                out += "\n";
            }
            for (size_t k = 0; k < f.size(); ++k) {
                out += k ? "," : "";
                // isText picks the cell form, text or number, for each field.
                out += isText(f[k].first) ? SummaryTable::textCell(f[k].second)
                                          : SummaryTable::numberCell(f[k].second);
            }
            out += "\n";
        }
    }
    return out;
}

} // namespace

namespace {

std::vector<Probe> analyse(const CliArgs &a, const vez::LocalZone &zone)
{
    // The loader runs inside the FileSource; a file that loadCsvInput cannot read becomes
    // std::invalid_argument, which runTimeStats reports with status 2.
    vez::FileSource source(a.file, [&](vez::DataGrid &grid, vez::CsvFormat &format) {
        if (!loadCsvInput(a, grid, a.file, format))
            throw std::invalid_argument("cannot read " + a.file);
    });
    return vez::analyseTimes(computationOf(a), source, zone, roadOptions(SystemLocale::numbers()));
}

} // namespace

std::string timeStatsTable(const CliArgs &a)
{
    const vez::LocalZone zone(a.settings.zone);
    return table(analyse(a, zone), a, zone);
}

int runTimeStats(const CliArgs &a)
{
    // The clash check comes before any reading, so a refused output costs no analysis and exits
    // with 2.
    if (const std::string clash = outputsOverwriteInput(a, {a.file}); !clash.empty()) {
        std::fprintf(stderr, "vezcalc: %s\n", clash.c_str());
        return 2;
    }
    try {
        // writeOutput gives 0 or 2; the catch clauses are tried in order: stops and refused files
        // give 1, bad arguments and unreadable files 2, and an engine error 2 only for an invalid
        // call, otherwise 1.
        return writeOutput(timeStatsTable(a), a);
    } catch (const StatsStop &s) {
        std::fprintf(stderr, "%s\n", s.what());
        return 1;
    } catch (const vez::RefusedFile &refused) {
        std::fprintf(stderr, "%s\n", inCliWords(refused.message()).text("\n").c_str());
        return 1;
    } catch (const std::invalid_argument &e) {
        std::fprintf(stderr, "vezcalc: %s\n", e.what());
        return 2;
    } catch (const vez::FileRefused &e) {
        std::fprintf(stderr, "vezcalc: cannot read %s: %s\n", a.file.c_str(), e.reason().c_str());
        return 2;
    } catch (const vez::VezError &e) {
        std::fprintf(stderr, "vezcalc: %s: %s%s%s\n", a.file.c_str(), vez::errorDescription(e.number()),
                     e.detail().empty() ? "" : ", ", e.detail().c_str());
        return e.number() == vez::ErrInvalidCall ? 2 : 1;
    }
}
