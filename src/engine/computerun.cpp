#include "engine/computerun.h"

#include "engine/computerequest.h"

#include "engine/columnreadings.h"
#include "engine/csvformat.h"
#include "engine/formula.h"
#include "engine/messages.h"
#include "engine/parallel.h"
#include "engine/termsums.h"
#include "engine/vezerror.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>
#include <span>
#include <tuple>
#include <type_traits>

namespace vez {

namespace {

// What the walk over energies and data sets needs of one series; its values can go once the
// sums are in.
struct Series {
    std::vector<int> failRows;
    long count[10] = {};
    std::vector<double> sums;  // [(energy - 1) * 10 + data set]
    double sum(int i, int ds) const { return sums[size_t((i - 1) * 10 + ds)]; }
    // The time-weighted mean terms, likewise; NaN (or none) where the plain mean holds.
    std::vector<double> timed;
    std::vector<size_t> skippedRows;  // grid rows whose time went backwards, skipped
    double mean(int i, int ds, long n) const
    {
        const double plain = meanOfTerms(sum(i, ds), double(n));
        const size_t at = size_t((i - 1) * 10 + ds);
        return at < timed.size() && !std::isnan(timed[at]) ? timed[at] : plain;
    }
};

// The first of the rows that data set k takes.
int firstHit(const std::vector<int> &rows, int k)
{
    for (const int r : rows)
        if (r % (k + 1) == 0)
            return r;
    return 0;
}

class Run {
public:
    explicit Run(const ComputeRequest &rq) : rq(rq), ctx{*rq.grid, rq.dataRowCount, rq.dataInF, rq.cellNumbers.value_or(rq.locale), rq.columnUnits,
                                                      rq.fileRows.empty() ? nullptr : &rq.fileRows} {}

    ComputeOutcome go()
    {
        out.averagesSet = true;  // every run empties the row-average list, or fills it anew
        try {
            energy = readActivationEnergy(rq.energyText, rq.kcal);
            out.nAE = rq.sweep ? 8 : 1;
            step = rq.sweep ? energy.kJ / 4 : energy.kJ;
            if (rq.unequalTime)
                unequalMode();
            else
                mainMode();
            // A file without a probe column (an empty file) computed nothing, which is no
            // success: no result file, no graph, the no-data stop.
            if (out.stop == StopKind::None
                && std::none_of(out.results.begin(), out.results.end(), [](const auto &r) { return r.has_value(); }))
                stopWith(StopKind::NoData, messages::noData());
        } catch (const ReadRefusal &e) {
            fail(e.number(), e.detail());
            out.refusal = e.where();
        } catch (const VezError &e) {
            fail(e.number(), e.detail());
        } catch (const std::bad_alloc &) {
            fail(7, "out of memory");
        } catch (const std::exception &e) {
            fail(ErrInvalidCall, e.what());
        }
        return std::move(out);
    }

private:
    void fail(int number, const std::string &detail)
    {
        out.stop = StopKind::Error;
        out.errorNumber = number;
        out.errorDetail = detail;
    }
    void stopWith(StopKind kind, Message m)
    {
        out.stop = kind;
        out.message = std::move(m);
    }
    void progress(bool dot)
    {
        if (rq.progress)
            rq.progress(dot);
    }
    std::string &cell(int row, int col) { return out.table[size_t(row - 1)][size_t(col)]; }

    // The guards of one result; false when the run stops here.
    bool result(double eor, double mean, int row, int col)
    {
        const VezResult r = vezFromMean(eor, mean, Plausibility::Unrounded);
        if (r.stop == VezStop::LogGuard) {
            stopWith(StopKind::LogGuard, messages::logGuard(true));
            return false;
        }
        if (r.stop == VezStop::PlausibilityGuard) {
            stopWith(StopKind::PlausibilityGuard, messages::plausibilityGuard(false));
            return false;
        }
        out.vezText = vezText(r, rq.locale);
        out.fahrenheitText = fahrenheitText(r, rq.locale);
        cell(row, col) = resultValueText(r, rq.locale);
        out.results.resize(out.table.size() * size_t(out.tableColumns));
        out.results[size_t(row - 1) * size_t(out.tableColumns) + size_t(col)] = r;
        return true;
    }

