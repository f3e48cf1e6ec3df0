/*
 * Turns a Computation into its JSON written form and back, and parses the short texts its settings
 * use. formOf builds an ordered object whose key order is the order writtenForm prints and
 * writtenFields lists. readWrittenForm parses a text and passes each key to its entry in the
 * readers table, which sets the Computation's field or reports the value as dropped.
 * ownStorageClass, parseDuration and parseLimits check typed texts and either throw
 * std::invalid_argument or return nothing. computeChoices and timeAnalysisOptions copy the
 * settings into a compute request's choices and a time analysis' options.
 */
#include "engine/computation.h"

#include "engine/computerequest.h"
#include "engine/formula.h"
#include "engine/localzone.h"
#include "engine/numbertext.h"
#include "engine/rowtimes.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <functional>
#include <map>

namespace vez {

namespace {

using Json = nlohmann::ordered_json;

// True only when from_chars uses up all of s and the result is finite: "2.5" passes, but "8C", "
// 8", "+8" and "inf" fail. Callers therefore trim blanks before calling it.
bool wholeNumber(std::string_view s, double &x)
{
    const auto r = std::from_chars(s.data(), s.data() + s.size(), x);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(x);
}

// An unset optional is written as null, and class None is written as null rather than "". Own
// writes the definition text, so reading the form back through setStorageClass rebuilds the same
// choice.
Json formOf(const Computation &c)
{
    Json j;
    j["schema"] = kComputationSchema;
    j["version"] = kComputationVersion;
    j["type"] = c.csv() ? "csv" : "vez";
    j["column"] = c.column;
    j["data_set"] = c.dataSet;
    j["all_data_sets"] = c.allDataSets;
    j["exclude"] = c.exclude ? Json(*c.exclude) : Json(nullptr);
    j["row_average"] = c.rowAverage;
    j["row_low_high"] = c.rowLowHigh;
    j["unequal_time"] = c.unequalTime;
    j["fahrenheit"] = c.fahrenheit;
    j["energy"] = c.energy;
    j["energy_unit"] = energyUnitText(c.unit);
    j["sweep"] = c.sweep;
    j["time_rule"] = timeRuleText(c.timeRule);
    j["from"] = c.from;
    j["to"] = c.to;
    j["zone"] = c.zone;
    j["skip_bad_times"] = c.badTimes == BadTimeRule::Skip;
    j["max_gap"] = c.maxGapSeconds ? Json(*c.maxGapSeconds) : Json(nullptr);
    j["limits"] = c.limits ? Json::array({c.limits->low, c.limits->high}) : Json(nullptr);
    j["class"] = c.storageClass == StorageClassChoice::None ? Json(nullptr) : Json(storageClassSetting(c));
    j["rolling"] = c.rollingSeconds;
    return j;
}

// How each key of the written form is read into the value; false: a value of another type,
// which is dropped. Version 0 wrote "exclude" as the string "detected" or a number, and the
// records' options wrote the unit as "kcal".
using Reader = std::function<bool(const Json &, Computation &)>;

// The JSON value's type must match the field's type, and only then is get called. A string for a
// bool field, or a number for a string field, returns false, and the field keeps its value.
template <class T>
Reader plain(T Computation::*field)
{
    return [field](const Json &v, Computation &c) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!v.is_boolean())
                return false;
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!v.is_string())
                return false;
        } else {
            if (!v.is_number())
                return false;
        }
        c.*field = v.get<T>();
        return true;
    };
}

