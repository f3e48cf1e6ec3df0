/*
 * Takes the smallest min and largest max of columns first..last, skipping columns without
 * readings, and hands them to makeRange.
 */
#include "graphs/gridrange.h"

#include "engine/series.h"
#include "engine/vezerror.h"

#include <algorithm>
#include <limits>

namespace plot {

ReadingRange gridRange(int first, int last, const PlotColumnOf &column, bool dataInF, const vez::NumberLocale &locale)
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int c = first; c <= last; ++c) {
        const vez::PlotColumn &p = column(c);
        if (p.fail)
            throw vez::VezError(vez::ErrTypeMismatch, "a graphed column holds a cell that is no number");
        if (p.any()) {
            lo = std::min(lo, p.min);
            hi = std::max(hi, p.max);
        }
    }
    // lo stays infinity and hi minus infinity only when no column had a reading, which fails this
    // test.
    if (!(lo <= hi))
        throw vez::VezError(vez::ErrTypeMismatch, "no graphed column holds a reading");
    return makeRange(hi, lo, dataInF, locale);
}

} // namespace plot
