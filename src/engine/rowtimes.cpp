/*
 * Turns a logger export's row stamps into UTC seconds, formats and reads times in a zone, and cuts
 * a file down to the rows of a period. rowTimes resolves each row's stamp, either as written with
 * its offset or through the zone as wall-clock time. It stops at the first unreadable stamp and
 * marks local times the zone skips as NaN. cutToPeriod calls rowTimes and then packs the header
 * and every in-period row into one text buffer with new stamp arrays. cutTypedPeriod puts
 * typedPeriod in front of it and turns a thrown std::invalid_argument into a NoPeriod stop.
 */
#include "engine/rowtimes.h"
#include "engine/timestamps.h"

#include "engine/showntext.h"

#include "engine/numbertext.h"

#include <date/date.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

namespace vez {

namespace {

std::string wallClockText(int64_t local)
{
    // Floor division, so times before the epoch fall on the previous day: local -1 gives (-1 -
    // 86399) / 86400 = -1 day and clock 86399, which is 23:59. Plain division would give day 0
    // with a clock of -1.
    const long long days = (local >= 0 ? local : local - 86399) / 86400;
    const long long clock = local - days * 86400;
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()), clock / 3600, clock / 60 % 60);
    return text;
}

} // namespace

RowTimes rowTimes(const DataGrid &grid, const CsvFormat &format, int rows, const LocalZone &zone)
{
    RowTimes out;
    if (format.times.empty())
        return out;
    out.times.reserve(size_t(rows > 0 ? rows : 0));
    double previous = -std::numeric_limits<double>::infinity();
    for (int r = 1; r <= rows; ++r) {
        // format.times is indexed by file row, with slot 0 for the header; a row past its end is
        // treated as having no time.
        const int64_t t = size_t(r) < format.times.size() ? format.times[size_t(r)] : kNoTime;
        if (t == kNoTime) {
            // The first unreadable row ends the walk; times is cleared so no partial list is used,
            // and ok() reports the failure.
            out.badRow = r;
            // Bit c of timeLabels marks column c as holding time text; a date cell and a clock
            // cell are joined with one space.
            for (int c = 1; c <= 2; ++c)
                if (format.timeLabels & (1u << c)) {
                    out.badText += out.badText.empty() ? "" : " ";
                    out.badText += trimBlanks(grid.cell(c, r));
                }
            out.badText = shownText(out.badText);  // quoted in messages: escaped, cut short
            out.times.clear();
            return out;
        }
        const bool utc = !format.utcTimes.empty() && format.utcTimes[size_t(r)];
        bool skipped = false;
        // The previous row's resolved UTC time goes to the zone conversion; it starts at minus
        // infinity, so the first row has no predecessor.
        const double at = utc ? double(t) : zone.toUtc(double(t), previous, &skipped);
        // Only the first skipped row's message is kept. The row still gets a NaN slot so that row
        // r stays at index r - 1, and previous is left unchanged.
        if (skipped) {
            if (out.missingRows.empty())
                out.missingText = "row " + std::to_string(r) + ": " + wallClockText(t) + " does not exist in "
                                  + zone.name() + ": the clocks moved forward";
            out.missingRows.push_back(r);
            out.times.push_back(std::nan(""));
            continue;
        }
        out.times.push_back(at);
        previous = at;
    }
    return out;
}

std::string timestampText(double utc, const LocalZone &zone)
{
    const double offset = zone.offsetAt(utc);
    // The floor moves fractional seconds toward the earlier second before splitting into day and
    // clock, using the same floor division as wallClockText.
    const long long local = static_cast<long long>(std::floor(utc + offset));
    const long long days = (local >= 0 ? local : local - 86399) / 86400;
    const long long clock = local - days * 86400;
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
    // Offset in whole minutes with the sign printed apart: -5400 s gives 90, printed as "-01:30".
    const int off = static_cast<int>(std::abs(offset)) / 60;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld%c%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), clock / 3600, clock / 60 % 60, clock % 60,
                  offset < 0 ? '-' : '+', off / 60, off % 60);
    return text;
}

