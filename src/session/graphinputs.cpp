// What the graphs read of the session's lists and columns: the readings and their range, and
// the row averages laid over them.
#include "session/windowsession.h"

#include "graphs/listvalues.h"

#include "engine/readinglist.h"
#include "engine/recalculate.h"
#include "engine/vezerror.h"

#include <cmath>
#include <limits>

namespace session {

// The temperature range of every graphed column over all data rows: the profiles of different
// columns and the all-columns graph of one file share one axis.
plot::ReadingRange WindowSession::gridRange(const vez::SeriesContext &ctx, const vez::NumberLocale &locale)
{
    const SharedValues &sh = shared;
    const int first = exclusionCount() + 1;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (int c = first; c <= sh.dataColumnCount; ++c) {
        const vez::PlotColumn &p = data.plotColumns.column(ctx, first, sh.dataColumnCount, c);
        if (p.fail)
            throw vez::VezError(vez::ErrTypeMismatch, "a graphed column holds a cell that is no number");
        if (p.any()) {
            lo = std::min(lo, p.min);
            hi = std::max(hi, p.max);
        }
    }
    if (!(lo <= hi))
        throw vez::VezError(vez::ErrTypeMismatch, "no graphed column holds a reading");
    return plot::makeRange(hi, lo, fahrenheitReadings(), locale);
}

// The readings of entries first .. first + count - 1 of the list, as the graph layer reads a
// reading list (low and high while the list holds pairs).
plot::SeriesValues WindowSession::listValues(size_t first, size_t count, const vez::NumberLocale &locale) const
{
    return plot::listValues(data.readings.items(), first, count, shared.lowHighMode == 1, locale);
}

plot::ReadingRange WindowSession::listRange(const plot::SeriesValues &v, const vez::NumberLocale &locale) const
{
    return plot::valuesRange(v, fahrenheitReadings(), locale);
}

// The row averages first .. first + count - 1, as far as the list reaches.
std::vector<double> WindowSession::averageValues(const vez::NumberLocale &locale, size_t first, size_t count) const
{
    const vez::TextList &items = data.rowAverages.items();
    first = std::min(first, items.size());
    count = std::min(count, items.size() - first);
    std::vector<double> out;
    out.reserve(count);
    for (auto a = items.begin() + std::ptrdiff_t(first), end = a + std::ptrdiff_t(count); a != end; ++a)
        out.push_back(vez::convertReading(*a, locale));
    return out;
}

} // namespace session