    void unequalMode()
    {
        out.unequalTimeMode = true;
        out.header = resultHeader(rq);
        out.tableColumns = 2;
        out.table.assign(size_t(out.nAE), std::vector<std::string>(2));
        std::optional<WeightedSeries> series;
        for (int i = 1; i <= out.nAE; ++i) {
            out.activationEnergyText = energyText(i, step, rq.kcal, rq.locale);
            const double eor = (i * step) / kGasConstant;
            progress(true);
            cell(i, 0) = out.activationEnergyText;
            out.entries.clear();
            out.countShown = -1;
            if (!series) {
                series = unequalTimeSeries(ctx);
                if (rq.seriesValues) {
                    RowValues readings;
                    readings.value.reserve(series->reading.size() + 1);
                    readings.value.push_back(RowValues::empty());  // no row 0
                    readings.value.insert(readings.value.end(), series->reading.begin(), series->reading.end());
                    rq.seriesValues(0, readings);
                }
            }
            double sumTW = 0, sumT = 0;
            for (size_t j = 0; j < series->reading.size(); ++j) {
                sumTW += series->weight[j] * arrheniusTerm(eor, series->reading[j]);
                sumT += series->weight[j];
            }
            if (!result(eor, meanOfTerms(sumTW, sumT), i, 1))
                return;
        }
    }

    void resolveOptions()
    {
        out.average = rq.average;
        out.lowHigh = rq.lowHigh;
        std::string choice = rq.columnChoice;
        if (out.average || out.lowHigh) {
            out.forceAllColumns = choice != kAllColumns;
            choice = kAllColumns;
        }
        out.dataSelectionText = choice;
        out.range = resolveRange(choice, rq.columnNames.empty() ? rq.columnItems : rq.columnNames, rq.exclusionCount,
                                 rq.dataColumnCount);
        out.multiResultModeSet = true;
        if (!out.range.allColumns) {
            out.average = out.lowHigh = false;
            out.multiResultMode = 0;
        } else {
            out.multiResultMode = 1;
        }
        if (rq.allDataSets || rq.sweep)
            out.multiResultMode = 1;
        out.multiAtStart = out.multiResultMode == 1;
        if (out.average)
            out.dataSelectionText = "Row averages";
        if (out.lowHigh)
            out.dataSelectionText = "Row low/high";
        std::tie(out.dsFirst, out.dsLast) = dataSetRange(rq);
        out.lowHighMode = out.lowHigh ? 1 : 0;
        out.header = resultHeader(rq);
        out.tableColumns = out.dsLast - out.dsFirst + 2;
        const bool rowMode = out.average || out.lowHigh;
        out.nres = rowMode ? 1 : std::max(0, out.range.count());
        out.table.assign(size_t(out.nAE) * size_t(out.nres), std::vector<std::string>(size_t(out.tableColumns)));
    }

    // Sums of the terms of a series for every energy and data set, and its counts.
    template <class Values>
    void summarise(const Values &values, Series &s) const
    {
        s.failRows = values.failRows;
        if constexpr (std::is_same_v<Values, RowValues>) {
            for (int k = out.dsFirst; k <= out.dsLast; ++k)
                s.count[k] = dataSetCount(values, k);
        } else {
            dataSetCounts(values, out.dsFirst, out.dsLast, s.count);
        }
        s.sums.assign(size_t(out.nAE) * 10, 0.0);
        if constexpr (std::is_same_v<Values, RowValues>)
            termSums(values.value, energies, out.dsFirst, out.dsLast, s.sums.data());
        else
            termSums(values, energies, out.dsFirst, out.dsLast, s.sums.data());
        if (!rq.rowTimes.empty())
            timedMeans(values, s);
    }

    static double readingAt(const RowValues &v, size_t r) { return r < v.value.size() ? v.value[r] : RowValues::empty(); }
    static double readingAt(const ColumnReadings &v, size_t r) { return r < v.size() ? v.value(r) : RowValues::empty(); }

    // The readings of rows 1 .. of a series as they lie, where they lie as doubles (row 1 first;
    // a column ends where its last reading is, the rows after it are empty cells), else copied
    // into `room`.
    std::span<const double> everyRow(const RowValues &v, std::vector<double> &) const { return rowsFrom(v.value); }
    std::span<const double> everyRow(const ColumnReadings &v, std::vector<double> &room) const
    {
        if (v.isPlain)
            return rowsFrom(v.plain);
        room.resize(std::min(v.size() ? v.size() - 1 : 0, rq.rowTimes.size()));
        for (size_t r = 0; r < room.size(); ++r)
            room[r] = v.value(r + 1);
        return room;
    }
    std::span<const double> rowsFrom(const std::vector<double> &byRow) const
    {
        if (byRow.size() <= 1)
            return {};
        return std::span<const double>(byRow).subspan(1, std::min(byRow.size() - 1, rq.rowTimes.size()));
    }

