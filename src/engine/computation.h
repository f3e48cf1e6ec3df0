#pragma once
// A computation as one value: every setting that shapes a result, whoever asked for it (the
// window's controls, vezcalc's options, a line of the computation log opened again), and its
// one written form. The log's settings, the report's setting lines, History's "Open again" and
// the records' `options` are all this value, written or read here.
//
// The written form is a JSON object naming its schema and version; its keys, their types and
// their defaults are listed once, in the man page's SETTINGS section, and spelled once, in
// computation.cpp. Settings written before the form had a version (the log's first lines) read
// as version 0.
#include "engine/timeanalysis.h"
#include "engine/timeseries.h"
#include "engine/timeweights.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

struct ComputeChoices;
class LocalZone;

enum class SourceType { Csv, ReadingList };
enum class EnergyUnit { KJ, Kcal };
enum class StorageClassChoice { None, Crt, Cct, CctSpikes, Own };

inline constexpr const char *kComputationSchema = "kalorix-computation";
inline constexpr int kComputationVersion = 1;

struct Computation {
    SourceType type = SourceType::Csv;
    std::string column = "All columns";
    std::optional<int> exclude;  // label columns left out; unset: those the load detects
    std::string dataSet = "All rows";
    bool allDataSets = false;
    bool rowAverage = false;
    bool rowLowHigh = false;
    // What the user asked: the readings weighted by their times. Whether the file's own
    // timestamps or the first column's times weigh them is the request's business.
    bool unequalTime = false;
    bool fahrenheit = false;         // the data in °F
    std::string energy = "83.144";   // as typed
    EnergyUnit unit = EnergyUnit::KJ;
    bool sweep = false;
    TimeRule timeRule = TimeRule::Steps;
    std::string from, to;            // the period [from, to) as typed; blank: that end open
    std::string zone;                // empty: this computer's zone
    BadTimeRule badTimes = BadTimeRule::Refuse;
    std::optional<double> maxGapSeconds;  // the outage threshold; unset: none
    std::optional<Limits> limits;
    StorageClassChoice storageClass = StorageClassChoice::None;
    std::string ownClass;            // the definition of the user's own class (StorageClassChoice::Own)
    double rollingSeconds = 30 * 86400.0;

    bool csv() const { return type == SourceType::Csv; }
    bool kcal() const { return unit == EnergyUnit::Kcal; }
    bool hasPeriod() const;
    bool operator==(const Computation &) const = default;
};

// The one text of each choice, as the written form, vezcalc's options and the report spell it.
const char *timeRuleText(TimeRule rule);                        // the step rule or the trapezoid rule
std::optional<TimeRule> timeRuleOf(std::string_view text);
const char *energyUnitText(EnergyUnit unit);                    // "kJ/mole", "kcal/mole"
const char *storageClassText(StorageClassChoice c);             // "", "crt", "cct", "cct-spikes" ("" for Own)
std::optional<StorageClassChoice> storageClassOf(std::string_view text);

// A storage class of the user's own, from its definition: "range=2:8,allowed=0:15,window=24h,vez=8"
// with, when the labeling allows spikes, "spikes=25:24h" (up to 25 °C for at most 24 h each,
// the time above the allowed range) and "name=TEXT" (no comma). Every bound in °C, inclusive.
// Raises std::invalid_argument saying what is wrong.
StorageClass ownStorageClass(std::string_view definition);
// The class choice as one text, as the written form, vezcalc's --class and the report give it:
// a class's name, the definition of the user's own, or "" for none.
std::string storageClassSetting(const Computation &c);
// Sets the class choice of `c` from such a text; std::invalid_argument (saying why) when it is
// neither a class's name nor a definition, and `c` stays as it was.
void setStorageClass(Computation &c, std::string_view text);

// "30d", "24h", "90min", "7" (days) -> seconds; nothing for anything else or a duration of 0 or less.
std::optional<double> parseDuration(std::string_view text);
// Seconds as such a text in its largest whole unit ("30d", "24h", "90min"); seconds that are
// no whole minute as a fraction of a minute.
std::string durationInput(double seconds);
// "2:8" -> 2 and 8; nothing unless both are numbers and low < high.
std::optional<Limits> parseLimits(std::string_view text);

// The period of `c` in `zone`; std::invalid_argument (naming the ends `fromName`, `toName`)
// for a text that is no time or a period that ends before it starts.
TimePeriod periodOf(const Computation &c, const LocalZone &zone, const std::string &fromName,
                    const std::string &toName);

// The choices of a compute request (without the period's rows, which the cut gives).
ComputeChoices computeChoices(const Computation &c);

// The time analysis' options, built here for every caller: the energy read by the energy rule,
// the period in `zone` (std::invalid_argument as periodOf, its ends named as given), rolling
// window, limits, class.
TimeAnalysisOptions timeAnalysisOptions(const Computation &c, const LocalZone &zone, const std::string &fromName = "--from",
                                        const std::string &toName = "--to");

// The written form as compact JSON text.
std::string writtenForm(const Computation &c);

// A written form read back: what it held that this version knows, the version that wrote it
// (0: no version, the log's first lines), and the settings it held that are not kept (unknown
// keys, or values of another type), by name.
struct ReadComputation {
    Computation computation;
    int version = 0;
    std::vector<std::string> dropped;
    std::string error;  // the text is no JSON object: nothing was read
    bool ok() const { return error.empty(); }
};
ReadComputation readWrittenForm(std::string_view text);

// The written form's settings as name=value pairs in its order (strings bare, the rest as
// JSON), schema and version left out: the records' csv `options` cell.
std::vector<std::pair<std::string, std::string>> writtenFields(const Computation &c);

} // namespace vez
