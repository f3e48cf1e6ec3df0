#pragma once
// A column converted compactly. A year of logger readings every minute holds a few hundred
// distinct values per probe, each written the same way every time it occurs; so each cell text
// is converted once per distinct text, each row keeps a code of its value (a byte where the
// column holds no more values than a byte tells, else 16 bits), and whatever the computation
// and the graphs make of a reading (its term per energy, its float) is made once per value. A
// column of more distinct values than 16 bits tell keeps doubles instead.
#include "engine/series.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

namespace vez {

class WorkerPool;

// A column's codes by row: a byte each, or 16 bits where some code does not fit a byte.
class RowCodes {
public:
    RowCodes() = default;
    RowCodes(std::initializer_list<uint16_t> codes) : m_wide(codes) {}
    explicit RowCodes(std::vector<uint16_t> codes) : m_wide(std::move(codes)) {}
    explicit RowCodes(std::vector<uint8_t> codes) : m_narrow(std::move(codes)) {}

    size_t size() const { return m_wide.empty() ? m_narrow.size() : m_wide.size(); }
    bool empty() const { return size() == 0; }
    bool narrow() const { return m_wide.empty(); }
    unsigned operator[](size_t r) const { return m_wide.empty() ? m_narrow[r] : m_wide[r]; }
    void clear(size_t r)
    {
        if (m_wide.empty())
            m_narrow[r] = 0;
        else
            m_wide[r] = 0;
    }
    // Calls f with the array that holds the codes (a vector of uint8_t or of uint16_t), for a
    // loop over them.
    template <class F>
    decltype(auto) visit(F &&f) const
    {
        return m_wide.empty() ? f(m_narrow) : f(m_wide);
    }
    std::vector<uint16_t> widened() const
    {
        return m_wide.empty() ? std::vector<uint16_t>(m_narrow.begin(), m_narrow.end()) : m_wide;
    }
    std::vector<uint8_t> &narrowCodes() { return m_narrow; }
    std::vector<uint16_t> &wideCodes() { return m_wide; }
    // The memory goes.
    void release()
    {
        std::vector<uint8_t>().swap(m_narrow);
        std::vector<uint16_t>().swap(m_wide);
    }

private:
    std::vector<uint8_t> m_narrow;
    std::vector<uint16_t> m_wide;  // used instead when not empty
};

struct ColumnReadings {
    // By row, index 0 unused: 0 for no reading, c for distinct[c - 1]. Empty for a plain column.
    RowCodes code;
    // Each value once. Every one occurs in the column, unless it was converted with a memo:
    // then the codes are the memo's value numbers, and these are all the memo's values.
    std::vector<double> distinct;
    // By row (NaN: no reading), for a column of too many distinct values; empty otherwise.
    std::vector<double> plain;
    bool isPlain = false;
    std::vector<int> failRows;  // rows whose text is no number, in row order
    std::vector<int> pairRows;  // rows whose cell was a low/high pair (read as its midpoint)
    // The memo it was converted with (its terms are worked out once for many files), or null.
    class ReadingMemo *memo = nullptr;

    // Rows 0 .. size() - 1; the column reaches no further (the rows after it are empty).
    size_t size() const { return isPlain ? plain.size() : code.size(); }
    double value(size_t r) const
    {
        if (isPlain)
            return plain[r];
        return code[r] == 0 ? RowValues::empty() : distinct[code[r] - 1u];
    }
    bool hasReading(size_t r) const { return isPlain ? !RowValues::isEmpty(plain[r]) : code[r] != 0; }
    // Row r as one without a reading.
    void clearRow(size_t r)
    {
        if (isPlain)
            plain[r] = RowValues::empty();
        else
            code.clear(r);
    }
    // The readings as doubles by row, for a caller that wants them so.
    RowValues values() const;
};

// The column series of `count` columns from `firstCol`, converted together: the rows are shared
// out over the pool's threads, each reading its rows of all the columns (the grid is stored row
// by row, so it is read once). Every row gives the very number the reading rules give its text
// (columnValues' numbers).
std::vector<ColumnReadings> columnReadings(const SeriesContext &ctx, int firstCol, int count, WorkerPool &pool,
                                           class ReadingMemo *memo = nullptr);

// The plot columns of `first` to `last` that `missing` names, converted a few at a time (a few
// columns' readings beside what the caller keeps) and handed to `take` one by one.
void convertMissingColumns(const SeriesContext &ctx, int first, int last, WorkerPool &pool,
                           const std::function<bool(int col)> &missing, const std::function<void(PlotColumn &&)> &take);

// What cell texts read as, kept from one conversion to the next by a caller that converts many
// files with the same reading rules (one thread's files). A conversion with a pool of one thread
// uses it, and its columns take the memo's value numbers as codes; one shared out over threads,
// or under other rules (degrees F, separators), passes it by.
class ReadingMemo {
public:
    ReadingMemo();
    ~ReadingMemo();
    ReadingMemo(const ReadingMemo &) = delete;
    ReadingMemo &operator=(const ReadingMemo &) = delete;
    struct Impl;
    Impl &impl() { return *d; }

private:
    Impl *d;
};

// The terms of each code for the energies `eors` (EoverR): terms[code * energies + e], code 0
// (no reading) all 0. Kept by the column's memo, or made in `room`; valid until the next call.
const double *columnTerms(const ColumnReadings &column, const std::vector<double> &eors, std::vector<double> &room);

// Number of readings of data set k.
long dataSetCount(const ColumnReadings &column, int k);
// The same for data sets dsFirst .. dsLast at once, into counts[k]: one pass over the rows.
void dataSetCounts(const ColumnReadings &column, int dsFirst, int dsLast, long *counts);

} // namespace vez
