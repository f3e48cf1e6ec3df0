#include "session/options.h"

namespace session {

vez::Computation Options::computation() const
{
    vez::Computation c = *this;
    c.type = csv() ? vez::SourceType::Csv : vez::SourceType::ReadingList;
    c.column = column.text;
    c.exclude = excludeLabels ? std::nullopt : std::optional<int>(0);
    c.dataSet = dataSet.text;
    c.fahrenheit = dataInF;
    c.energy = energyText;
    c.unit = kcal ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ;
    c.from = periodFrom;
    c.to = periodTo;
    c.badTimes = skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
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
