#include "session/options.h"

namespace session {

vez::Computation Options::computation() const
{
    vez::Computation c;
    c.type = csv() ? vez::SourceType::Csv : vez::SourceType::ReadingList;
    c.column = column.text;
    if (!excludeLabels)
        c.exclude = 0;
    c.dataSet = dataSet.text;
    c.allDataSets = allDataSets;
    c.rowAverage = rowAverage;
    c.rowLowHigh = rowLowHigh;
    c.unequalTime = unequalTime;
    c.fahrenheit = dataInF;
    c.energy = energyText;
    c.unit = kcal ? vez::EnergyUnit::Kcal : vez::EnergyUnit::KJ;
    c.sweep = sweep;
    c.timeRule = timeRule;
    c.from = periodFrom;
    c.to = periodTo;
    c.badTimes = skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
    c.zone = zone;
    c.maxGapSeconds = maxGapSeconds;
    c.limits = limits;
    c.storageClass = storageClass;
    c.ownClass = ownClass;
    c.rollingSeconds = rollingSeconds;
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

vez::ComputeChoices Options::computeChoices(const LabelColumns &labels) const
{
    vez::ComputeChoices c = vez::computeChoices(computation());
    c.exclusionCount = exclusionCount(labels);
    return c;
}

} // namespace session
