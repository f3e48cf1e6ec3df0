#pragma once
// The user's regional number settings, which reading texts are converted with.
#include "engine/numbertext.h"

namespace SystemLocale {
vez::NumberLocale numbers();
} // namespace SystemLocale
