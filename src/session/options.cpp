#include "session/options.h"

namespace session {

vez::ComputeChoices Options::computeChoices(const LabelColumns &labels) const
{
    vez::ComputeChoices c;
    c.columnChoice = column.text;
    c.exclusionCount = exclusionCount(labels);
    c.dataSet = dataSet.text;
    c.allDataSets = allDataSets;
    c.average = rowAverage;
    c.lowHigh = rowLowHigh;
    c.sweep = sweep;
    c.unequalTime = unequalTime;
    c.timeRule = timeRule;
    c.badTimes = skipBadTimes ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
    c.dataInF = dataInF;
    c.energyText = energyText;
    c.kcal = kcal;
    return c;
}

} // namespace session
