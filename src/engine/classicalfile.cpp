#include "engine/classicalfile.h"

#include "engine/csvformat.h"

#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/readinglist.h"
#include "engine/series.h"

namespace vez {

ClassicalList readClassicalLines(const TextList &lines, bool dataInF, const NumberLocale &locale)
{
    ClassicalList list;
    // An entry is the line and its number in 10 characters.
    list.entries.reserve(lines.size(), 14);
    long n = 0;
    std::string value;
    for (const std::string_view raw : lines) {
        const std::string_view line = trimBlanks(raw);
        if (!line.empty() && !isNumericText(line)) {
            list.stop = messages::nonNumericEntry(std::string(line));
            return list;
        }
        if (!list.lowHighMode) {
            if (const std::optional<PairTexts> pair = splitPair(line)) {
                if (pair->low.empty() || pair->high.empty()) {
                    list.stop = messages::slashAtEnds();
                    return list;
                }
                list.lowHighMode = true;
            }
        }
        if (line.empty())
            continue;
        ++n;
        value = line;
        if (dataInF) {
            const std::optional<PairTexts> pair = list.lowHighMode ? splitPair(line) : std::nullopt;
            if (pair)
                value = fahrenheitCellText(pair->low, locale) + " / " + fahrenheitCellText(pair->high, locale);
            else
                value = fahrenheitCellText(line, locale);
        }
        list.entries.pushEntry(formatGeneral(double(n), locale), value);
    }
    return list;
}

namespace {

// The readings of the list: in low/high mode each entry's midpoint (a line without a slash is
// taken as a single reading, and is its own mean).
std::vector<double> readingsOf(const TextList &entries, bool lowHighMode, const NumberLocale &locale, TextList *midpoints)
{
    std::vector<double> readings;
    readings.reserve(entries.size());
    for (const std::string_view entry : entries) {
        const std::string_view value = ReadingList::valueText(entry);
        const auto physical = [&](double celsius) {
            refuseBelowAbsoluteZero(celsius, "line " + std::string(trimBlanks(std::string_view(entry).substr(0, 10))), value);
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
            readings.push_back(convertReading(mid, locale));
        } else {
            readings.push_back(physical(convertReading(value, locale)));
            // Listed as its own mean, so the averages keep in step with the entries.
            if (lowHighMode && midpoints)
                midpoints->push_back(formatGeneral(readings.back(), locale));
        }
    }
    return readings;
}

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
    out.activationEnergyText = typedEnergyText(energyText, energy.unitWord, locale);
    out.readings = readingsOf(entries, lowHighMode, locale, lowHighMode ? &out.averages : nullptr);
    const std::vector<double> &readings = out.readings;

    const double eor = eOverR(energy.kJ);
    const VezResult r = vezFromMean(eor, meanTerm(readings, eor), Plausibility::Rounded);
    out.result = r;
    if (r.stop == VezStop::LogGuard) {
        out.stop = messages::logGuard(false);
        return out;
    }
    if (r.stop == VezStop::PlausibilityGuard) {
        out.stop = messages::plausibilityGuard(true);
        out.plausibilityStop = true;
        return out;
    }
    out.vezText = vezText(r, locale);
    out.fahrenheitText = fahrenheitText(r, locale);
    out.resultValue = resultValueText(r, locale);
    if (!sweep)
        return out;

    const double step = energy.kJ / 4;
    for (int k = 1; k <= 8; ++k) {
        const std::string text = vez::energyText(k, step, kcal, locale);
        const double keor = (k * step) / kGasConstant;
        const VezResult s = vezFromMean(keor, meanTerm(readings, keor), Plausibility::Skip);
        if (s.stop == VezStop::LogGuard) {
            out.stop = messages::logGuard(true);
            out.sweepStopped = true;
            return out;
        }
        out.sweep.push_back({text, resultValueText(s, locale)});
        out.sweepResults.push_back(s);
    }
    return out;
}

ClassicalTable classicalTable(const ClassicalResult &result, bool sweep)
{
    return {{"Activation Energy", "VEZ (C)"},
            sweep ? result.sweep : std::vector<std::vector<std::string>>{{result.activationEnergyText, result.resultValue}}};
}

} // namespace vez
