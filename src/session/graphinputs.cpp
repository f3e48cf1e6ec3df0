// What the graphs read of the session's lists and columns: the readings and their range, and
// the row averages laid over them.
#include "session/windowsession.h"

#include "graphs/gridrange.h"
#include "graphs/listvalues.h"

#include "engine/readinglist.h"
#include "engine/recalculate.h"

#include <algorithm>

namespace session {

plot::ReadingRange WindowSession::gridRange(const vez::SeriesContext &ctx, const vez::NumberLocale &locale)
{
    const int first = exclusionCount() + 1, last = shared.dataColumnCount;
    return plot::gridRange(
        first, last, [&](int c) -> const vez::PlotColumn & { return data.plotColumns.column(ctx, first, last, c); },
        fahrenheitReadings(), locale);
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
