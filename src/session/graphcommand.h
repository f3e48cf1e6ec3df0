#pragma once
// When the "Graph" button shows: only when its command has a profile to draw.
#include <cstddef>

namespace session {

// Whether "Graph" can draw something: after a computation with a single result column, or
// with a list of readings from a classical file, and with at least two readings listed (one
// reading has no scale to draw on).
bool graphCommandShown(bool singleResultColumn, bool classicalList, size_t readingsListed);

} // namespace session
