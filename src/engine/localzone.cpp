/*
 * Wraps a time-zone database zone with a cached offset. offsetAt looks up the offset period around
 * a UTC time and remembers it, trimmed by a day at each end. toUtc reuses that cache for a first
 * guess before falling back to the database's local lookup. The cache starts as the empty range 1
 * to 0, so the first call always consults the database; a null zone means UTC.
 */
#include "engine/localzone.h"

#include "engine/vezerror.h"

#include <date/tz.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace vez {

namespace {

// The margin keeps a cached range clear of any change, so a guess inside it is never a skipped or
// repeated wall-clock time.
constexpr double kDay = 86400;  // no change of a zone's offset spans a day

// Flooring puts fractional and negative times on the whole second at or before them.
date::sys_seconds sysSeconds(double t) { return date::sys_seconds{std::chrono::seconds{static_cast<long long>(std::floor(t))}}; }

} // namespace

namespace {

// The zone TZ names, as every Unix program reads it: unset, nothing; set but empty, UTC.
std::optional<std::string> zoneFromEnvironment()
{
    const char *tz = std::getenv("TZ");
    if (!tz)
        return std::nullopt;
    std::string name = tz;
    // A leading colon is dropped before the lookup.
    if (!name.empty() && name.front() == ':')
        name.erase(0, 1);
    return name.empty() ? std::string("UTC") : name;
}

const date::time_zone *machineZone()
{
    if (const std::optional<std::string> tz = zoneFromEnvironment()) {
        try {
            return date::locate_zone(*tz);
        } catch (const std::runtime_error &) {
            // A TZ the database does not name (a POSIX rule string): the system's zone.
        }
    }
    // The constructor catches a failure here and falls back to UTC.
    return date::current_zone();
}

} // namespace

LocalZone::LocalZone(std::string_view name)
{
    try {
        m_zone = name.empty() ? machineZone() : date::locate_zone(name);
        m_name = std::string(m_zone->name());
    } catch (const std::runtime_error &) {
        // Only an explicitly named zone is an error; when the machine's zone cannot be found, the
        // zone is null, which is UTC.
        if (!name.empty())
            throw VezError(ErrInvalidCall, "unknown time zone " + std::string(name));
        m_zone = nullptr;
        m_name = "UTC";
    }
}

double LocalZone::offsetAt(double utc) const
{
    if (!m_zone)
        return 0;
    if (utc >= m_safeFrom && utc < m_safeTo)
        return m_offset;
    const date::sys_info info = m_zone->get_info(sysSeconds(utc));
    m_offset = double(info.offset.count());
    m_safeFrom = double(info.begin.time_since_epoch().count()) + kDay;
    m_safeTo = double(info.end.time_since_epoch().count()) - kDay;
    return m_offset;
}

double LocalZone::toUtc(double local, double previousUtc, bool *skipped) const
{
    if (skipped)
        *skipped = false;
    if (!m_zone)
        return local;
    // The guess assumes the last cached offset and is used only when it lands inside the safe
    // range.
    const double guess = local - m_offset;
    if (guess >= m_safeFrom && guess < m_safeTo)
        return guess;
    const double whole = std::floor(local);
    const date::local_info info =
        m_zone->get_info(date::local_seconds{std::chrono::seconds{static_cast<long long>(whole)}});
    // For a skipped time, first holds the offset before the gap, so the result moves on past the
    // gap.
    const double first = local - double(info.first.offset.count());
    double utc = first;
    // In a repeated hour, the earlier UTC instant is kept unless it would fall before the previous
    // reading; then the second offset is used.
    if (info.result == date::local_info::ambiguous && first < previousUtc)
        utc = local - double(info.second.offset.count());
    if (skipped && info.result == date::local_info::nonexistent)
        *skipped = true;
    // Refreshes the cache around the chosen time, so the next row's guess can use it.
    offsetAt(utc);
    return utc;
}

} // namespace vez