    // The mean terms of each data set of a series weighted by the times of its readings: the
    // rows of the data set in their order, an empty cell a gap of the series. Data set 0 takes
    // every row, so its series is made from the row times and the readings where they lie.
    template <class Values>
    void timedMeans(const Values &values, Series &s) const
    {
        s.timed.assign(size_t(out.nAE) * 10, std::numeric_limits<double>::quiet_NaN());
        TimedSeriesOptions options;
        options.period.to = rq.periodEnd;
        options.badTimes = rq.badTimes;
        options.rule = rq.timeRule;
        options.maxGap = rq.maxGap;
        options.weightsOnly = true;
        std::vector<double> times, readings;
        for (int k = out.dsFirst; k <= out.dsLast; ++k) {
            times.clear();
            readings.clear();
            options.nominal = nominals[size_t(k)];
            TimedSeries series;
            if (k == 0) {
                series = timedSeries(rq.rowTimes, everyRow(values, readings), options);
            } else {
                for (size_t r = size_t(k) + 1; r <= rq.rowTimes.size(); r += size_t(k) + 1) {
                    times.push_back(rq.rowTimes[r - 1]);
                    readings.push_back(readingAt(values, r));
                }
                series = timedSeries(times, readings, options);
            }
            if (series.refused())
                throw ReadRefusal("row " + std::to_string(ctx.fileRow(int(series.backwardsRow) * (k + 1)))
                                  + ": the time goes backwards");
            for (const size_t row : series.skippedRows)
                s.skippedRows.push_back(size_t(ctx.fileRow(int(row) * (k + 1))));
            if (series.empty() || (rq.timeRule == TimeRule::Steps && series.equalWeights()))
                continue;
            for (int i = 1; i <= out.nAE; ++i)
                s.timed[size_t((i - 1) * 10 + k)] = seriesMeanTerm(series, energies[size_t(i - 1)], true);
        }
    }

    void mainMode()
    {
        resolveOptions();
        const ColumnRange &range = out.range;
        const bool rowMode = out.average || out.lowHigh;
        const int nCols = std::max(0, range.count());
        for (int i = 1; i <= out.nAE; ++i)
            energies.push_back((i * step) / kGasConstant);

        // Each cell is converted once and each reading's term computed once per energy. Columns
        // go a few at a time, converted together (the threads share the rows out) and then
        // summed (one column per thread), keeping only their sums; the row walk takes each
        // column in turn and keeps per row only what it needs, so a year of readings, or a
        // file of many short rows, stays small. Pending events run between the batches.
        std::vector<Series> series(rowMode ? 1 : size_t(nCols));
        // In the row modes every cell of a kept row must be a number; the rows that are not end
        // the run when its data set reaches them (the series' own failures).
        RowWalk rows(rowMode ? ctx.rows : 0, rowMode);
        // The overlay of the graphs, only where a graph will draw it. Outside the row modes it
        // averages what each row holds and never stops a run: a gap in one probe is normal.
        const bool overlay = nCols >= 2 && !rq.allDataSets && rq.buildDisplay;
        std::optional<LenientRowAverages> lenient;
        if (overlay && !rowMode)
            lenient.emplace(ctx.rows);
        WorkerPool pool(rq.threads);
        // A batch keeps its codes (two bytes a cell) until it is summed, and its conversion
        // tables (up to 64 bytes a cell): a few columns of a long file, every column of a short
        // one at once.
        constexpr int64_t kBatchCells = int64_t(1) << 16;
        int batch = int(std::max<int64_t>(2 * pool.size(), kBatchCells / std::max(1, ctx.rows)));
        // Where each series is worked on at length (handed on, or weighed by its times) and the
        // caller lets the cells go once they are converted, every column goes in one batch while
        // their codes weigh no more than the text they let go: no series is then worked on
        // beside the text.
        const bool longSeriesWork = rq.seriesReadings || rq.seriesValues || !rq.rowTimes.empty();
        if (longSeriesWork && rq.cellsDone && !rq.buildDisplay && !rowMode && !lenient
            && int64_t(nCols) * ctx.rows * 2 <= int64_t(ctx.grid.memoryBytes()))
            batch = std::max(batch, nCols);
        const std::vector<size_t> skipped = skippedRows();
        findNominals();
        for (int from = 0; from < nCols; from += batch) {
            std::vector<ColumnReadings> values =
                columnReadings(ctx, range.first + from, std::min(batch, nCols - from), pool, rq.readingMemo);
            for (ColumnReadings &v : values)
                leaveOut(v, skipped);
            progress(false);
            if (rq.keepColumns)
                for (size_t b = 0; b < values.size(); ++b)
                    out.columns.push_back(plotColumn(range.first + from + int(b), values[b]));
            if (lenient)
                for (const ColumnReadings &v : values)
                    lenient->add(v);
            if (from + batch >= nCols && !rowMode && !lenient && readsNoCellAfter(series, from, values))
                rq.cellsDone();
            if (!rowMode)
                pool.run(int(values.size()), [&](int b) {
                    // Summed first: whoever is handed the column may let it go.
                    summarise(values[size_t(b)], series[size_t(from + b)]);
                    if (rq.seriesReadings)
                        rq.seriesReadings(from + b, values[size_t(b)]);
                    else if (rq.seriesValues)
                        rq.seriesValues(from + b, values[size_t(b)].values());
                });
            else
                for (const ColumnReadings &v : values)
                    rows.addColumn(v);
            progress(false);
        }
        if (rowMode) {
            const RowValues kept = rows.values(out.average ? RowKind::Average : RowKind::LowHigh, rq.locale);
            if (overlay)
                rowAverages = out.average ? kept : rows.values(RowKind::Average, rq.locale);
            if (rq.seriesValues)
                rq.seriesValues(0, kept);
            summarise(kept, series[0]);
        }
        for (const Series &s : series)
            out.skippedTimeRows.insert(out.skippedTimeRows.end(), s.skippedRows.begin(), s.skippedRows.end());
        for (size_t i = 0; i < rq.rowTimes.size() && rq.badTimes == BadTimeRule::Skip; ++i)
            if (std::isnan(rq.rowTimes[i]))
                out.missingTimeRows.push_back(size_t(ctx.fileRow(int(i) + 1)));
        std::sort(out.skippedTimeRows.begin(), out.skippedTimeRows.end());
        out.skippedTimeRows.erase(std::unique(out.skippedTimeRows.begin(), out.skippedTimeRows.end()),
                                  out.skippedTimeRows.end());

        for (int i = 1; i <= out.nAE; ++i) {
            out.activationEnergyText = energyText(i, step, rq.kcal, rq.locale);
            const double eor = energies[size_t(i - 1)];
            progress(false);
            for (int ds = out.dsFirst; ds <= out.dsLast; ++ds) {
                if (ds % 2 == 0)
                    progress(true);
                lastDataSet = ds;
                const bool ok = rowMode ? rowResult(series[0], i, ds, eor) : columnResults(series, i, ds, eor);
                if (!ok)
                    return;
            }
        }
        if (lenient && rq.averageNumbers)
            out.averageValues = lenient->values(lastDataSet, rq.locale);
        else if (lenient)
            out.averages = lenient->texts(lastDataSet, rq.locale);
        else if (overlay && rowMode && rq.averageNumbers)
            out.averageValues = averageNumbers(rowAverages, lastDataSet);
        else if (overlay && rowMode)
            out.averages = averageTexts(rowAverages, lastDataSet);
        finish(rowMode);
    }

