/*
 * Turns reading-list entries into low values, and with pairs also high values, then finds the
 * range of what was read for makeRange.
 */
#include "graphs/listvalues.h"

#include "engine/readinglist.h"
#include "engine/recalculate.h"
#include "engine/vezerror.h"

#include <cmath>
#include <limits>

namespace plot {

SeriesValues listValues(const vez::TextList &entries, size_t first, size_t count, bool pairs,
                        const vez::NumberLocale &locale)
{
    constexpr double noReading = std::numeric_limits<double>::quiet_NaN();
    SeriesValues v;
    v.low.resize(count);
    if (pairs)
        v.high.resize(count);
    // Walked with the iterator: an item looked up by index seeks from its block's start.
    auto item = entries.begin() + std::ptrdiff_t(first);
    // Entries first .. first + count - 1 must exist; nothing here checks the bound.
    for (size_t i = 0; i < count; ++i, ++item) {
        const std::string_view t = vez::trimBlanks(vez::ReadingList::valueText(*item));
        const std::optional<vez::PairTexts> pair = pairs ? vez::splitPair(t) : std::nullopt;
        if (t.empty()) {
            v.low[i] = noReading;
            if (pairs)
                v.high[i] = noReading;
        } else if (pair) {
            v.low[i] = vez::convertReading(pair->low, locale);
            v.high[i] = vez::convertReading(pair->high, locale);
        } else {
            v.low[i] = vez::listReading(t, !pairs, locale);
            if (pairs)
                v.high[i] = v.low[i];
        }
    }
    return v;
}

ReadingRange valuesRange(const SeriesValues &v, bool dataInF, const vez::NumberLocale &locale)
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (size_t i = 0; i < v.size(); ++i) {
        // Without pairs the low is looked at twice, which changes nothing.
        for (double x : {v.low[i], v.pairs() ? v.high[i] : v.low[i]}) {
            if (std::isnan(x))
                continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    // Only an all-NaN set, such as an all-blank list, leaves lo above hi.
    if (!(lo <= hi))
        throw vez::VezError(vez::ErrTypeMismatch, "the reading list holds no reading");
    return makeRange(hi, lo, dataInF, locale);
}

} // namespace plot
