#include "engine/rowtimes.h"

#include "engine/numbertext.h"

#include <date/date.h>

#include <cmath>
#include <cstdio>
#include <limits>

namespace vez {

RowTimes rowTimes(const DataGrid &grid, const CsvFormat &format, int rows, const LocalZone &zone)
{
    RowTimes out;
    if (format.times.empty())
        return out;
    out.times.reserve(size_t(rows > 0 ? rows : 0));
    double previous = -std::numeric_limits<double>::infinity();
    for (int r = 1; r <= rows; ++r) {
        const int64_t t = size_t(r) < format.times.size() ? format.times[size_t(r)] : kNoTime;
        if (t == kNoTime) {
            out.badRow = r;
            for (int c = 1; c <= 2; ++c)
                if (format.timeLabels & (1u << c)) {
                    out.badText += out.badText.empty() ? "" : " ";
                    out.badText += trimBlanks(grid.cell(c, r));
                }
            out.times.clear();
            return out;
        }
        const bool utc = !format.utcTimes.empty() && format.utcTimes[size_t(r)];
        const double at = utc ? double(t) : zone.toUtc(double(t), previous);
        out.times.push_back(at);
        previous = at;
    }
    return out;
}

std::string timestampText(double utc, const LocalZone &zone)
{
    const double offset = zone.offsetAt(utc);
    const long long local = static_cast<long long>(std::floor(utc + offset));
    const long long days = (local >= 0 ? local : local - 86399) / 86400;
    const long long clock = local - days * 86400;
    const date::year_month_day ymd{date::sys_days{date::days{days}}};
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
    return s.utc ? double(s.seconds) : zone.toUtc(double(s.seconds), -std::numeric_limits<double>::infinity());
}

} // namespace vez
