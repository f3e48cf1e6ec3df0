#include "engine/timeweights.h"

namespace vez {

std::vector<double> seriesTerms(const TimedSeries &s, double eOverRValue)
{
    std::vector<double> terms(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        terms[i] = arrheniusTerm(eOverRValue, s.value[i]);
    return terms;
}

double stepMeanTerm(const TimedSeries &s, const std::vector<double> &terms, size_t first, size_t last,
                    bool timeWeighted)
{
    bool equal = true;
    if (timeWeighted)
        for (size_t i = first + 1; i < last && equal; ++i)
            equal = s.weight[i] == s.weight[first];
    double sum = 0;
    if (!timeWeighted || equal) {
        for (size_t i = first; i < last; ++i)
            sum += terms[i];
        return meanOfTerms(sum, double(last - first));
    }
    double weights = 0;
    for (size_t i = first; i < last; ++i) {
        sum += s.weight[i] * terms[i];
        weights += s.weight[i];
    }
    return meanOfTerms(sum, weights);
}

double trapezoidMeanTerm(const TimedSeries &s, const std::vector<double> &terms)
{
    const size_t n = s.size();
    if (n == 1)
        return terms[0];  // no span to integrate over: the reading stands for itself
    double sum = 0;
    for (size_t i = 0; i + 1 < n; ++i)
        sum += (s.time[i + 1] - s.time[i]) * (terms[i] + terms[i + 1]);
    return meanOfTerms(sum, 2 * (s.time[n - 1] - s.time[0]));
}

double seriesMeanTerm(const TimedSeries &s, const std::vector<double> &terms, bool timeWeighted, TimeRule rule)
{
    if (timeWeighted && rule == TimeRule::Trapezoid && !s.empty())
        return trapezoidMeanTerm(s, terms);
    return stepMeanTerm(s, terms, 0, s.size(), timeWeighted);
}

VezResult timedVez(const TimedSeries &s, double eOverRValue, bool timeWeighted, TimeRule rule, Plausibility check)
{
    return vezFromMean(eOverRValue, seriesMeanTerm(s, seriesTerms(s, eOverRValue), timeWeighted, rule), check);
}

} // namespace vez
