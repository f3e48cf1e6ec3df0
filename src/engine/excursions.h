#pragma once
// Limits and excursions: how long a series stayed below or above its limits, in runs of
// readings on one side, and the evaluation of each run against a storage class.
#include "engine/timeseries.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vez {

// Degrees Celsius; within means low <= x <= high.
struct Limits {
    double low = 0, high = 0;
    bool valid() const { return low < high; }
    bool operator==(const Limits &) const = default;
};

enum class Side { Below, Above };

// A maximal run of readings on one side of the limits; a gap ends it.
struct Excursion {
    Side side = Side::Above;
    size_t first = 0, last = 0;  // readings of the series
    double start = 0, end = 0;   // first reading's time; the last one's time plus its weight
    double seconds = 0;          // the readings' weights
    double peak = 0;             // the farthest reading from the limit
    double degreeHours = 0;      // sum of |x - limit| x weight, in degree-hours
};

struct SideSummary {
    double seconds = 0, share = 0;  // share of the series' total weight
    size_t count = 0;
    std::optional<size_t> longest, worst;  // indexes into LimitAnalysis::excursions
};

struct LimitAnalysis {
    std::vector<Excursion> excursions;  // in time order, both sides
    SideSummary below, above;
    double totalSeconds = 0;
};

LimitAnalysis analyseLimits(const TimedSeries &s, const Limits &limits);

// A storage class: the range to keep, the excursions it allows, and its VEZ limit over a
// window of consecutive time.
struct StorageClass {
    std::string name;
    Limits range;
    std::optional<Limits> allowed;  // excursions within it are allowed
    std::optional<double> spikeMax;  // above the allowed range up to it ...
    double spikeSeconds = 0;         // ... for at most this long
    double windowSeconds = 0;
    double vezLimit = 0;
};

StorageClass controlledRoomTemperature();
StorageClass controlledColdTemperature();

struct ExcursionVerdict {
    Excursion excursion;
    double windowStart = 0, windowEnd = 0, windowCelsius = 0;  // the highest window holding it
    std::optional<bool> peakAllowed;  // no value: the class allows no excursion range to test
    std::optional<bool> spikeAllowed;
    bool vezWithin = false;
    std::string verdict;  // "within the class" or "outside the class: evaluate"
};

std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, const std::vector<double> &terms, double eOverRValue,
                                            bool timeWeighted, const StorageClass &cls);
std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, double eOverRValue, bool timeWeighted,
                                            const StorageClass &cls);

} // namespace vez