// Built once, on the first call. Every reader that returns false leaves the Computation as it was,
// so a dropped key cannot half-apply. "kcal" has no field of its own and sets the same unit as
// "energy_unit".
const std::map<std::string, Reader, std::less<>> &readers()
{
    static const std::map<std::string, Reader, std::less<>> r{
        {"type",
         [](const Json &v, Computation &c) {
             if (v != "csv" && v != "vez")
                 return false;
             c.type = v == "csv" ? SourceType::Csv : SourceType::ReadingList;
             return true;
         }},
        {"column", plain(&Computation::column)},
        {"data_set", plain(&Computation::dataSet)},
        {"all_data_sets", plain(&Computation::allDataSets)},
        {"exclude",
         [](const Json &v, Computation &c) {
             // Null and the version-0 string both leave the count unset, so the load detects the
             // label columns.
             if (v.is_null() || v == "detected") {
                 c.exclude.reset();
                 return true;
             }
             // Only a JSON integer of 0 or more is kept: -1 and 2.0 (a float) are both dropped.
             if (!v.is_number_integer() || v.get<int>() < 0)
                 return false;
             c.exclude = v.get<int>();
             return true;
         }},
        {"row_average", plain(&Computation::rowAverage)},
        {"row_low_high", plain(&Computation::rowLowHigh)},
        {"unequal_time", plain(&Computation::unequalTime)},
        {"fahrenheit", plain(&Computation::fahrenheit)},
        {"energy", plain(&Computation::energy)},
        {"energy_unit",
         [](const Json &v, Computation &c) {
             if (v != "kJ/mole" && v != "kcal/mole")
                 return false;
             c.unit = v == "kcal/mole" ? EnergyUnit::Kcal : EnergyUnit::KJ;
             return true;
         }},
        {"kcal",
         [](const Json &v, Computation &c) {
             if (!v.is_boolean())
                 return false;
             c.unit = v.get<bool>() ? EnergyUnit::Kcal : EnergyUnit::KJ;
             return true;
         }},
        {"sweep", plain(&Computation::sweep)},
        {"time_rule",
         [](const Json &v, Computation &c) {
             // A non-string value never reaches timeRuleOf, and the resulting nullopt makes the
             // key dropped.
             const std::optional<TimeRule> rule = v.is_string() ? timeRuleOf(v.get<std::string>()) : std::nullopt;
             if (rule)
                 c.timeRule = *rule;
             return rule.has_value();
         }},
        {"from", plain(&Computation::from)},
        {"to", plain(&Computation::to)},
        {"zone", plain(&Computation::zone)},
        {"skip_bad_times",
         [](const Json &v, Computation &c) {
             if (!v.is_boolean())
                 return false;
             c.badTimes = v.get<bool>() ? BadTimeRule::Skip : BadTimeRule::Refuse;
             return true;
         }},
        {"max_gap",
         [](const Json &v, Computation &c) {
             // Zero or a negative gap is refused, so null is the only way to say there is no
             // outage threshold.
             if (v.is_null())
                 c.maxGapSeconds.reset();
             else if (v.is_number() && v.get<double>() > 0)
                 c.maxGapSeconds = v.get<double>();
             else
                 return false;
             return true;
         }},
        {"limits",
         [](const Json &v, Computation &c) {
             if (v.is_null()) {
                 c.limits.reset();
                 return true;
             }
             // The same check parseLimits uses, so [2, 8] reads as it was written, and a pair that
             // valid() rejects is dropped.
             if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
                 return false;
             const Limits l{v[0].get<double>(), v[1].get<double>()};
             if (!l.valid())
                 return false;
             c.limits = l;
             return true;
         }},
        {"class",
         [](const Json &v, Computation &c) {
             // Null becomes the text "", which storageClassOf maps to None.
             if (!v.is_null() && !v.is_string())
                 return false;
             try {
                 setStorageClass(c, v.is_null() ? std::string() : v.get<std::string>());
             } catch (const std::invalid_argument &) {
                 return false;
             }
             return true;
         }},
        {"rolling",
         [](const Json &v, Computation &c) {
             // A window of 0 or less is dropped, and the field keeps its default of 30 days.
             if (!v.is_number() || !(v.get<double>() > 0))
                 return false;
             c.rollingSeconds = v.get<double>();
             return true;
         }},
    };
    return r;
}

} // namespace

// An end made only of blanks counts as open, the same as an empty end.
bool Computation::hasPeriod() const { return !trimBlanks(from).empty() || !trimBlanks(to).empty(); }

const char *timeRuleText(TimeRule rule) { return rule == TimeRule::Trapezoid ? "trapezoid" : "steps"; }

std::optional<TimeRule> timeRuleOf(std::string_view text)
{
    // The inverse of timeRuleText, found by trying each rule. The match is exact, so "Steps" or "
    // steps" gives nothing.
    for (const TimeRule rule : {TimeRule::Steps, TimeRule::Trapezoid})
        if (text == timeRuleText(rule))
            return rule;
    return std::nullopt;
}

const char *energyUnitText(EnergyUnit unit) { return unit == EnergyUnit::Kcal ? "kcal/mole" : "kJ/mole"; }

// Own and None both give "". Because storageClassOf tries None first, the text "" always reads
// back as None, never as Own.
const char *storageClassText(StorageClassChoice c)
{
    switch (c) {
    case StorageClassChoice::Crt: return "crt";
    case StorageClassChoice::Cct: return "cct";
    case StorageClassChoice::CctSpikes: return "cct-spikes";
    case StorageClassChoice::Own:
    case StorageClassChoice::None: break;
    }
    return "";
}

