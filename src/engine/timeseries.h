#pragma once
// Readings with their times. A logger export has one time per row and one column per probe; a
// probe's series keeps the rows where it read, each reading weighted by the time it stands for
// under the time rule. Times are seconds since the epoch (UTC) as doubles; whole seconds stay
// exact far beyond any logger's dates.
//
// The nominal interval is the step length (to the second) that, among the lengths occurring at
// least 3 times, adds up to the most time (ties: the smaller); a record without one has
// "irregular steps". A step longer than the outage threshold (twice the nominal interval unless
// set) is an outage: its time is unknown, and neither rule counts it.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vez {

enum class TimeRule {
    Steps,      // a reading stands for the time to the next one; before an outage and at the
                // end, for one nominal interval
    Trapezoid,  // a reading stands for half of each step beside it; an outage step adds nothing
};

struct TimeSpan {
    double start = 0, end = 0;
    double length() const { return end - start; }
};

// Readings of one series at the very same time: they share that time's weight equally.
struct SharedTime {
    double time = 0;
    size_t firstRow = 0;  // grid row, from 1
    int readings = 0;
};

// [from, to): readings whose time lies in it take part, a weight ends at `to`.
struct TimePeriod {
    double from = -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    bool contains(double t) const { return t >= from && t < to; }
};

enum class BadTimeRule { Refuse, Skip };

struct TimedSeriesOptions {
    std::optional<double> nominal;  // seconds, 0 for none; no value: taken from the times
    double maxGap = 0;              // the outage threshold; 0: twice the nominal interval
    TimeRule rule = TimeRule::Steps;
    TimePeriod period;
    BadTimeRule badTimes = BadTimeRule::Refuse;
    // Keep only what a mean of the series needs (value and weight; time and breakAfter too
    // under the trapezoid rule, whose weights are made from them): no rows, for a caller that
    // wants the VEZ of a long series and nothing else.
    bool weightsOnly = false;
    // Keep each reading's grid row (`row`); a caller that only sums and scans the series
    // spares its four bytes a reading.
    bool keepRows = true;
};

struct TimedSeries {
    std::vector<double> time;         // rising; readings at one time follow each other
    std::vector<double> value;        // degrees Celsius
    std::vector<double> weight;       // seconds the reading stands for under the rule
    std::vector<uint32_t> row;        // grid row (from 1) of each reading, unless not kept
    std::vector<uint8_t> breakAfter;  // an outage or a probe gap follows the reading's time
    TimeRule rule = TimeRule::Steps;
    double nominal = 0;               // 0: irregular steps
    double outageAbove = 0;           // the outage threshold; 0: no outage
    std::vector<TimeSpan> outages;    // steps longer than the threshold
    std::vector<TimeSpan> probeGaps;  // time the series has no reading for (empty cells)
    double unknownSeconds = 0;        // outages and empty cells, as the rule counts them
    std::vector<SharedTime> shared;
    std::vector<size_t> skippedRows;  // rows whose time went backwards, skipped when asked
    size_t backwardsRow = 0;          // the row whose time went backwards, when refused (0: none)

    size_t size() const { return value.size(); }
    bool empty() const { return value.empty(); }
    bool refused() const { return backwardsRow != 0; }
    double totalWeight() const;
    bool equalWeights() const;
    // Where reading i's weight starts: its time under the step rule, half the step before it
    // earlier under the trapezoid rule.
    double coverStart(size_t i) const;
};

// The steps of a record, tallied by length to the second, and its nominal interval from them.
class StepTally {
public:
    void add(double step);  // a step of 0 (a repeated time) is none
    double nominal() const;  // 0: irregular steps

private:
    std::map<long long, size_t> m_counts;  // a logger's steps take a handful of lengths
    // The steps of the same length last added, not yet in m_counts: a logger's come alike, row
    // after row.
    double m_runStep = 0;
    size_t m_run = 0;
};

// The nominal interval of the times (0: irregular steps). Times that go backwards, and NaN
// times (rows left out), are left out.
double nominalInterval(const std::vector<double> &rowTimes);
// The outage threshold: `maxGap` when set, else twice the nominal interval (0: none).
inline double outageThreshold(double nominal, double maxGap) { return maxGap > 0 ? maxGap : 2 * nominal; }
// "1 h steps, outage above 2 h", "irregular steps", "irregular steps, outage above 6 h".
std::string stepsText(double nominal, double maxGap);
// A duration in its largest whole unit: "30 days", "24 h", "10 min", "90 s".
std::string durationText(double seconds);

// One series from the row times and the series' cells (NaN: empty cell), row i of the vectors
// being grid row i + 1. A row whose time is NaN takes no part (its time was refused elsewhere).
// `values` may be a view of a longer column (its header cell left off), so no copy is needed.
TimedSeries timedSeries(const std::vector<double> &rowTimes, std::span<const double> values,
                        const TimedSeriesOptions &options = {});
inline TimedSeries timedSeries(const std::vector<double> &rowTimes, const std::vector<double> &values,
                               const TimedSeriesOptions &options = {})
{
    return timedSeries(rowTimes, std::span<const double>(values), options);
}
// The same from a column as it was converted (row 1 at index 1), read where it lies. The arrays
// of `room` (an earlier series no longer needed) are emptied and filled again: a long file's
// probes then take their memory from one another's instead of from the system afresh.
struct ColumnReadings;
TimedSeries timedSeries(const std::vector<double> &rowTimes, const ColumnReadings &column,
                        const TimedSeriesOptions &options = {}, TimedSeries room = {});

} // namespace vez
