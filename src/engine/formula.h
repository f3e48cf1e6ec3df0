#pragma once
// The arithmetic core: the activation energy as typed, E/R, the mean of the Arrhenius terms,
// the VEZ with its two guards, rounding and the display texts.
#include "engine/numbertext.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

constexpr double kKelvinOffset = 273.1;     // not 273.15: the program has always used this
constexpr double kGasConstant = 0.0083144;  // kJ/(mole K)
constexpr double kPlausibilityLimit = 100;  // degrees Celsius
constexpr const char *kDefaultEnergyText = "83.144";
// U+00BA, which the program shows as its degree sign.
constexpr const char *kDegreeSign = "\xC2\xBA";

// The two energy units: kJ/mole = kcal/mole x 8.3144 / 1.987, each product taken first.
inline double kcalToKJ(double kcal) { return (8.3144 * kcal) / 1.987; }
inline double kJToKcal(double kJ) { return (1.987 * kJ) / 8.3144; }

struct ActivationEnergy {
    double kJ = 0;             // AE in kJ/mole
    std::string unitWord;      // "kJ/mole" or "kcal/mole"
    int16_t kcalUnit = 0;
};

// Typed text and unit -> AE in kJ/mole (kcal converted: x 8.3144, then / 1.987).
ActivationEnergy readActivationEnergy(std::string_view text, bool kcal);

// The energy as the captions and the result file name it, from the typed text: the typed form
// when the trimmed text is wholly a number ("83.144", "100", "1e2"), else the number the
// leading-number rule actually reads, in the general number format ("83,144" -> "83"), so a
// label never names an energy that was not used. Then a blank and the unit word. A number past
// the range of a double raises error 6, as reading it does.
std::string typedEnergyText(std::string_view typed, std::string_view unitWord, const NumberLocale &locale = {});

inline double eOverR(double energyKJ) { return energyKJ / kGasConstant; }

// Display text of energy i x step of a run (i = 1 without the sweep, step = AE):
// "20.786 kJ/mole", or for kcal input "4.9675 kcal/mole" (i x ((1.987 x step) / 8.3144)).
std::string energyText(int i, double step, bool kcal, const NumberLocale &locale = {});

// The term of one reading (degrees Celsius): exp(-EoverR / (v + 273.1)). A term that overflows
// makes the sum infinite, which meanOfTerms reports as error 6.
inline double arrheniusTerm(double eOverRValue, double reading)
{
    return std::exp(-eOverRValue / (reading + kKelvinOffset));
}

// The mean of N terms; N = 0 divides zero by zero and raises error 11.
double meanOfTerms(double sum, double count);
// The mean of the terms of the readings, summed in their order.
double meanTerm(const std::vector<double> &readings, double eOverRValue);

enum class Plausibility { Unrounded, Rounded, Skip };
enum class VezStop { None, LogGuard, PlausibilityGuard };

struct VezResult {
    VezStop stop = VezStop::None;
    double kelvin = 0, celsius = 0, fahrenheit = 0;
    double celsiusRounded = 0, fahrenheitRounded = 0;
};

// VEZ from the mean of the terms: the logarithm guard (mean <= 0), K = EoverR / (-ln(mean)),
// C = K - 273.1, the plausibility guard as asked, F from the unrounded C, both rounded.
// A zero divisor raises error 11, a non-finite result error 6.
VezResult vezFromMean(double eOverRValue, double mean, Plausibility check);

// floor(x x 10 + 0.5) / 10: one decimal, half up.
double roundHalfUp(double x);
inline double toFahrenheit(double c) { return c * 9 / 5 + 32; }
// Degrees F in a cell -> degrees C as the program reads them: (x - 32) x 5 / 9.
inline double fahrenheitToCelsius(double f) { return (f - 32) * 5 / 9; }

// "25.9 ºC", " or 78.5 ºF", "25.9".
std::string vezText(const VezResult &r, const NumberLocale &locale = {});
std::string fahrenheitText(const VezResult &r, const NumberLocale &locale = {});
std::string resultValueText(const VezResult &r, const NumberLocale &locale = {});

} // namespace vez