std::optional<double> typedTime(std::string_view text, const LocalZone &zone)
{
    const Stamp s = parseStamp(text, DateOrder::Unknown);
    if (s.kind != StampKind::DateTime && s.kind != StampKind::DateOnly)
        return std::nullopt;
    // With no earlier reading to go by, minus infinity is passed as the previous time.
    return s.utc ? double(s.seconds) : zone.toUtc(double(s.seconds), -std::numeric_limits<double>::infinity());
}

TimePeriod typedPeriod(std::string_view from, std::string_view to, const LocalZone &zone, const std::string &fromName,
                       const std::string &toName)
{
    auto read = [&](std::string_view text, const std::string &name) {
        const std::optional<double> t = typedTime(text, zone);
        if (!t)
            throw std::invalid_argument(name + " takes a time such as \"2026-01-01 00:00\", not \"" + std::string(text)
                                        + "\"");
        return *t;
    };
    TimePeriod p;
    // A blank text leaves that end as TimePeriod holds it by default.
    if (!trimBlanks(from).empty())
        p.from = read(from, fromName);
    if (!trimBlanks(to).empty())
        p.to = read(to, toName);
    // Equal ends are refused too, so an empty period never reaches a cut.
    if (p.from >= p.to)
        throw std::invalid_argument(fromName + " must come before " + toName);
    return p;
}

Message periodRefusal(const PeriodWords &words, const std::string &source, const std::string &why)
{
    Message m;
    m.icon = MessageIcon::Exclamation;
    m.lines = {words.place == PeriodWords::Place::Window ? "The period cannot be used: " + why + "." : source + ": " + why};
    return m;
}

std::string PeriodCut::why(const PeriodWords &words) const
{
    switch (stop) {
    case Stop::NoPeriod: return badText;
    case Stop::NoTimes:
        return "no timestamp column: " + words.fromName + " and " + words.toName
               + " need a date and time in the first column or the first two";
    case Stop::BadTime: return "row " + std::to_string(badRow) + ": cannot read the time \"" + badText + "\"";
    case Stop::NoReading: return "no reading in the period";
    case Stop::None: break;
    }
    return {};
}

PeriodCut cutTypedPeriod(std::string_view from, std::string_view to, const LocalZone &zone, const PeriodWords &words,
                         const DataGrid &grid, const CsvFormat &format, DataGrid &out, CsvFormat &outFormat)
{
    TimePeriod period;
    // Only std::invalid_argument from typedPeriod becomes NoPeriod; any other exception
    // propagates.
    try {
        period = typedPeriod(from, to, zone, words.fromName, words.toName);
    } catch (const std::invalid_argument &e) {
        PeriodCut cut;
        cut.stop = PeriodCut::Stop::NoPeriod;
        cut.badText = e.what();
        return cut;
    }
    return cutToPeriod(grid, format, period, zone, out, outFormat);
}

