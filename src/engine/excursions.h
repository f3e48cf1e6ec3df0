#pragma once
// Limits and excursions: how long a series stayed below or above its limits, in runs of
// readings on one side, and the evaluation of each run against a storage class.
//
// A reading stands for its weight under the time rule (see TimedSeries): the time above or
// below a limit is the sum of those weights, and an excursion starts and ends on their
// boundaries. Where the readings on both sides of an outage (or of empty cells) are beyond the
// same limit, the excursion goes on across it: its duration is its known time, its span runs
// from its start to its end, the unknown time included, which counts neither above nor below.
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

// A maximal run of readings on one side of the limits.
struct Excursion {
    Side side = Side::Above;
    size_t first = 0, last = 0;  // readings of the series
    double start = 0, end = 0;   // the first reading's weight starts, the last one's ends
    double seconds = 0;          // the readings' weights: its known time (duration)
    double outageSeconds = 0;    // unknown time it spans
    double peak = 0;             // the farthest reading from the limit
    double degreeHours = 0;      // sum of |x - limit| x weight, in degree-hours
    double span() const { return end - start; }
};

struct SideSummary {
    double seconds = 0, share = 0;  // share of the series' known time
    size_t count = 0;
    std::optional<size_t> longest, worst;  // indexes into LimitAnalysis::excursions
};

struct LimitAnalysis {
    std::vector<Excursion> excursions;  // in time order, both sides
    SideSummary below, above;
    double totalSeconds = 0;  // the known time
};

LimitAnalysis analyseLimits(const TimedSeries &s, const Limits &limits);

// A storage class: the range to keep, the excursions it allows, spikes beyond them, and its
// VEZ limit over a window of consecutive time. All bounds are inclusive.
struct StorageClass {
    std::string name;
    Limits range;
    Limits allowed;                  // excursions within it are allowed
    std::optional<double> spikeMax;  // above the allowed range up to it ...
    double spikeSeconds = 0;         // ... for at most this long each
    double windowSeconds = 0;
    double vezLimit = 0;
    // "CCT: range 2–8 °C, excursions 0–15 °C, no spikes, VEZ of 24 h at most 8 °C".
    std::string text() const;
};

// The verdicts use this energy whatever the computation's is.
constexpr double kClassEnergyKJ = 83.144;
// A class window under this share of known time is flagged with its coverage.
constexpr double kClassCoverage = 0.9;

StorageClass controlledRoomTemperature();
StorageClass controlledColdTemperature();
StorageClass controlledColdTemperatureSpikes();
// "crt", "cct" or "cct-spikes"; nothing for another name.
std::optional<StorageClass> storageClassNamed(const std::string &name);

struct ExcursionVerdict {
    Excursion excursion;
    double windowStart = 0, windowEnd = 0, windowCelsius = 0;  // the class window [start, end)
    double windowCoverage = 0;  // its known time over the class's window length
    std::string windowNote;     // why the window is not the one ending with the excursion, or short
    double spikeSeconds = 0;    // the span of its readings above the allowed range
    bool peakAllowed = false, spikeAllowed = false, vezWithin = false;
    std::string verdict;  // "within the class" or "outside the class: evaluate"
};

// Each excursion from the class's range: its peak and spike checks, and the VEZ (at the class's
// energy, unrounded, weighted as `timeWeighted` says) of the class window that ends where the
// excursion ends: where the record starts later, its first full window, and a record shorter
// than the window whole; both flagged, as is a window under 90 % coverage.
std::vector<ExcursionVerdict> evaluateClass(const TimedSeries &s, bool timeWeighted, const StorageClass &cls);

} // namespace vez
