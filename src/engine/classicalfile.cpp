#include "engine/classicalfile.h"

#include "engine/csvformat.h"

#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/readinglist.h"
#include "engine/series.h"

namespace vez {

namespace {

inline bool digitAt(std::string_view s, size_t i) { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }

// The separator a line writes between digits ('.' or ','), 0 for none or for both.
char lineDecimal(std::string_view line)
{
    char sign = 0;
    for (size_t i = 1; i + 1 < line.size(); ++i)
        if ((line[i] == '.' || line[i] == ',') && digitAt(line, i - 1) && digitAt(line, i + 1)) {
            if (sign && sign != line[i])
                return 0;
            sign = line[i];
        }
    return sign;
}

} // namespace

char listDecimal(const TextList &lines)
{
    char sign = 0;
    size_t first = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const char d = lineDecimal(lines[k]);
        if (!d)
            continue;
        if (sign && d != sign)
            throw ReadRefusal("line " + std::to_string(k + 1) + ": \"" + std::string(trimBlanks(lines[k])) + "\" has \""
                              + d + "\" as its decimal sign, line " + std::to_string(first + 1) + " \"" + sign + "\"");
        if (!sign) {
            sign = d;
            first = k;
        }
    }
    return sign;
}

namespace {

// The walk of readClassicalLines: the list's mode and stop, and each numbered value as the
// entries write it (the list's decimal sign as `locale` reads it, degrees F converted), handed
// to `onValue` when given.
template <class OnValue>
void walkLines(const TextList &lines, bool dataInF, const NumberLocale &locale, ClassicalList &list, OnValue &&onValue)
{
    // The list's own decimal sign, written as the regional setting reads it: the regional
    // setting decides only where the readings show none.
    list.decimal = listDecimal(lines);
    const bool translate = list.decimal && locale.decimal != std::string(1, list.decimal);
    long n = 0;
    std::string value;
    for (const std::string_view raw : lines) {
        const std::string_view line = trimBlanks(raw);
        if (!line.empty() && !isNumericText(line)) {
            list.stop = messages::nonNumericEntry(std::string(line));
            return;
        }
        if (!list.lowHighMode) {
            if (const std::optional<PairTexts> pair = splitPair(line)) {
                if (pair->low.empty() || pair->high.empty()) {
                    list.stop = messages::slashAtEnds();
                    return;
                }
                list.lowHighMode = true;
            }
        }
        if (line.empty())
            continue;
        ++n;
        value = line;
        if (translate)
            for (size_t at = value.find(list.decimal); at != std::string::npos; at = value.find(list.decimal, at + locale.decimal.size()))
                value.replace(at, 1, locale.decimal);
        if (dataInF) {
            const std::optional<PairTexts> pair = list.lowHighMode ? splitPair(value) : std::nullopt;
            if (pair)
                value = fahrenheitCellText(pair->low, locale) + " / " + fahrenheitCellText(pair->high, locale);
            else
                value = fahrenheitCellText(value, locale);
        }
        onValue(n, std::string_view(value));
    }
}

} // namespace

ClassicalList readClassicalLines(const TextList &lines, bool dataInF, const NumberLocale &locale)
{
    ClassicalList list;
    // An entry is the line and its number in 10 characters.
    list.entries.reserve(lines.size(), 14);
    walkLines(lines, dataInF, locale, list,
              [&](long n, std::string_view value) { list.entries.pushEntry(formatGeneral(double(n), locale), value); });
    return list;
}

namespace {

// The reading of one value of the list (line `number`): in low/high mode a pair's midpoint (a
// line without a slash is taken as a single reading, and is its own mean).
template <class Number>
double readingOf(std::string_view value, Number &&number, bool lowHighMode, const NumberLocale &locale, TextList *midpoints)
{
    const auto physical = [&](double celsius) {
        refuseBelowAbsoluteZero(celsius, "line " + std::string(trimBlanks(number())), value);
        return celsius;
    };
    const std::optional<PairTexts> pair = lowHighMode ? splitPair(value) : std::nullopt;
    if (pair) {
        const double low = convertReading(pair->low, locale);
        const double high = convertReading(pair->high, locale);
        const std::string mid = formatGeneral((high + low) / 2, locale);
        if (midpoints)
            midpoints->push_back(mid);
        physical(low);
        physical(high);
        return convertReading(mid, locale);
    }
    const double reading = physical(convertReading(value, locale));
    // Listed as its own mean, so the averages keep in step with the entries.
    if (lowHighMode && midpoints)
        midpoints->push_back(formatGeneral(reading, locale));
    return reading;
}

// The readings of the list's entries.
std::vector<double> readingsOf(const TextList &entries, bool lowHighMode, const NumberLocale &locale, TextList *midpoints)
{
    std::vector<double> readings;
    readings.reserve(entries.size());
    for (const std::string_view entry : entries)
        readings.push_back(readingOf(
            ReadingList::valueText(entry), [&] { return std::string_view(entry).substr(0, 10); }, lowHighMode, locale, midpoints));
    return readings;
}

// The results of the readings (in out.readings).
void computeReadings(ClassicalResult &out, const ActivationEnergy &energy, const std::string &energyText, bool kcal, bool sweep,
                     const NumberLocale &locale);

} // namespace

