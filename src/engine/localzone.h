#pragma once
// The zone that wall-clock times without an offset are read in: a named zone of the system's
// time-zone database, or the machine's own.
#include <string>
#include <string_view>

namespace date {
class time_zone;
}

namespace vez {

class LocalZone {
public:
    // An empty name is the machine's zone: TZ when it is set (empty: UTC), else the system's
    // (UTC when it cannot be told). An unknown name throws
    // VezError 5 with the name in its detail.
    explicit LocalZone(std::string_view name = {});
    const std::string &name() const { return m_name; }

    // Wall-clock seconds (as if UTC) to UTC seconds. Around a change of daylight saving the
    // zone's rules decide: a skipped wall-clock time moves on by the skipped span; a repeated
    // one is its first occurrence unless that would put it before `previousUtc` (the reading
    // before it), so a logger that keeps writing through the repeated hour stays in order.
    // A wall-clock time inside a spring-forward gap does not exist: `skipped` (when given) says so.
    double toUtc(double local, double previousUtc, bool *skipped = nullptr) const;
    // Seconds to add to a UTC time to get the wall-clock time there.
    double offsetAt(double utc) const;

private:
    const date::time_zone *m_zone = nullptr;  // null: UTC
    std::string m_name;
    // The stretch of UTC time around the last conversion where the offset stays m_offset and no
    // wall-clock time is repeated or skipped.
    mutable double m_safeFrom = 1, m_safeTo = 0, m_offset = 0;
};

} // namespace vez