    // Whether the run, every column converted, reads no cell again: no display to build and no
    // cell that failed to name (the series of the batches before `from` are summed).
    bool readsNoCellAfter(const std::vector<Series> &series, int from, const std::vector<ColumnReadings> &batch) const
    {
        if (!rq.cellsDone || rq.buildDisplay)
            return false;
        for (int i = 0; i < from; ++i)
            if (!series[size_t(i)].failRows.empty())
                return false;
        return std::all_of(batch.begin(), batch.end(), [](const ColumnReadings &v) { return v.failRows.empty(); });
    }

    // The nominal interval of each data set's times, the same for every series of the run (a
    // series' own times are those of its data set's rows whatever its cells hold).
    void findNominals()
    {
        if (rq.rowTimes.empty())
            return;
        std::vector<double> times;
        for (int k = out.dsFirst; k <= out.dsLast; ++k) {
            if (k == 0) {
                nominals[0] = nominalInterval(rq.rowTimes);
                continue;
            }
            times.clear();
            for (size_t r = size_t(k) + 1; r <= rq.rowTimes.size(); r += size_t(k) + 1)
                times.push_back(rq.rowTimes[r - 1]);
            nominals[size_t(k)] = nominalInterval(times);
        }
    }

    // The rows a time-weighted run skips (their time goes backwards, or does not exist): they
    // take part nowhere, in the counts and the series' figures no more than in the weights.
    std::vector<size_t> skippedRows() const
    {
        std::vector<size_t> rows;
        if (rq.rowTimes.empty() || rq.badTimes != BadTimeRule::Skip)
            return rows;
        double last = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < rq.rowTimes.size(); ++i) {
            const double t = rq.rowTimes[i];
            if (std::isnan(t) || t < last)
                rows.push_back(i + 1);
            else
                last = t;
        }
        return rows;
    }
    static void leaveOut(ColumnReadings &v, const std::vector<size_t> &rows)
    {
        for (const size_t r : rows) {
            if (r >= v.size())
                break;
            v.clearRow(r);
        }
    }

