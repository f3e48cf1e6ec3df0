#include "engine/series.h"

#include "engine/columnreadings.h"
#include "engine/csvformat.h"
#include "engine/formula.h"
#include "engine/parallel.h"
#include "engine/readinglist.h"
#include "engine/vezerror.h"

#include <algorithm>
#include <cmath>

namespace vez {

const std::array<const char *, 10> kDataSetNames = {
    "All rows",      "Every 2nd row", "Every 3rd row", "Every 4th row", "Every 5th row",
    "Every 6th row", "Every 7th row", "Every 8th row", "Every 9th row", "Every 10th row"};

int dataSetIndex(std::string_view text)
{
    for (size_t k = 0; k < kDataSetNames.size(); ++k)
        if (text == kDataSetNames[k])
            return int(k);
    return 0;
}

bool isNumericText(std::string_view trimmedText)
{
    return std::all_of(trimmedText.begin(), trimmedText.end(),
                       [](char c) { return kNumericCharacters.find(c) != std::string_view::npos; });
}

ColumnRange resolveRange(std::string_view choice, const std::vector<std::string> &names, int exclusionCount,
                         int dataColumnCount)
{
    ColumnRange range;
    if (choice != kAllColumns) {
        const int n = std::min<int>(dataColumnCount, int(names.size()));
        for (int k = 1; k <= n; ++k) {
            if (names[k - 1] == choice) {
                range.first = range.last = k + exclusionCount;
                range.allColumns = false;
                return range;
            }
        }
    }
    range.first = exclusionCount + 1;
    range.last = dataColumnCount;
    return range;
}

namespace {

// A number written in the general format and read back: what a value gives after it has been
// through a list entry's text.
inline double throughText(double v, const NumberLocale &locale)
{
    return convertReading(formatGeneral(v, locale), locale);
}

// No temperature lies at or below absolute zero: such a reading is refused like a text.
inline bool physical(double v) { return v > -kKelvinOffset; }

inline bool converted(TempUnit unit) { return unit == TempUnit::Fahrenheit || unit == TempUnit::Kelvin; }

// C = K - 273.1 (the program's offset) as the decimals read: the binary difference's error in
// the last place is rounded off (no reading carries nine decimals), so 278.3 K reads as 5.2
// degrees C, exactly as a cell of 5.2 does, and not as 5.19999999999999.
inline double kelvinToCelsius(double k)
{
    const double c = k - kKelvinOffset;
    return std::fabs(c) < 1e6 ? std::round(c * 1e9) / 1e9 : c;
}

// A reading in `unit` in degrees C.
inline double celsiusOf(double v, TempUnit unit)
{
    return unit == TempUnit::Fahrenheit ? fahrenheitToCelsius(v) : unit == TempUnit::Kelvin ? kelvinToCelsius(v) : v;
}

// The same as the text a converted cell is rewritten to gives it back.
inline double inCelsius(double v, TempUnit unit, const NumberLocale &locale)
{
    return converted(unit) ? throughText(celsiusOf(v, unit), locale) : v;
}

// The number a cell gives in degrees C; false for a text that is no number.
inline bool cellNumber(std::string_view text, const NumberLocale &locale, TempUnit unit, double &v)
{
    if (!parseReading(text, locale, v))
        return false;
    v = inCelsius(v, unit, locale);
    return physical(v);
}

// Degrees F or kelvin -> the general-format text of degrees C.
std::string celsiusCellText(std::string_view text, TempUnit unit, const NumberLocale &locale)
{
    return formatGeneral(celsiusOf(convertReading(text, locale), unit), locale);
}

} // namespace

std::string fahrenheitCellText(std::string_view text, const NumberLocale &locale)
{
    return celsiusCellText(text, TempUnit::Fahrenheit, locale);
}

// A pair gives its midpoint, anything else its number.
CellReading columnCellReading(std::string_view text, const SeriesContext &ctx, TempUnit unit, double &v)
{
    if (trimBlanks(text).empty())
        return CellReading::Blank;
    if (converted(unit))  // the converted text never holds a pair
        return cellNumber(text, ctx.locale, unit, v) ? CellReading::Number : CellReading::NoNumber;
    if (parseReading(text, ctx.locale, v))
        return physical(v) ? CellReading::Number : CellReading::NoNumber;  // a text with a slash is never a number
    const std::optional<PairTexts> pair = splitPair(text);
    if (!pair)
        return CellReading::NoNumber;
    double low, high;
    if (!parseReading(pair->low, ctx.locale, low) || !parseReading(pair->high, ctx.locale, high))
        return CellReading::NoNumber;
    v = throughText((low + high) / 2, ctx.locale);
    return physical(low) && physical(high) ? CellReading::Pair : CellReading::NoNumber;
}

std::string cellFailure(std::string_view text, const SeriesContext &ctx, TempUnit unit)
{
    double v;
    if (trimBlanks(text).empty())
        return "is empty";
    if (parseReading(text, ctx.locale, v)) {
        if (!physical(celsiusOf(v, unit)))
            return "is at or below absolute zero (-273.1 \xC2\xB0" "C)";
    }
    return "is not a number";
}

void refuseCell(const SeriesContext &ctx, int col, int row)
{
    const std::string_view text = ctx.grid.cell(col, row);
    throw ReadRefusal(
        cellRefusalText(ctx.fileRow(row), ctx.grid.cell(col, 0), text, cellFailure(text, ctx, ctx.unitOf(col))));
}

namespace {

template <class F>
void forDataSetRows(int rows, int k, F f)
{
    for (int r = k + 1; r <= rows; r += k + 1)
        f(r);
}

struct RowStats {
    double low = 0, high = 0, sum = 0;
};

// One kept row of the walk, or false when a cell of the range is no number.
bool walkRow(const SeriesContext &ctx, const ColumnRange &range, int r, RowStats &s)
{
    for (int c = range.first; c <= range.last; ++c) {
        double y;
        if (!cellNumber(ctx.grid.cell(c, r), ctx.locale, ctx.unitOf(c), y))
            return false;
        if (c == range.first) {
            s.low = s.high = y;
            s.sum = 0;
        } else {
            s.low = std::min(s.low, y);
            s.high = std::max(s.high, y);
        }
        s.sum += y;
    }
    return true;
}

inline bool rowSkipped(const SeriesContext &ctx, const ColumnRange &range, int r)
{
    return trimBlanks(ctx.grid.cell(range.first, r)).empty();
}

} // namespace

namespace {

// Rows first..last of the columns, into values already sized; failures and pairs in row order.
void convertRows(const SeriesContext &ctx, int firstCol, std::vector<RowValues> &out, int first, int last,
                 std::vector<std::vector<int>> &fails, std::vector<std::vector<int>> &pairs)
{
    const size_t count = out.size();
    fails.assign(count, {});
    pairs.assign(count, {});
    std::vector<TempUnit> units(count);
    for (size_t j = 0; j < count; ++j)
        units[j] = ctx.unitOf(firstCol + int(j));
    for (int r = first; r <= last; ++r) {
        for (size_t j = 0; j < count; ++j) {
            if (size_t(r) >= out[j].value.size())
                continue;  // past the column's last row: empty
            double v;
            const CellReading e = columnCellReading(ctx.grid.cell(firstCol + int(j), r), ctx, units[j], v);
            if (e == CellReading::Blank)
                continue;
            if (e == CellReading::NoNumber) {
                fails[j].push_back(r);
                continue;
            }
            out[j].value[size_t(r)] = v;
            if (e == CellReading::Pair)
                pairs[j].push_back(r);
        }
    }
}

} // namespace

std::vector<RowValues> columnValues(const SeriesContext &ctx, int firstCol, int count, WorkerPool &pool)
{
    std::vector<RowValues> out(static_cast<size_t>(std::max(0, count)));
    int reach = 0;
    for (size_t j = 0; j < out.size(); ++j) {
        const int last = std::clamp(ctx.grid.lastRowInColumn(firstCol + int(j)), 0, ctx.rows);
        out[j].value.assign(size_t(last) + 1, RowValues::empty());
        reach = std::max(reach, last);
    }
    const int parts = std::max(1, std::min(pool.size(), reach / 4096 + 1));
    std::vector<std::vector<std::vector<int>>> fails(static_cast<size_t>(parts)), pairs(static_cast<size_t>(parts));
    pool.run(parts, [&](int p) {
        const int first = 1 + int(int64_t(reach) * p / parts);
        const int last = int(int64_t(reach) * (p + 1) / parts);
        convertRows(ctx, firstCol, out, first, last, fails[size_t(p)], pairs[size_t(p)]);
    });
    for (size_t j = 0; j < out.size(); ++j)
        for (int p = 0; p < parts; ++p) {
            out[j].failRows.insert(out[j].failRows.end(), fails[size_t(p)][j].begin(), fails[size_t(p)][j].end());
            out[j].pairRows.insert(out[j].pairRows.end(), pairs[size_t(p)][j].begin(), pairs[size_t(p)][j].end());
        }
    return out;
}

RowWalk::RowWalk(int rows, bool keepValues)
    : m_state(size_t(std::max(0, rows)) + 1, Skipped), m_keep(keepValues), m_reach(m_state.size())
{
    if (m_keep) {
        m_low.assign(m_state.size(), 0);
        m_high.assign(m_state.size(), 0);
        m_sum.assign(m_state.size(), 0);
    }
}

void RowWalk::addColumn(const ColumnReadings &column)
{
    const size_t size = std::min(column.size(), m_state.size());
    if (m_columns++ == 0) {
        // The first column decides which rows are kept: those whose cell is not blank.
        for (size_t r = 1; r < size; ++r) {
            if (!column.hasReading(r))
                continue;
            m_state[r] = Kept;
            if (m_keep)
                m_low[r] = m_high[r] = m_sum[r] = column.value(r);
        }
        for (int r : column.failRows)
            m_state[size_t(r)] = Failed;  // text that is no number is not blank
    } else {
        m_reach = std::min(m_reach, size);  // a kept row that this column does not reach fails
        for (size_t r = 1; r < size; ++r) {
            if (m_state[r] != Kept)
                continue;
            if (!column.hasReading(r)) {
                m_state[r] = Failed;
            } else if (m_keep) {
                const double y = column.value(r);
                m_low[r] = std::min(m_low[r], y);
                m_high[r] = std::max(m_high[r], y);
                m_sum[r] += y;
            }
        }
        for (int r : column.failRows)
            if (m_state[size_t(r)] == Kept)
                m_state[size_t(r)] = Failed;
    }
    for (int r : column.pairRows)  // a pair is no plain number
        if (size_t(r) < m_state.size() && m_state[size_t(r)] == Kept)
            m_state[size_t(r)] = Failed;
}

RowValues RowWalk::values(RowKind kind, const NumberLocale &locale) const
{
    RowValues out;
    out.value.assign(m_state.size(), RowValues::empty());
    const double n = double(m_columns);
    for (size_t r = 1; r < m_state.size(); ++r) {
        if (m_state[r] == Skipped)
            continue;
        if (!ok(r)) {
            out.failRows.push_back(int(r));
            continue;
        }
        // The numbers in column order are the numbers the walk reads from the cells.
        if (kind == RowKind::Average)
            out.value[r] = throughText(m_sum[r] / n, locale);
        else
            out.value[r] = throughText((throughText(m_low[r], locale) + throughText(m_high[r], locale)) / 2, locale);
    }
    return out;
}

bool dataSetHits(const std::vector<int> &rows, int k)
{
    return std::any_of(rows.begin(), rows.end(), [k](int r) { return r % (k + 1) == 0; });
}

long dataSetCount(const RowValues &values, int k)
{
    long n = 0;
    const int rows = int(values.value.size()) - 1;
    forDataSetRows(rows, k, [&](int r) { n += RowValues::isEmpty(values.value[size_t(r)]) ? 0 : 1; });
    return n;
}

TextList columnEntries(const SeriesContext &ctx, int col, int k)
{
    TextList out;
    out.reserve(size_t(std::max(0, ctx.rows)) / size_t(k + 1), 16);
    const TempUnit unit = ctx.unitOf(col);
    forDataSetRows(ctx.rows, k, [&](int r) {
        const std::string_view text = ctx.grid.cell(col, r);
        if (trimBlanks(text).empty())
            return;
        if (converted(unit))
            out.pushEntry(formatGeneral(ctx.fileRow(r), ctx.locale), celsiusCellText(text, unit, ctx.locale));
        else
            out.pushEntry(formatGeneral(ctx.fileRow(r), ctx.locale), text);
    });
    return out;
}

namespace {

// The rows of data set k that the walk keeps, with their numbers read from the cells.
template <class F>
void forKeptRows(const SeriesContext &ctx, const ColumnRange &range, int k, F f)
{
    forDataSetRows(ctx.rows, k, [&](int r) {
        if (rowSkipped(ctx, range, r))
            return;
        RowStats s;
        if (!walkRow(ctx, range, r, s))
            throw VezError(ErrTypeMismatch);
        f(r, s);
    });
}

} // namespace

TextList rowEntries(const SeriesContext &ctx, const ColumnRange &range, int k, RowKind kind)
{
    TextList out;
    const double n = range.count();
    forKeptRows(ctx, range, k, [&](int r, const RowStats &s) {
        const std::string value = kind == RowKind::Average
                                      ? formatGeneral(s.sum / n, ctx.locale)
                                      : formatGeneral(s.low, ctx.locale) + " / " + formatGeneral(s.high, ctx.locale);
        out.pushEntry(formatGeneral(ctx.fileRow(r), ctx.locale), value);
    });
    return out;
}

PlotColumn plotColumn(int col, const RowValues &values)
{
    PlotColumn p;
    p.col = col;
    p.fail = !values.failRows.empty();
    p.plain.resize(values.value.size());
    for (size_t r = 0; r < values.value.size(); ++r) {
        const double v = values.value[r];
        p.plain[r] = float(v);
        if (!RowValues::isEmpty(v)) {
            p.min = std::min(p.min, v);
            p.max = std::max(p.max, v);
        }
    }
    return p;
}

PlotColumn plotColumn(int col, const ColumnReadings &values)
{
    if (values.isPlain)
        return plotColumn(col, values.values());
    PlotColumn p;
    p.col = col;
    p.fail = !values.failRows.empty();
    // The codes as they are, each distinct value once as a float. The range is of the values
    // that occur: all of them, unless the codes are a memo's.
    p.code = values.code.widened();
    std::vector<char> occurs;
    if (values.memo) {
        occurs.assign(values.distinct.size() + 1, 0);
        for (uint16_t c : p.code)
            occurs[c] = 1;
    }
    p.distinct.assign(values.distinct.size() + 1, std::numeric_limits<float>::quiet_NaN());
    for (size_t c = 0; c < values.distinct.size(); ++c) {
        p.distinct[c + 1] = float(values.distinct[c]);
        if (!occurs.empty() && !occurs[c + 1])
            continue;
        p.min = std::min(p.min, values.distinct[c]);
        p.max = std::max(p.max, values.distinct[c]);
    }
    return p;
}

void LenientRowAverages::add(const ColumnReadings &column)
{
    const size_t n = std::min(m_sum.size(), column.size());
    for (size_t r = 1; r < n; ++r) {
        if (column.hasReading(r)) {
            m_sum[r] += column.value(r);
            ++m_count[r];
        }
    }
}

TextList LenientRowAverages::texts(int k, const NumberLocale &locale) const
{
    TextList out;
    out.reserve((m_sum.size() - 1) / size_t(k + 1), 8);
    forDataSetRows(int(m_sum.size()) - 1, k, [&](int r) {
        if (m_count[size_t(r)] > 0)
            out.push_back(formatGeneral(m_sum[size_t(r)] / m_count[size_t(r)], locale));
    });
    return out;
}

std::vector<double> LenientRowAverages::values(int k, const NumberLocale &locale) const
{
    std::vector<double> out;
    out.reserve((m_sum.size() - 1) / size_t(k + 1));
    forDataSetRows(int(m_sum.size()) - 1, k, [&](int r) {
        if (m_count[size_t(r)] > 0)
            out.push_back(generalRounded(m_sum[size_t(r)] / m_count[size_t(r)], locale));
    });
    return out;
}

WeightedSeries unequalTimeSeries(const SeriesContext &ctx)
{
    WeightedSeries out;
    for (int r = 1; r <= ctx.rows; ++r) {
        const std::string_view timeText = ctx.grid.cell(1, r);
        if (trimBlanks(timeText).empty())
            continue;
        double v;
        if (!cellNumber(ctx.grid.cell(2, r), ctx.locale, ctx.unitOf(2), v))
            refuseCell(ctx, 2, r);
        out.weight.push_back(leadingNumber(timeText));
        out.reading.push_back(v);
    }
    return out;
}

bool unequalTimeCheck(const DataGrid &grid)
{
    const std::string_view text = grid.cell(1, 1);
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return kNumericCharacters.find(c) != std::string_view::npos; });
}

} // namespace vez
