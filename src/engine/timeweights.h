#pragma once
// The VEZ of readings with times: each Arrhenius term weighted by the time its reading stands
// for under the series' time rule (see TimedSeries), or unweighted.
#include "engine/formula.h"
#include "engine/timeseries.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vez {

// The mean term of readings first..last-1 of a series. Unweighted, or weighted when all weights
// are equal, it is the plain (sum of w) / N in reading order, so such a result is the very
// number the untimed formula gives. Readings at one time share its weight, so their terms are
// averaged, never their temperatures. Where the readings stand for no time at all (a lone
// reading under the trapezoid rule), the plain mean holds.
double stepMeanTerm(const TimedSeries &s, const std::vector<double> &terms, size_t first, size_t last,
                    bool timeWeighted);

// The Arrhenius term of each reading for one energy, each distinct reading's worked out once: a
// logger's readings take a few hundred values, written alike every time, so a long series looks
// most of its terms up by the reading's bits. The terms are the very numbers arrheniusTerm gives.
// Past kMaxUsed distinct values the rest are worked out each time.
class TermMemo {
public:
    static constexpr size_t kWorthIt = 4096;  // readings; a shorter series works each term out

    explicit TermMemo(double eOverRValue);
    double operator()(double reading)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(reading);
        for (size_t slot = size_t((bits * 0x9E3779B97F4A7C15ull) >> (64 - kBits));; slot = (slot + 1) & (kSlots - 1)) {
            const Slot &s = m_slots[slot];
            if (s.bits == kFree)
                return missed(reading, bits, slot);
            if (s.bits == bits)
                return s.term;
        }
    }

private:
    static constexpr int kBits = 12;
    static constexpr size_t kSlots = size_t(1) << kBits;
    static constexpr size_t kMaxUsed = kSlots / 2;  // half empty at most: a lookup tries few slots
    static constexpr uint64_t kFree = ~uint64_t(0);  // a NaN's bits; such a reading is never kept
    struct Slot {
        uint64_t bits = kFree;
        double term = 0;
    };
    double missed(double reading, uint64_t bits, size_t slot);

    double m_eor;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

// The Arrhenius terms of the series' readings for one energy.
std::vector<double> seriesTerms(const TimedSeries &s, double eOverRValue);
// The same into `terms` (its memory used again).
void seriesTerms(const TimedSeries &s, double eOverRValue, std::vector<double> &terms);

// The mean term of the whole series, unweighted when `timeWeighted` is false.
double seriesMeanTerm(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted);
// The same for one energy, each term worked out as it is summed (no array of them).
double seriesMeanTerm(const TimedSeries &s, double eOverRValue, bool timeWeighted);

VezResult timedVez(const TimedSeries &s, double eOverRValue, bool timeWeighted,
                   Plausibility check = Plausibility::Unrounded);

} // namespace vez
