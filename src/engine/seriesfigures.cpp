/*
 * Turns the readings a computation hands over, series by series, into each data set's count, low,
 * high and sum, and pairs them with the matching result of the results table.
 * SeriesCollector::attach installs the request's two series callbacks; during the run they fill
 * one slot per series index and may pass the readings on to a further callee, one at a time under
 * a mutex. After the run, figures() reads those slots and builds one line per energy, series and
 * data set, in table order. resultOf finds each result by table line and data-set column, and both
 * it and the checks on the stats throw SeriesFiguresStop when something is missing. figureTexts
 * formats a line with "." decimals, and readingListFigures builds the same kind of lines for a
 * reading list.
 */
#include "engine/seriesfigures.h"

#include "engine/columnreadings.h"
#include "engine/numbertext.h"

#include <cstdint>

namespace vez {

namespace {

// Rows of data set k (k + 1, 2k + 2, ...) of a series by row, empty rows left out.
ReadingStats dataSetStats(const std::vector<double> &values, int k)
{
    ReadingStats s;
    // For k = 2 the step is 3, so the rows read are 3, 6, 9 and so on; index 0 is never visited.
    const size_t step = size_t(k) + 1;
    for (size_t r = step; r < values.size(); r += step)
        if (!RowValues::isEmpty(values[r]))
            s.add(values[r]);
    return s;
}

// The same for a column as it was converted.
ReadingStats dataSetStats(const ColumnReadings &column, int k)
{
    // A column kept as doubles by row is read the same way as a row series.
    if (column.isPlain)
        return dataSetStats(column.plain, k);
    ReadingStats s;
    const size_t step = size_t(k) + 1;
    // Kept in locals, not in `s`, which the compiler must otherwise write back at every reading
    // (it might be one of the values read).
    double low = s.low, high = s.high, sum = 0;
    long n = 0;
    const double *distinct = column.distinct.data();
    column.code.visit([&](const auto &codes) {
        const auto *code = codes.data();
        for (size_t r = step; r < codes.size(); r += step) {
            // Code 0 means the row has no reading. Any other code c points at distinct[c - 1], so
            // the codes are offset by one from the distinct table.
            const unsigned c = code[r];
            if (c == 0)
                continue;
            const double v = distinct[c - 1];
            low = v < low ? v : low;
            high = v > high ? v : high;
            sum += v;
            ++n;
        }
    });
    s.low = low;
    s.high = high;
    s.sum = sum;
    s.n = n;
    return s;
}

template <class Values>
std::vector<ReadingStats> seriesStats(const Values &values, int dsFirst, int dsLast)
{
    std::vector<ReadingStats> stats;
    for (int ds = dsFirst; ds <= dsLast; ++ds)
        stats.push_back(dataSetStats(values, ds));
    return stats;
}

// The result in table line `line` (0 ..), data set ds.
const VezResult &resultOf(const ComputeOutcome &out, size_t line, int ds)
{
    const size_t at = line * size_t(out.tableColumns) + size_t(ds - out.dsFirst + 1);
    if (at >= out.results.size() || !out.results[at])
        throw SeriesFiguresStop("no result for line " + std::to_string(line + 1));
    return *out.results[at];
}

// The time-weighted readings come over as one series: all of them are the first data set's.
std::vector<SeriesFigures> unequalTimeFigures(const ComputeRequest &rq, const ComputeOutcome &out,
                                              const std::vector<std::vector<ReadingStats>> &stats)
{
    // The time-weighted mode has a single series, so its first slot must hold at least one data
    // set's stats.
    if (stats.empty() || stats.front().empty())
        throw SeriesFiguresStop("no time-weighted readings");
    std::vector<SeriesFigures> lines;
    // There is one line per energy, and every one of them uses the same stats.
    for (int i = 1; i <= out.nAE; ++i) {
        const std::string series = rq.sweep ? "Time-weighted (" + out.table[size_t(i - 1)][0] + ")" : "Time-weighted";
        lines.push_back({series, "Time-weighted", out.dsFirst, i, 0, stats.front().front(),
                         resultOf(out, size_t(i - 1), out.dsFirst)});
    }
    return lines;
}

std::vector<SeriesFigures> mainModeFigures(const ComputeRequest &rq, const ComputeOutcome &out,
                                           const std::vector<std::vector<ReadingStats>> &stats)
{
    const ColumnRange &range = out.range;
    std::vector<std::string> names;
    // The row modes make one series out of the whole range; otherwise each column of the range is
    // its own series, in column order.
    if (out.average || out.lowHigh) {
        names.push_back(out.average ? "Row average" : "Row low/high");
    } else {
        for (int c = range.first; c <= range.last; ++c)
            names.push_back(columnName(rq, c));
    }
    const size_t count = std::min(names.size(), stats.size());
    // Each series must carry exactly one stats entry per data set computed, or the indexing at the
    // push below would run past the end.
    for (size_t j = 0; j < count; ++j)
        if (stats[j].size() != size_t(out.dsLast - out.dsFirst + 1))
            throw SeriesFiguresStop("no readings for series " + std::to_string(j + 1));
    const bool severalDataSets = out.dsFirst != out.dsLast;
    std::vector<SeriesFigures> lines;
    for (int i = 1; i <= out.nAE; ++i) {
        for (size_t j = 0; j < count; ++j) {
            // The result table's own label names the energy of a sweep: "P1 (20.786 kJ/mole)".
            const size_t tableRow = size_t(i - 1) * size_t(out.nres) + j;
            // The lines are laid out energy by energy, nres series to each; within an energy,
            // series j is table line (i - 1) * nres + j.
            const std::string base = rq.sweep && tableRow < out.table.size() ? out.table[tableRow][0] : names[j];
            for (int ds = out.dsFirst; ds <= out.dsLast; ++ds) {
                // The data set's name is added only when more than one data set is computed, so
                // that the line names stay unique.
                const std::string name = severalDataSets ? base + " [" + kDataSetNames[size_t(ds)] + "]" : base;
                lines.push_back({name, names[j], ds, i, j, stats[j][size_t(ds - out.dsFirst)], resultOf(out, tableRow, ds)});
            }
        }
    }
    return lines;
}

} // namespace

FigureTexts figureTexts(const SeriesFigures &f)
{
    const NumberLocale dot;
    const ReadingStats &s = f.stats;
    // With no readings, the low and the high are written as 0 rather than as the infinities of an
    // empty ReadingStats.
    return {formatGeneral(f.result.celsiusRounded, dot), formatGeneral(f.result.fahrenheitRounded, dot),
            formatGeneral(s.n == 0 ? 0.0 : s.low, dot), formatGeneral(s.n == 0 ? 0.0 : s.high, dot),
            formatGeneral(s.sum / double(s.n), dot)};
}

void SeriesCollector::attach(ComputeRequest &rq, ByRow also)
{
    // The slots are set before the run; each thread fills its own.
    m_series.assign(size_t(std::max(1, rq.dataColumnCount)), {});
    // The slots are set up before the run and sized to at least one, so an index the run reports
    // outside them is ignored rather than written.
    m_also = std::move(also);
    const auto range = dataSetRange(rq);
    const int dsFirst = range.first, dsLast = range.second;
    rq.seriesValues = [this, dsFirst, dsLast](int index, const RowValues &values) {
        if (index >= 0 && size_t(index) < m_series.size())
            m_series[size_t(index)] = seriesStats(values.value, dsFirst, dsLast);
        if (m_also) {
            const std::lock_guard<std::mutex> one(m_alsoOne);
            // A row series arrives as doubles, so it is wrapped in a plain ColumnReadings, which
            // gives the callee a single kind of argument.
            ColumnReadings byRow;
            byRow.isPlain = true;
            byRow.plain = values.value;
            m_also(index, byRow);
        }
    };
    rq.seriesReadings = [this, dsFirst, dsLast](int index, ColumnReadings &column) {
        if (index >= 0 && size_t(index) < m_series.size())
            m_series[size_t(index)] = seriesStats(column, dsFirst, dsLast);
        if (m_also) {
            // The run has summed the column: it is the callee's from here on.
            const std::lock_guard<std::mutex> one(m_alsoOne);
            m_also(index, column);
        }
    };
}

std::vector<SeriesFigures> SeriesCollector::figures(const ComputeRequest &rq, const ComputeOutcome &out) const
{
    // The collected slots are the same for both modes; only the way they are matched with the
    // results table differs.
    return out.unequalTimeMode ? unequalTimeFigures(rq, out, m_series) : mainModeFigures(rq, out, m_series);
}

std::vector<SeriesFigures> readingListFigures(const std::vector<double> &readings, const VezResult &result, bool sweep,
                                              const std::vector<VezResult> &sweepResults,
                                              const std::vector<std::vector<std::string>> &sweepTable)
{
    ReadingStats s;
    for (double x : readings)
        s.add(x);
    std::vector<SeriesFigures> lines;
    // The single result is listed only outside a sweep; each sweep result then gets its own line,
    // labelled by the first cell of its table row, or with an empty label when there is none.
    if (!sweep)
        lines.push_back({"Reading list", "Reading list", -1, 1, 0, s, result});
    for (size_t i = 0; i < sweepResults.size(); ++i)
        lines.push_back({"Reading list (" + (i < sweepTable.size() && !sweepTable[i].empty() ? sweepTable[i][0] : std::string()) + ")",
                         "Reading list", -1, int(i) + 1, 0, s, sweepResults[i]});
    return lines;
}

} // namespace vez
