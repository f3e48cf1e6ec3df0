#pragma once
// The user's regional number settings, which reading texts are converted with.
#include "engine/csvformat.h"
#include "engine/numbertext.h"

namespace SystemLocale {
vez::NumberLocale numbers();
} // namespace SystemLocale

namespace SystemLocale {
// The order of day and month in the regional short date format.
vez::DateOrder dateOrder();
} // namespace SystemLocale
