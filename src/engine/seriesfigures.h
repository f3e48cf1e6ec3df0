#pragma once
// The readings each result of a computation used: how many, the lowest, the highest and their
// mean, beside the result itself. They are taken as the computation hands each series over
// (the request's series callbacks), never converted again, so the figures and the results
// table cannot disagree. The summary table and the report of record both state them.
#include "engine/computerun.h"
#include "engine/formula.h"

#include <functional>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace vez {

// Count, range and sum of a series' readings.
struct ReadingStats {
    long n = 0;
    double low = std::numeric_limits<double>::infinity(), high = -low, sum = 0;

    void add(double reading)
    {
        low = std::min(low, reading);
        high = std::max(high, reading);
        ++n;
        sum += reading;
    }
};

struct SeriesFigures {
    std::string series;      // as a table of several names it: the sweep's energy and the data set appended
    std::string seriesName;  // the series alone: a column, "Row average", "Reading list" ...
    int dataSet = -1;        // index into kDataSetNames; -1 for a reading list
    int energyIndex = 1;     // the energy (1 ..) of the run
    size_t index = 0;        // the series' position in the run (its columns' time analysis)
    ReadingStats stats;
    VezResult result;
};

// The figures as the tables write them: general format, "." decimals whatever the locale.
struct FigureTexts {
    std::string vezC, vezF, minC, maxC, meanC;
};
FigureTexts figureTexts(const SeriesFigures &f);

// A computation whose results cannot be matched with their readings (it says which).
struct SeriesFiguresStop : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Collects the figures of one run: attach() before runCompute, figures() after it. It stays
// in place while the run calls it (from several threads, each series its own slot).
class SeriesCollector {
public:
    // Also handed each series' readings by row (row 1 at index 1), for a caller that analyses
    // them further, one series at a time, as the run converted them (the row modes' as
    // doubles); the callee may let them go.
    using ByRow = std::function<void(int series, ColumnReadings &byRow)>;

    SeriesCollector() = default;
    SeriesCollector(const SeriesCollector &) = delete;
    SeriesCollector &operator=(const SeriesCollector &) = delete;

    // Takes over the request's series callbacks.
    void attach(ComputeRequest &request, ByRow also = {});
    // A line per energy, series and data set, in the order of the results table; raises
    // SeriesFiguresStop.
    std::vector<SeriesFigures> figures(const ComputeRequest &request, const ComputeOutcome &out) const;

private:
    std::vector<std::vector<ReadingStats>> m_series;  // by series, a slot per data set computed
    ByRow m_also;
    std::mutex m_alsoOne;  // one series handed on at a time
};

// The figures of a reading list: its readings (a pair as its midpoint) with its result, or
// with each result of a sweep, labelled as the first column of the sweep's table labels them.
std::vector<SeriesFigures> readingListFigures(const std::vector<double> &readings, const VezResult &result, bool sweep,
                                              const std::vector<VezResult> &sweepResults,
                                              const std::vector<std::vector<std::string>> &sweepTable);

} // namespace vez
