// What the graphs read of the session's lists and columns: the readings and their range, and
// the row averages laid over them.
#include "session/windowsession.h"

#include "engine/readinglist.h"
#include "engine/recalculate.h"
#include "engine/vezerror.h"

#include <cmath>
#include <limits>

namespace session {

namespace {

constexpr double kNoReading = std::numeric_limits<double>::quiet_NaN();

} // namespace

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
    return plot::makeRange(hi, lo, sh.dataInF != 0, locale);
}

// The readings of entries first .. first + count - 1 of the list, NaN for a blank value text.
// While the list holds pairs, a text without a slash is a single reading, drawn as both low
// and high; otherwise a pair is one reading, its midpoint.
plot::SeriesValues WindowSession::listValues(size_t first, size_t count, const vez::NumberLocale &locale) const
{
    const vez::ReadingList &list = data.readings;
    const bool pairs = shared.lowHighMode == 1;
    plot::SeriesValues v;
    v.low.resize(count);
    if (pairs)
        v.high.resize(count);
    // Walked with the iterator: an item looked up by index seeks from its block's start.
    auto item = list.items().begin() + std::ptrdiff_t(first);
    for (size_t i = 0; i < count; ++i, ++item) {
        const std::string_view t = vez::trimBlanks(vez::ReadingList::valueText(*item));
        const std::optional<vez::PairTexts> pair = pairs ? vez::splitPair(t) : std::nullopt;
        if (t.empty()) {
            v.low[i] = kNoReading;
            if (pairs)
                v.high[i] = kNoReading;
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

plot::ReadingRange WindowSession::listRange(const plot::SeriesValues &v, const vez::NumberLocale &locale) const
{
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (size_t i = 0; i < v.size(); ++i) {
        for (double x : {v.low[i], v.pairs() ? v.high[i] : v.low[i]}) {
            if (std::isnan(x))
                continue;
            lo = std::min(lo, x);
            hi = std::max(hi, x);
        }
    }
    if (!(lo <= hi))
        throw vez::VezError(vez::ErrTypeMismatch, "the reading list holds no reading");
    return plot::makeRange(hi, lo, shared.dataInF != 0, locale);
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
