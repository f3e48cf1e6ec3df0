#include "engine/classicalfile.h"

#include "engine/csvformat.h"

#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/readinglist.h"
#include "engine/series.h"

namespace vez {

ClassicalList readClassicalLines(const std::vector<std::string> &lines, bool dataInF, const NumberLocale &locale)
{
    ClassicalList list;
    long n = 0;
    for (const std::string &raw : lines) {
        const std::string line(trimBlanks(raw));
        if (!line.empty() && !isNumericText(line)) {
            list.stop = messages::nonNumericEntry(line);
            return list;
        }
        if (!list.lowHighMode) {
            const size_t slash = line.find('/');
            if (slash != std::string::npos) {
                if (slash == 0 || slash == line.size() - 1) {
                    list.stop = messages::slashAtEnds();
                    return list;
                }
                list.lowHighMode = true;
            }
        }
        if (line.empty())
            continue;
        ++n;
        std::string value = line;
        if (dataInF) {
            const size_t slash = line.find('/');
            if (list.lowHighMode && slash != std::string::npos)
                value = fahrenheitCellText(trimBlanks(line.substr(0, slash)), locale) + " / "
                        + fahrenheitCellText(trimBlanks(line.substr(slash + 1)), locale);
            else
                value = fahrenheitCellText(line, locale);
        }
        list.entries.push_back(ReadingList::entry(formatGeneral(double(n), locale), value));
    }
    return list;
}

namespace {

// The readings of the list: in low/high mode each entry's midpoint (a line without a slash is
// taken as a single reading, and is its own mean).
std::vector<double> readingsOf(const ClassicalList &list, const NumberLocale &locale, std::vector<std::string> *midpoints)
{
    std::vector<double> readings;
    readings.reserve(list.entries.size());
    for (const std::string &entry : list.entries) {
        const std::string_view value = ReadingList::valueText(entry);
        const auto physical = [&](double celsius) {
            refuseBelowAbsoluteZero(celsius, "line " + std::string(trimBlanks(std::string_view(entry).substr(0, 10))), value);
            return celsius;
        };
        const size_t slash = value.find('/');
        if (list.lowHighMode && slash != std::string_view::npos) {
            const double low = convertReading(trimBlanks(value.substr(0, slash)), locale);
            const double high = convertReading(trimBlanks(value.substr(slash + 1)), locale);
            const std::string mid = formatGeneral((high + low) / 2, locale);
            if (midpoints)
                midpoints->push_back(mid);
            physical(low);
            physical(high);
            readings.push_back(convertReading(mid, locale));
        } else {
            readings.push_back(physical(convertReading(value, locale)));
            // Listed as its own mean, so the averages keep in step with the entries.
            if (list.lowHighMode && midpoints)
                midpoints->push_back(formatGeneral(readings.back(), locale));
        }
    }
    return readings;
}

} // namespace

ClassicalResult computeClassical(const ClassicalList &list, const std::string &energyText, bool kcal, bool sweep,
                                 const NumberLocale &locale)
{
    ClassicalResult out;
    const ActivationEnergy energy = readActivationEnergy(energyText, kcal);
    out.activationEnergyText = typedEnergyText(energyText, energy.unitWord, locale);
    out.readings = readingsOf(list, locale, list.lowHighMode ? &out.averages : nullptr);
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

} // namespace vez