// For "range=2:8,allowed=0:15,window=24h,vez=8", each comma-separated part is split at its first
// '='. A repeated key overwrites the earlier one. An empty part, as in "a=1,,b=2", has no '=' and
// throws, while a trailing comma simply ends the loop.
StorageClass ownStorageClass(std::string_view definition)
{
    StorageClass k;
    k.name = "own class";
    bool range = false, allowed = false, window = false, vez = false;
    // fail always throws, so nothing after a call to it runs.
    auto fail = [](const std::string &why) { throw std::invalid_argument(why); };
    auto limits = [&](std::string_view key, std::string_view v) {
        const std::optional<Limits> l = parseLimits(v);
        if (!l)
            fail(std::string(key) + " takes LOW:HIGH in \xC2\xB0" "C, LOW below HIGH");
        return *l;
    };
    while (!definition.empty()) {
        const size_t comma = definition.find(',');
        const std::string_view part = trimBlanks(definition.substr(0, comma));
        definition = comma == std::string_view::npos ? std::string_view() : definition.substr(comma + 1);
        const size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            fail("\"" + std::string(part) + "\" is no KEY=VALUE");
        const std::string_view key = trimBlanks(part.substr(0, eq)), v = trimBlanks(part.substr(eq + 1));
        if (key == "range") {
            k.range = limits(key, v);
            range = true;
        } else if (key == "allowed") {
            k.allowed = limits(key, v);
            allowed = true;
        } else if (key == "spikes") {
            // "25:24h" gives spikeMax 25 and 86400 s. A value without a colon leaves seconds unset
            // and fails. Spikes are optional, so they set none of the required flags.
            const size_t colon = v.find(':');
            double most = 0;
            const std::optional<double> seconds =
                colon == std::string_view::npos ? std::nullopt : parseDuration(v.substr(colon + 1));
            if (!seconds || !wholeNumber(trimBlanks(v.substr(0, colon)), most))
                fail("spikes takes MAX:DURATION, e.g. 25:24h");
            k.spikeMax = most;
            k.spikeSeconds = *seconds;
        } else if (key == "window") {
            const std::optional<double> seconds = parseDuration(v);
            if (!seconds)
                fail("window takes a duration such as 24h or 30d");
            k.windowSeconds = *seconds;
            window = true;
        } else if (key == "vez") {
            if (!wholeNumber(v, k.vezLimit))
                fail("vez takes the highest VEZ of a window in \xC2\xB0" "C");
            vez = true;
        } else if (key == "name" && !v.empty()) {
            k.name = std::string(v);
        } else {
            fail("\"" + std::string(key) + "\" is none of range, allowed, spikes, window, vez, name");
        }
    }
    // All four of range, allowed, window and vez must have been given; name and spikes may be left
    // out.
    if (!range || !allowed || !window || !vez)
        fail("a class of your own needs range, allowed, window and vez");
    // allowed must enclose range: with range 2:8, allowed 0:15 passes, but allowed 3:15 fails
    // because 3 > 2.
    if (k.allowed.low > k.range.low || k.allowed.high < k.range.high)
        fail("the allowed range must hold the range");
    // With allowed 0:15, "spikes=25:24h" passes, while "spikes=15:24h" fails because 15 is not
    // above 15.
    if (k.spikeMax && !(*k.spikeMax > k.allowed.high))
        fail("spikes must reach above the allowed range");
    return k;
}

std::string storageClassSetting(const Computation &c)
{
    return c.storageClass == StorageClassChoice::Own ? c.ownClass : storageClassText(c.storageClass);
}

// A class name is tried first. Otherwise ownStorageClass checks the definition and throws before
// any field of c is touched, so c is unchanged on failure. The text is stored trimmed.
void setStorageClass(Computation &c, std::string_view text)
{
    text = trimBlanks(text);
    if (const std::optional<StorageClassChoice> named = storageClassOf(text)) {
        c.storageClass = *named;
        c.ownClass.clear();
        return;
    }
    ownStorageClass(text);  // raises what is wrong with it
    c.storageClass = StorageClassChoice::Own;
    c.ownClass = std::string(text);
}

std::optional<StorageClassChoice> storageClassOf(std::string_view text)
{
    for (const StorageClassChoice c : {StorageClassChoice::None, StorageClassChoice::Crt, StorageClassChoice::Cct,
                                       StorageClassChoice::CctSpikes})
        if (text == storageClassText(c))
            return c;
    return std::nullopt;
}

// "90min" gives 5400, "24h" gives 86400, "1.5h" gives 5400, and the bare "7" means days, giving
// 604800. "0d" gives nothing, and so does "24 h", because the inner blank stays in the number.
std::optional<double> parseDuration(std::string_view text)
{
    text = trimBlanks(text);
    double unit = 86400;
    if (text.ends_with("min")) {
        unit = 60;
        text.remove_suffix(3);
    } else if (!text.empty() && (text.back() == 'h' || text.back() == 'd')) {
        unit = text.back() == 'h' ? 3600 : 86400;
        text.remove_suffix(1);
    }
    double n = 0;
    if (!wholeNumber(text, n) || !(n > 0))
        return std::nullopt;
    return n * unit;
}

