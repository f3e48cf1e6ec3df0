#pragma once
// The user's regional number settings, which reading texts are converted with.
#include "engine/csvformat.h"
#include "engine/numbertext.h"

#include <optional>

namespace SystemLocale {
vez::NumberLocale numbers();
// Tests stand in another regional number setting (a German or French one) for the system's;
// nothing restores the system's.
void setNumbers(const std::optional<vez::NumberLocale> &numbers);
} // namespace SystemLocale

namespace SystemLocale {
// The order of day and month in the regional short date format.
vez::DateOrder dateOrder();
} // namespace SystemLocale
