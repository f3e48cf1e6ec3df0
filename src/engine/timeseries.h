#pragma once
// Readings with their times. A logger export has one time per row and one column per probe; a
// probe's series keeps the rows where it read, each reading weighted by the time it stands for:
// up to the next row's time, the last one a nominal interval. Times are seconds since the epoch
// (UTC) as doubles; whole seconds stay exact far beyond any logger's dates.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vez {

struct TimeSpan {
    double start = 0, end = 0;
    double length() const { return end - start; }
};

// Readings of one series at the very same time, averaged into one.
struct MergedTime {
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
    double nominal = 0;  // seconds; 0 takes it from the times
    TimePeriod period;
    BadTimeRule badTimes = BadTimeRule::Refuse;
};

struct TimedSeries {
    std::vector<double> time;      // strictly increasing
    std::vector<double> value;     // degrees Celsius
    std::vector<double> weight;    // seconds the reading stands for
    std::vector<size_t> row;       // grid row (from 1) of each reading
    std::vector<uint8_t> breakAfter;  // an outage or a probe gap follows the reading
    double nominal = 0;
    std::vector<TimeSpan> outages;    // steps longer than twice the nominal interval
    std::vector<TimeSpan> probeGaps;  // time the series has no reading for (empty cells)
    std::vector<MergedTime> merged;
    std::vector<size_t> skippedRows;  // rows whose time went backwards, skipped when asked
    size_t backwardsRow = 0;          // the row whose time went backwards, when refused (0: none)

    size_t size() const { return time.size(); }
    bool empty() const { return time.empty(); }
    bool refused() const { return backwardsRow != 0; }
    double totalWeight() const;
    bool equalWeights() const;
};

// The most common step between consecutive distinct times, ties going to the smaller step;
// 0 when there is no step. Times that go backwards are left out.
double nominalInterval(const std::vector<double> &rowTimes);

// One series from the row times and the series' cells (NaN: empty cell), row i of the vectors
// being grid row i + 1.
TimedSeries timedSeries(const std::vector<double> &rowTimes, const std::vector<double> &values,
                        const TimedSeriesOptions &options = {});

} // namespace vez
