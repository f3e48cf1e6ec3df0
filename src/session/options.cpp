/*
 * Moves settings between the window's options and a computation: computation() writes the label
 * box into its exclusion, keepUncontrolled takes the settings that have no control, and the time
 * choices are copied in either direction.
 */
#include "session/options.h"

#include <QString>

namespace session {

vez::Computation Options::computation() const
{
    vez::Computation c = *this;
    // A ticked box leaves the exclusion unset, for the columns the load detects; a clear box fixes
    // it at zero.
    c.exclude = excludeLabels ? std::nullopt : std::optional<int>(0);
    return c;
}

void Options::keepUncontrolled(const vez::Computation &c)
{
    zone = c.zone;
    maxGapSeconds = c.maxGapSeconds;
    limits = c.limits;
    storageClass = c.storageClass;
    ownClass = c.ownClass;
    rollingSeconds = c.rollingSeconds;
}

void Options::takeTimeChoices(const TimeChoices &t)
{
    timeRule = t.timeRule;
    badTimes = t.badTimes;
    from = t.from;
    to = t.to;
    maxGapSeconds = t.maxGapSeconds;
}

TimeChoices timeChoicesOf(const vez::Computation &c)
{
    // Trimmed as the time line's fields trim their texts.
    const auto trimmed = [](const std::string &s) { return QString::fromStdString(s).trimmed().toStdString(); };
    return {c.timeRule, c.badTimes, trimmed(c.from), trimmed(c.to), c.maxGapSeconds};
}

} // namespace session