PeriodCut cutToPeriod(const DataGrid &grid, const CsvFormat &format, const TimePeriod &period, const LocalZone &zone,
                      DataGrid &out, CsvFormat &outFormat)
{
    PeriodCut cut;
    if (!format.hasTimes()) {
        cut.stop = PeriodCut::Stop::NoTimes;
        return cut;
    }
    const RowTimes times = rowTimes(grid, format, grid.rowsInUse(), zone);
    if (!times.ok()) {
        cut.stop = PeriodCut::Stop::BadTime;
        cut.badRow = times.badRow;
        cut.badText = times.badText;
        return cut;
    }
    const int columns = grid.columnsInUse();
    std::string buffer;
    std::vector<uint32_t> offsets, rowStarts;
    // Each kept array starts with a slot for the header row 0, so outFormat.times[1] is the first
    // kept row. keptUtc gets that slot only when the source has per-row UTC flags.
    std::vector<int64_t> keptStamps{kNoTime};
    std::vector<uint8_t> keptUtc;
    std::vector<double> kept;
    std::vector<int> rows{0};
    if (!format.utcTimes.empty())
        keptUtc.push_back(0);
    // Packs a row's cells end to end into buffer. rowStarts holds the index in offsets of the
    // row's first cell. The row is cut to the grid's columns in use, and trailing empty cells are
    // dropped.
    auto keep = [&](int r) {
        rowStarts.push_back(uint32_t(offsets.size()));
        int n = std::min(columns, grid.cellsInRow(r));
        while (n > 0 && grid.cell(n, r).empty())
            --n;
        for (int c = 1; c <= n; ++c) {
            offsets.push_back(uint32_t(buffer.size()));
            buffer += grid.cell(c, r);
        }
    };
    keep(0);
    for (size_t i = 0; i < times.times.size(); ++i) {
        if (!period.contains(times.times[i]))
            continue;
        // times index i belongs to file row i + 1.
        keep(int(i) + 1);
        rows.push_back(int(i) + 1);
        kept.push_back(times.times[i]);
        keptStamps.push_back(format.times[i + 1]);
        if (!keptUtc.empty())
            keptUtc.push_back(format.utcTimes[i + 1]);
    }
    cut.kept = int(kept.size());
    // With no row kept, nothing has been written to out or outFormat.
    if (cut.kept == 0) {
        cut.stop = PeriodCut::Stop::NoReading;
        return cut;
    }
    cut.text = periodText(period, kept, zone);
    cut.rows = std::move(rows);
    // End sentinels: each cell's length is the next offset minus its own, and each row's cell
    // count is the next row start minus its own.
    offsets.push_back(uint32_t(buffer.size()));
    rowStarts.push_back(uint32_t(offsets.size() - 1));
    // Everything is read from the source by now: the copy may take its place.
    if (&outFormat != &format)
        outFormat = format;
    out.assignLoadedRows(std::move(buffer), std::move(offsets), std::move(rowStarts), columns, 0);
    outFormat.times = StampTimes(keptStamps);
    outFormat.utcTimes = std::move(keptUtc);
    // kept is at least one here, so index 1 exists.
    outFormat.firstTime = outFormat.times[1];
    outFormat.lastTime = outFormat.times.back();
    return cut;
}

std::string skippedRowsText(const std::vector<size_t> &rows, const std::vector<size_t> &missing)
{
    if (rows.empty())
        return {};
    // allMissing needs every skipped row to be listed in missing. Any other nonempty missing list
    // gives the mixed wording, even when none of its rows were skipped.
    const bool allMissing = std::all_of(rows.begin(), rows.end(), [&](size_t r) {
        return std::find(missing.begin(), missing.end(), r) != missing.end();
    });
    const bool someMissing = !missing.empty();
    const char *why = allMissing ? "its local time does not exist (the clocks moved forward)"
                      : someMissing ? "its time goes backwards or does not exist"
                                    : "its time goes backwards";
    if (rows.size() == 1)
        return "row " + std::to_string(rows.front()) + " skipped: " + why;
    // At most ten row numbers are listed: 12 rows give the count, rows 1 to 10 and " ...".
    constexpr size_t kListed = 10;
    const char *whyMany = allMissing ? "their local time does not exist (the clocks moved forward)"
                          : someMissing ? "their time goes backwards or does not exist"
                                        : "their time goes backwards";
    std::string text = std::to_string(rows.size()) + " rows skipped, " + whyMany + ": ";
    for (size_t i = 0; i < rows.size() && i < kListed; ++i)
        text += (i ? ", " : "") + std::to_string(rows[i]);
    return rows.size() > kListed ? text + " ..." : text;
}

std::string periodText(const TimePeriod &period, const std::vector<double> &keptTimes, const LocalZone &zone)
{
    // The first 16 characters of timestampText are "YYYY-MM-DD HH:MM", which drops the seconds and
    // the offset.
    auto minutes = [&](double t) { return timestampText(t, zone).substr(0, 16); };
    // An open end takes the first or last kept time; with nothing kept, the non-finite end is
    // formatted as it is.
    const double from = std::isfinite(period.from) || keptTimes.empty() ? period.from : keptTimes.front();
    const double to = std::isfinite(period.to) || keptTimes.empty() ? period.to : keptTimes.back();
    return minutes(from) + " \xE2\x80\x93 " + minutes(to);
}

} // namespace vez