// 86400 gives "1d". 5400 is neither a whole day nor a whole hour (5400 / 3600 = 1.5), so it gives
// "90min". Anything under an hour goes to minutes, and 90 s becomes 1.5 minutes.
std::string durationInput(double seconds)
{
    for (const auto &[unit, suffix] : {std::pair{86400.0, "d"}, std::pair{3600.0, "h"}})
        if (seconds >= unit && std::fmod(seconds, unit) == 0)
            return formatGeneral(seconds / unit) + suffix;
    return formatGeneral(seconds / 60) + "min";
}

// "2:8" gives low 2 and high 8. "2:", "2" and "a:8" give nothing, as does any pair that valid()
// rejects.
std::optional<Limits> parseLimits(std::string_view text)
{
    text = trimBlanks(text);
    const size_t colon = text.find(':');
    Limits l;
    if (colon == std::string_view::npos || !wholeNumber(trimBlanks(text.substr(0, colon)), l.low)
        || !wholeNumber(trimBlanks(text.substr(colon + 1)), l.high) || !l.valid())
        return std::nullopt;
    return l;
}

TimePeriod periodOf(const Computation &c, const LocalZone &zone, const std::string &fromName, const std::string &toName)
{
    return typedPeriod(c.from, c.to, zone, fromName, toName);
}

// An unset gap becomes 0 here. The exclusion count is passed on still optional, so the request can
// tell "detect" from 0.
ComputeChoices computeChoices(const Computation &c)
{
    ComputeChoices choices;
    choices.columnChoice = c.column;
    choices.exclusionCount = c.exclude;
    choices.dataSet = c.dataSet;
    choices.allDataSets = c.allDataSets;
    choices.average = c.rowAverage;
    choices.lowHigh = c.rowLowHigh;
    choices.sweep = c.sweep;
    choices.unequalTime = c.unequalTime;
    choices.zone = c.zone;
    choices.timeRule = c.timeRule;
    choices.badTimes = c.badTimes;
    choices.maxGap = c.maxGapSeconds.value_or(0);
    choices.dataInF = c.fahrenheit;
    choices.energyText = c.energy;
    choices.kcal = c.kcal();
    return choices;
}

// This can throw std::invalid_argument from periodOf for a bad period, or from ownStorageClass
// when ownClass is not a valid definition. An unset gap becomes 0.
TimeAnalysisOptions timeAnalysisOptions(const Computation &c, const LocalZone &zone, const std::string &fromName,
                                        const std::string &toName)
{
    TimeAnalysisOptions o;
    o.eOverR = eOverR(readActivationEnergy(c.energy, c.kcal()).kJ);
    o.timeWeighted = c.unequalTime;
    o.rule = c.timeRule;
    o.series.badTimes = c.badTimes;
    o.series.period = periodOf(c, zone, fromName, toName);
    o.rollingSeconds = c.rollingSeconds;
    o.series.maxGap = c.maxGapSeconds.value_or(0);
    o.limits = c.limits;
    o.storageClass = c.storageClass == StorageClassChoice::Own ? std::optional(ownStorageClass(c.ownClass))
                                                               : storageClassNamed(storageClassText(c.storageClass));
    return o;
}

// Texts a file gave (a column's header) that are no UTF-8 are written with U+FFFD in place.
std::string writtenForm(const Computation &c) { return formOf(c).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Parsing without exceptions turns bad JSON into a discarded value instead of throwing. Keys the
// text does not hold keep Computation's defaults. Version stays 0 when it is missing or not an
// integer. Keys are applied in the text's order, so when both "energy_unit" and "kcal" appear, the
// later one sets the unit.
ReadComputation readWrittenForm(std::string_view text)
{
    ReadComputation read;
    const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        read.error = "the settings are no JSON object";
        return read;
    }
    if (const auto v = j.find("version"); v != j.end() && v->is_number_integer())
        read.version = v->get<int>();
    for (const auto &[key, value] : j.items()) {
        if (key == "schema" || key == "version")
            continue;
        const auto reader = readers().find(key);
        if (reader == readers().end() || !reader->second(value, read.computation))
            read.dropped.push_back(key);
    }
    return read;
}

// Strings come out bare, so the type is csv and not "csv". Booleans, numbers, null and the limits
// array come out as their compact JSON text.
std::vector<std::pair<std::string, std::string>> writtenFields(const Computation &c)
{
    std::vector<std::pair<std::string, std::string>> fields;
    const Json form = formOf(c);
    for (const auto &[key, value] : form.items())
        if (key != "schema" && key != "version")
            fields.emplace_back(key, value.is_string() ? value.get<std::string>() : value.dump(-1, ' ', false, Json::error_handler_t::replace));
    return fields;
}

} // namespace vez
