#pragma once
// The unit a column of readings is written in, and its reading in degrees C.
#include <cstdint>

namespace vez {

enum class TempUnit : uint8_t { None, Celsius, Fahrenheit, Kelvin };

// The symbol the format line and the messages print ("°C", "°F", "K").
inline const char *unitSymbol(TempUnit u)
{
    return u == TempUnit::Fahrenheit ? "\xC2\xB0" "F" : u == TempUnit::Kelvin ? "K" : "\xC2\xB0" "C";
}

} // namespace vez
