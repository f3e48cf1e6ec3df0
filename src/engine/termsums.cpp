#include "engine/termsums.h"

#include "engine/columnreadings.h"
#include "engine/formula.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace vez {

namespace {

// One energy over readings as doubles. With several data sets a row's term is computed once
// and added to every set that holds the row.
void plainSums(const std::vector<double> &v, double eor, int dsFirst, int dsLast, double *sums)
{
    const int rows = int(v.size()) - 1;
    if (dsFirst == dsLast) {
        const int step = dsFirst + 1;
        double s = 0;
        for (int r = step; r <= rows; r += step)
            if (!RowValues::isEmpty(v[size_t(r)]))
                s += arrheniusTerm(eor, v[size_t(r)]);
        sums[dsFirst] = s;
        return;
    }
    // Rows go in blocks of 2520, a multiple of every step 1..10, so a block's terms stay in the
    // cache while each data set picks its rows from it, and every data set's rows fall on the
    // same places in every block.
    constexpr int kBlock = 2520;
    std::array<double, kBlock> buf;
    for (int k = dsFirst; k <= dsLast; ++k)
        sums[k] = 0;
    for (int base = 0; base < rows; base += kBlock) {
        const int count = std::min(kBlock, rows - base);
        const double *x = v.data() + base + 1;
        for (int j = 0; j < count; ++j)
            buf[size_t(j)] = RowValues::isEmpty(x[j]) ? 0.0 : arrheniusTerm(eor, x[j]);  // adding 0 leaves a sum as it is
        for (int k = dsFirst; k <= dsLast; ++k) {
            double s = sums[k];
            for (int j = k; j < count; j += k + 1)
                s += buf[size_t(j)];
            sums[k] = s;
        }
    }
}

// Two doubles added lane by lane: each lane is its own sum, as the scalar additions give it.
using Pair = double __attribute__((vector_size(16)));

// The E sums of one data set: E side by side, two to a vector register; one energy, a double.
template <size_t E>
struct EnergySums {
    static_assert(E % 2 == 0);
    std::array<Pair, E / 2> acc{};
    void add(const double *t)
    {
        for (size_t v = 0; v < E / 2; ++v) {
            Pair x;
            std::memcpy(&x, t + 2 * v, sizeof x);
            acc[v] += x;
        }
    }
    void store(double *sums, int k) const
    {
        for (size_t v = 0; v < E / 2; ++v) {
            sums[(2 * v) * 10 + size_t(k)] = acc[v][0];
            sums[(2 * v + 1) * 10 + size_t(k)] = acc[v][1];
        }
    }
};
template <>
struct EnergySums<1> {
    double acc = 0;
    void add(const double *t) { acc += *t; }
    void store(double *sums, int k) const { sums[k] = acc; }
};

// Coded readings, E energies at once: each row's E terms sit side by side in the table, and
// the E sums are independent, so they go together; each is still its own sum in reading
// order. Code 0 (no reading) has terms 0. Each addition waits for the one before it in its
// sum, so two data sets are summed side by side (the i-th row of each in turn), which keeps
// the adder busy while either waits.
template <size_t E, class Code>
void codedSums(const std::vector<Code> &code, const double *terms, int dsFirst, int dsLast, double *sums)
{
    const size_t rows = code.empty() ? 0 : code.size() - 1;
    const Code *c = code.data();
    for (int k = dsFirst; k <= dsLast; k += 2) {
        const size_t stepA = size_t(k) + 1, stepB = stepA + 1;
        const bool pair = k < dsLast;
        const size_t nA = rows / stepA, nB = pair ? rows / stepB : 0;
        EnergySums<E> a, b;
        size_t i = 1;
        for (; i <= nB; ++i) {
            a.add(terms + size_t(c[i * stepA]) * E);
            b.add(terms + size_t(c[i * stepB]) * E);
        }
        for (; i <= nA; ++i)
            a.add(terms + size_t(c[i * stepA]) * E);
        a.store(sums, k);
        if (pair)
            b.store(sums, k + 1);
    }
}

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC push_options
#pragma GCC target("avx512f")
// Eight energies on the processor's widest registers: a row's eight terms fill one register.
// Every data set of the column is summed in one walk over the rows, each in a register of its
// own, so the additions of the longest set (every row) need not wait for one another's results
// alone: the other sets' additions go between them. Each lane of each register is still its
// own sum in reading order, the very additions of the scalar loop. (The types and functions
// are made for those registers, hence the region.)
using Wide = double __attribute__((vector_size(64)));
// The compiler keeps these registers' values on the stack 64-byte aligned and moves them with
// aligned moves; the address checker of a checked build moves a function's locals to frames of
// its own, which are not aligned so far, so the walk is left out of its checks (and nothing else).
#define VEZ_WIDE_WALK __attribute__((no_sanitize_address))

// Rows from .. to of the first `Sets` data sets, row i of set s being code[i * step[s]].
template <int Sets, class Code>
VEZ_WIDE_WALK void wideRows(Wide *acc, const Code *code, const size_t *step, size_t from, size_t to, const double *terms)
{
    Wide a[Sets];
    for (int s = 0; s < Sets; ++s)
        a[s] = acc[s];
    for (size_t i = from; i <= to; ++i) {
        for (int s = 0; s < Sets; ++s) {
            Wide x;
            std::memcpy(&x, terms + size_t(code[i * step[s]]) * 8, sizeof x);
            a[s] += x;
        }
    }
    for (int s = 0; s < Sets; ++s)
        acc[s] = a[s];
}

template <int Sets = 10, class Code>
VEZ_WIDE_WALK void wideRowsOf(int sets, Wide *acc, const Code *code, const size_t *step, size_t from, size_t to,
                const double *terms)
{
    if constexpr (Sets > 1) {
        if (sets < Sets)
            return wideRowsOf<Sets - 1, Code>(sets, acc, code, step, from, to, terms);
    }
    wideRows<Sets, Code>(acc, code, step, from, to, terms);
}

template <class Code>
VEZ_WIDE_WALK void wideSums(const std::vector<Code> &code, const double *terms, int dsFirst, int dsLast, double *sums)
{
    const size_t rows = code.empty() ? 0 : code.size() - 1;
    const int sets = dsLast - dsFirst + 1;
    size_t step[10];
    for (int s = 0; s < sets; ++s)
        step[s] = size_t(dsFirst + s) + 1;
    Wide acc[10] = {};
    // The rows go in blocks of 2520, a multiple of every step 1..10: every data set's rows of a
    // block lie in the block, so the codes and terms its sets read stay in the cache while they
    // are walked (a set walked over the whole column at once reads far from the others).
    constexpr size_t kBlock = 2520;
    for (size_t base = 0; base < rows; base += kBlock) {
        const size_t blockRows = std::min(kBlock, rows - base);
        size_t count[11];
        for (int s = 0; s < sets; ++s)
            count[s] = blockRows / step[s];
        count[sets] = 0;
        // Set s has count[s] rows in the block, fewer as s grows: while rows count[a] + 1 ..
        // count[a - 1] are walked, sets 0 .. a - 1 have rows left.
        for (int active = sets; active >= 1; --active)
            if (count[active - 1] > count[active])
                wideRowsOf(active, acc, code.data() + base, step, count[active] + 1, count[active - 1], terms);
    }
    for (int s = 0; s < sets; ++s) {
        double lanes[8];
        std::memcpy(lanes, &acc[s], sizeof lanes);
        for (size_t e = 0; e < 8; ++e)
            sums[e * 10 + size_t(dsFirst + s)] = lanes[e];
    }
}
#undef VEZ_WIDE_WALK
#pragma GCC pop_options

// The wide walk where the processor has the registers for it; false where it has not.
template <class Code>
bool wideCodedSums(const std::vector<Code> &code, const double *terms, int dsFirst, int dsLast, double *sums)
{
    static const bool wide = __builtin_cpu_supports("avx512f");
    if (wide)
        wideSums(code, terms, dsFirst, dsLast, sums);
    return wide;
}
#else
template <class Code>
bool wideCodedSums(const std::vector<Code> &, const double *, int, int, double *)
{
    return false;
}
#endif

template <class Code>
void codedSumsAny(const std::vector<Code> &code, const double *terms, size_t energies, int dsFirst, int dsLast,
                  double *sums)
{
    for (size_t e = 0; e < energies; ++e) {
        for (int k = dsFirst; k <= dsLast; ++k) {
            double s = 0;
            for (size_t r = size_t(k) + 1; r < code.size(); r += size_t(k) + 1)
                s += terms[size_t(code[r]) * energies + e];
            sums[e * 10 + size_t(k)] = s;
        }
    }
}

} // namespace

void termSums(const std::vector<double> &values, const std::vector<double> &eors, int dsFirst, int dsLast,
              double *sums)
{
    for (size_t e = 0; e < eors.size(); ++e)
        plainSums(values, eors[e], dsFirst, dsLast, sums + e * 10);
}

void termSums(const ColumnReadings &column, const std::vector<double> &eors, int dsFirst, int dsLast, double *sums)
{
    if (column.isPlain) {
        termSums(column.plain, eors, dsFirst, dsLast, sums);
        return;
    }
    const size_t energies = eors.size();
    std::vector<double> room;
    const double *terms = columnTerms(column, eors, room);
    column.code.visit([&](const auto &code) {
        if (energies == 8 && dsFirst < dsLast && wideCodedSums(code, terms, dsFirst, dsLast, sums))
            return;
        if (energies == 1)
            codedSums<1>(code, terms, dsFirst, dsLast, sums);
        else if (energies == 8)
            codedSums<8>(code, terms, dsFirst, dsLast, sums);
        else
            codedSumsAny(code, terms, energies, dsFirst, dsLast, sums);
    });
}

} // namespace vez
