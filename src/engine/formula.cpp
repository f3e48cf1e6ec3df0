/*
 * Turns a typed activation energy into kJ/mole and display texts, and carries out the VEZ
 * arithmetic. meanTerm sums the Arrhenius term of each reading, and meanOfTerms divides that sum
 * by the count. vezFromMean then turns the mean into kelvin, Celsius and Fahrenheit, with rounding
 * and the two guards. The text functions only format values already computed, and vezText and
 * fahrenheitText read the rounded fields of a VezResult.
 */
#include "engine/formula.h"

#include "engine/vezerror.h"

namespace vez {

// The number is whatever leadingNumber reads from the text. kcal input is converted with kcalToKJ:
// 19.87 kcal gives 8.3144 x 19.87 / 1.987 = 83.144 kJ.
ActivationEnergy readActivationEnergy(std::string_view text, bool kcal)
{
    ActivationEnergy e;
    const double value = leadingNumber(text);
    if (kcal) {
        e.kJ = kcalToKJ(value);
        e.unitWord = "kcal/mole";
        e.kcalUnit = 1;
    } else {
        e.kJ = value;
        e.unitWord = "kJ/mole";
        e.kcalUnit = 0;
    }
    return e;
}

namespace {

// Optional sign, digits with at most one ".", at least one digit, an optional exponent with
// digits: the texts the leading-number rule reads whole.
bool isWhollyNumber(std::string_view s)
{
    size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        ++i;
    size_t digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] >= '0' && s[i] <= '9')
            ++digits;
        else if (s[i] == '.' && !point)
            point = true;
        else
            break;
    }
    // A lone sign or point, such as "-" or ".", has no digit and is rejected.
    if (digits == 0)
        return false;
    // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" fail.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '-' || s[i] == '+'))
            ++i;
        const size_t start = i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i;
        if (i == start)
            return false;
    }
    // Leftover text, as in "12abc" or "1.2.3" (the second point ends the loop), makes the text not
    // wholly a number.
    return i == s.size();
}

} // namespace

std::string typedEnergyText(std::string_view typed, std::string_view unitWord, const NumberLocale &locale)
{
    const double value = leadingNumber(typed); // raises the overflow of "1e400" before any label
    const std::string_view trimmed = trimBlanks(typed);
    // The trimmed text is shown rather than the typed one, so surrounding blanks never reach a
    // label.
    const std::string shown = isWhollyNumber(trimmed) ? std::string(trimmed) : formatGeneral(value, locale);
    return shown + " " + std::string(unitWord);
}

std::string energyText(int i, double step, bool kcal, const NumberLocale &locale)
{
    if (kcal)
        return formatGeneral(i * kJToKcal(step), locale) + " kcal/mole";
    return formatGeneral(i * step, locale) + " kJ/mole";
}

double meanOfTerms(double sum, double count)
{
    // Checked before dividing, so a zero count raises a VezError instead of yielding NaN from 0/0.
    if (count == 0)
        throw VezError(ErrDivisionByZero, "no readings counted");
    const double mean = sum / count;
    // An infinite sum from an overflowing term passes through the division and is caught here.
    if (!std::isfinite(mean))
        throw VezError(ErrOverflow);
    return mean;
}

double meanTerm(const std::vector<double> &readings, double eOverRValue)
{
    double sum = 0;
    // Floating-point addition depends on order, so the terms are summed in the readings' own
    // order.
    for (double v : readings)
        sum += arrheniusTerm(eOverRValue, v);
    return meanOfTerms(sum, double(readings.size()));
}

// Halves go up even for negatives: -2.25 gives floor(-22.5 + 0.5) / 10 = -2.2.
double roundHalfUp(double x) { return std::floor(x * 10 + 0.5) / 10; }

VezResult vezFromMean(double eOverRValue, double mean, Plausibility check)
{
    VezResult r;
    // Written as a negated test so that a NaN mean also takes the logarithm guard. The result then
    // carries only the stop, with all values zero.
    if (!(mean > 0)) {
        r.stop = VezStop::LogGuard;
        return r;
    }
    const double divisor = -std::log(mean);
    // -ln(mean) is zero only for a mean of 1, which would make the kelvin value infinite.
    if (divisor == 0)
        throw VezError(ErrDivisionByZero, "the mean of the terms is 1");
    // With AE 83.144 kJ, E/R is 10000. A mean of exp(-10000/300) gives a divisor of 33.33, so 300
    // K, which is 26.9 °C.
    r.kelvin = eOverRValue / divisor;
    if (!std::isfinite(r.kelvin))
        throw VezError(ErrOverflow);
    r.celsius = r.kelvin - kKelvinOffset;
    r.fahrenheit = toFahrenheit(r.celsius);
    r.celsiusRounded = roundHalfUp(r.celsius);
    r.fahrenheitRounded = roundHalfUp(r.fahrenheit);
    // Skip never flags. The two modes differ near the limit: 100.04 is flagged under Unrounded but
    // not under Rounded, since 100.0 is not above 100.
    if ((check == Plausibility::Unrounded && r.celsius > kPlausibilityLimit)
        || (check == Plausibility::Rounded && r.celsiusRounded > kPlausibilityLimit))
        r.stop = VezStop::PlausibilityGuard;
    return r;
}

std::string vezText(const VezResult &r, const NumberLocale &locale)
{
    // All three texts use the rounded fields, never the unrounded Celsius.
    return formatGeneral(r.celsiusRounded, locale) + " " + kDegreeSign + "C";
}

std::string fahrenheitText(const VezResult &r, const NumberLocale &locale)
{
    return " or " + formatGeneral(r.fahrenheitRounded, locale) + " " + kDegreeSign + "F";
}

std::string resultValueText(const VezResult &r, const NumberLocale &locale)
{
    return formatGeneral(r.celsiusRounded, locale);
}

} // namespace vez
