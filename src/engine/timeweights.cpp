/*
 * Works out the Arrhenius term of each reading, either directly or through a TermMemo table for
 * long series, and averages those terms over a stretch of a series, weighted by each reading's
 * time weight or not. seriesTerms fills an array that stepMeanTerm and one seriesMeanTerm average;
 * the other seriesMeanTerm averages without building the array. timedVez chains them: terms, then
 * their mean, then vezFromMean.
 */
#include "engine/timeweights.h"

namespace vez {

TermMemo::TermMemo(double eOverRValue) : m_eor(eOverRValue), m_slots(kSlots) {}

double TermMemo::missed(double reading, uint64_t bits, size_t slot)
{
    const double term = arrheniusTerm(m_eor, reading);
    // Reached from operator() when probing hit a free slot, so `slot` is where these bits belong.
    // Once kMaxUsed slots are taken nothing more is stored, so the table stays at most half full
    // and every probe still ends on a free slot; later new readings are just computed.
    if (m_used < kMaxUsed) {
        m_slots[slot] = {bits, term};
        ++m_used;
    }
    return term;
}

void seriesTerms(const TimedSeries &s, double eOverRValue, std::vector<double> &terms)
{
    terms.resize(s.size());
    // Below kWorthIt readings, filling a 4096-slot table would cost more than it saves, so each
    // term is worked out directly.
    if (s.size() < TermMemo::kWorthIt) {
        for (size_t i = 0; i < s.size(); ++i)
            terms[i] = arrheniusTerm(eOverRValue, s.value[i]);
        return;
    }
    TermMemo memo(eOverRValue);
    for (size_t i = 0; i < s.size(); ++i)
        terms[i] = memo(s.value[i]);
}

std::vector<double> seriesTerms(const TimedSeries &s, double eOverRValue)
{
    std::vector<double> terms;
    seriesTerms(s, eOverRValue, terms);
    return terms;
}

namespace {

template <class Term>
double meanOfStep(const TimedSeries &s, Term &&term, size_t first, size_t last, bool timeWeighted)
{
    // Stays true when unweighted; weighted, every weight is compared with the first, stopping at
    // the first difference. Equal weights take the plain path below, so the result matches the
    // untimed formula.
    bool equal = true;
    if (timeWeighted)
        for (size_t i = first + 1; i < last && equal; ++i)
            equal = s.weight[i] == s.weight[first];
    double sum = 0;
    double weights = 0;
    if (timeWeighted && !equal) {
        for (size_t i = first; i < last; ++i) {
            sum += s.weight[i] * term(i);
            weights += s.weight[i];
        }
        // Weights that sum to zero or less fall through to the plain mean; sum is reset so the
        // weighted products are not counted again.
        if (weights > 0)
            return meanOfTerms(sum, weights);
        sum = 0;
    }
    for (size_t i = first; i < last; ++i)
        sum += term(i);
    return meanOfTerms(sum, double(last - first));
}

} // namespace

double stepMeanTerm(const TimedSeries &s, const std::vector<double> &terms, size_t first, size_t last,
                    bool timeWeighted)
{
    return meanOfStep(s, [&](size_t i) { return terms[i]; }, first, last, timeWeighted);
}

double seriesMeanTerm(const TimedSeries &s, double eOverRValue, bool timeWeighted)
{
    if (s.size() < TermMemo::kWorthIt)
        return meanOfStep(s, [&](size_t i) { return arrheniusTerm(eOverRValue, s.value[i]); }, 0, s.size(), timeWeighted);
    TermMemo memo(eOverRValue);
    return meanOfStep(s, [&](size_t i) { return memo(s.value[i]); }, 0, s.size(), timeWeighted);
}

double seriesMeanTerm(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted)
{
    return stepMeanTerm(s, terms, 0, s.size(), timeWeighted);
}

VezResult timedVez(const TimedSeries &s, double eOverRValue, bool timeWeighted, Plausibility check)
{
    // The whole term array is built first, then averaged.
    return vezFromMean(eOverRValue, seriesMeanTerm(s, seriesTerms(s, eOverRValue), timeWeighted), check);
}

} // namespace vez