ClassicalResult computeClassical(const ClassicalList &list, const std::string &energyText, bool kcal, bool sweep,
                                 const NumberLocale &locale)
{
    return computeClassical(list.entries, list.lowHighMode, energyText, kcal, sweep, locale);
}

ClassicalResult computeClassical(const TextList &entries, bool lowHighMode, const std::string &energyText, bool kcal,
                                 bool sweep, const NumberLocale &locale)
{
    ClassicalResult out;
    const ActivationEnergy energy = readActivationEnergy(energyText, kcal);
    out.readings = readingsOf(entries, lowHighMode, locale, lowHighMode ? &out.averages : nullptr);
    computeReadings(out, energy, energyText, kcal, sweep, locale);
    return out;
}

ClassicalResult computeClassicalLines(const TextList &lines, bool dataInF, const std::string &energyText, bool kcal, bool sweep,
                                      const NumberLocale &locale, ClassicalList &list)
{
    ClassicalResult out;
    // The whole list is checked first, as readClassicalLines does, so a stop further down the
    // list still comes before a conversion error above it.
    walkLines(lines, dataInF, locale, list, [](long, std::string_view) {});
    if (list.stop)
        return out;
    const ActivationEnergy energy = readActivationEnergy(energyText, kcal);
    std::vector<double> &readings = out.readings;
    readings.reserve(lines.size());
    walkLines(lines, dataInF, locale, list, [&](long n, std::string_view value) {
        readings.push_back(readingOf(value, [&] { return formatGeneral(double(n), locale); }, list.lowHighMode, locale, nullptr));
    });
    computeReadings(out, energy, energyText, kcal, sweep, locale);
    return out;
}

namespace {

void computeReadings(ClassicalResult &out, const ActivationEnergy &energy, const std::string &energyText, bool kcal, bool sweep,
                     const NumberLocale &locale)
{
    out.activationEnergyText = typedEnergyText(energyText, energy.unitWord, locale);
    const std::vector<double> &readings = out.readings;

    const double eor = eOverR(energy.kJ);
    const VezResult r = vezFromMean(eor, meanTerm(readings, eor), Plausibility::Rounded);
    out.result = r;
    if (r.stop == VezStop::LogGuard) {
        out.stop = messages::logGuard(false);
        return;
    }
    if (r.stop == VezStop::PlausibilityGuard) {
        out.stop = messages::plausibilityGuard(true);
        out.plausibilityStop = true;
        return;
    }
    out.vezText = vezText(r, locale);
    out.fahrenheitText = fahrenheitText(r, locale);
    out.resultValue = resultValueText(r, locale);
    if (!sweep)
        return;

    const double step = energy.kJ / 4;
    for (int k = 1; k <= 8; ++k) {
        const std::string text = vez::energyText(k, step, kcal, locale);
        const double keor = (k * step) / kGasConstant;
        const VezResult s = vezFromMean(keor, meanTerm(readings, keor), Plausibility::Skip);
        if (s.stop == VezStop::LogGuard) {
            out.stop = messages::logGuard(true);
            out.sweepStopped = true;
            return;
        }
        out.sweep.push_back({text, resultValueText(s, locale)});
        out.sweepResults.push_back(s);
    }
}

} // namespace

ClassicalTable classicalTable(const ClassicalResult &result, bool sweep)
{
    return {{"Activation Energy", "VEZ (C)"},
            sweep ? result.sweep : std::vector<std::vector<std::string>>{{result.activationEnergyText, result.resultValue}}};
}

} // namespace vez
