#pragma once
// The readings a reading list's entries draw as: a single value each, or a low and a high.
#include "graphs/plotframe.h"

#include <cstddef>

namespace vez {
class TextList;
}

namespace plot {

// Entries first .. first + count - 1 of `entries`, NaN for a blank value text. With `pairs`, a
// text without a slash is a single reading, drawn as both low and high; otherwise a pair is one
// reading, its midpoint.
SeriesValues listValues(const vez::TextList &entries, size_t first, size_t count, bool pairs,
                        const vez::NumberLocale &locale);

// The range of the readings of `values` (NaN left out); raises a type mismatch when there is none.
ReadingRange valuesRange(const SeriesValues &values, bool dataInF, const vez::NumberLocale &locale);

} // namespace plot
