#include "session/options.h"

namespace session {

vez::Computation Options::computation() const
{
    vez::Computation c = *this;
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

} // namespace session