    TextList averageTexts(const RowValues &values, int k) const
    {
        TextList texts;
        for (int r = k + 1; r < int(values.value.size()); r += k + 1)
            if (!RowValues::isEmpty(values.value[size_t(r)]))
                texts.push_back(formatGeneral(values.value[size_t(r)], rq.locale));
        return texts;
    }

    std::vector<double> averageNumbers(const RowValues &values, int k) const
    {
        std::vector<double> numbers;
        for (int r = k + 1; r < int(values.value.size()); r += k + 1)
            if (!RowValues::isEmpty(values.value[size_t(r)]))
                numbers.push_back(generalRounded(values.value[size_t(r)], rq.locale));
        return numbers;
    }

    bool columnResults(std::vector<Series> &series, int i, int ds, double eor)
    {
        const ColumnRange &range = out.range;
        for (int c = range.first; c <= range.last; ++c) {
            Series &s = series[size_t(c - range.first)];
            out.vezText.clear();
            out.fahrenheitText.clear();
            out.countShown = -1;
            if (dataSetHits(s.failRows, ds))
                refuseCell(ctx, c, firstHit(s.failRows, ds));
            const long n = s.count[ds];
            if (n == 0) {
                stopWith(StopKind::NoData, messages::noData());
                return false;
            }
            if (out.multiResultMode == 0)
                out.countShown = n;
            const int row = (i - 1) * out.nres + (c - range.first + 1);
            cell(row, 0) = columnName(rq, c) + " (" + out.activationEnergyText + ")";
            if (!result(eor, s.mean(i, ds, n), row, ds - out.dsFirst + 1))
                return false;
        }
        if (range.count() >= 2) {
            out.vezText.clear();
            out.fahrenheitText.clear();
            out.countShown = -1;
        }
        return true;
    }

    bool rowResult(Series &s, int i, int ds, double eor)
    {
        cell(i, 0) = std::string(out.average ? "Row average" : "Row low/high") + " (" + out.activationEnergyText + ")";
        if (!rq.allDataSets && !rq.sweep)
            out.multiResultMode = 0;
        if (dataSetHits(s.failRows, ds)) {
            // The row's first cell that gives no plain number.
            const int r = firstHit(s.failRows, ds);
            for (int c = out.range.first; c <= out.range.last; ++c) {
                double v;
                if (columnCellReading(ctx.grid.cell(c, r), ctx, ctx.unitOf(c), v) != CellReading::Number)
                    refuseCell(ctx, c, r);
            }
            throw VezError(ErrTypeMismatch, "row " + std::to_string(ctx.fileRow(r)) + " holds a cell that is no number");
        }
        const long n = s.count[ds];
        out.countShown = out.multiResultMode == 0 ? n * (out.lowHighMode ? 2 : 1) : -1;
        return result(eor, s.mean(i, ds, n), i, ds - out.dsFirst + 1);
    }

    void finish(bool rowMode)
    {
        const ColumnRange &range = out.range;
        if (out.multiResultMode == 1) {
            out.entries.clear();
            return;
        }
        out.graphProfile = !trimBlanks(out.vezText).empty();
        if (!rq.buildDisplay)
            return;
        out.entries = rowMode ? rowEntries(ctx, range, lastDataSet, out.average ? RowKind::Average : RowKind::LowHigh)
                              : columnEntries(ctx, range.first, lastDataSet);
    }

    const ComputeRequest &rq;
    SeriesContext ctx;
    ComputeOutcome out;
    ActivationEnergy energy;
    double step = 0;
    std::vector<double> energies;  // EoverR of each energy of the run
    int lastDataSet = 0;
    RowValues rowAverages;  // the row modes' averages, for the overlay
    double nominals[10] = {};  // by data set, with row times
};

} // namespace

std::string columnName(const ComputeRequest &request, int c)
{
    const std::vector<std::string> &names = request.columnNames.empty() ? request.columnItems : request.columnNames;
    const size_t item = size_t(c - request.exclusionCount);
    return item >= 1 && item <= names.size() ? names[item - 1] : "";
}

std::pair<int, int> dataSetRange(const ComputeRequest &request)
{
    return request.allDataSets ? std::pair{0, 9} : std::pair{request.dataSetIndex, request.dataSetIndex};
}

ComputeOutcome runCompute(const ComputeRequest &request)
{
    return Run(request).go();
}

} // namespace vez
