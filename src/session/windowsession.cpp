/*
 * Holds the session's own bookkeeping. keepOutcome stores a run stripped of its window callbacks
 * and big lists, and conversionHint builds the energy tips. leaveOption, askCompute and loadFailed
 * keep the re-entry depth and the suppression value that decide when a computation runs.
 */
#include "session/windowsession.h"

#include "engine/formula.h"
#include "engine/numbertext.h"

#include <cmath>
#include <utility>

namespace session {

void WindowSession::keepOutcome(const vez::ComputeRequest &request, vez::ComputeOutcome &&outcome)
{
    LastOutcome last{request, std::move(outcome)};
    // The callbacks point into the window; the grid stays the session's own.
    last.request.progress = nullptr;
    last.request.seriesValues = nullptr;
    last.request.seriesReadings = nullptr;
    last.request.readingMemo = nullptr;
    last.result.entries.clear();
    last.result.averages.clear();
    last.result.columns.clear();
    m_last = std::move(last);
}

ConversionHint WindowSession::conversionHint(bool extraBlank, const vez::NumberLocale &locale) const
{
    const std::string &text = options.energy;
    const double v = vez::leadingNumber(text);
    const bool kJ = !options.kcal();
    double x = kJ ? vez::kJToKcal(v) : vez::kcalToKJ(v);
    // Rounds to three decimals, half up: 4.18396 gives floor(4184.46) / 1000 = 4.184.
    x = std::floor(x * 1000 + 0.5) / 1000;
    const char *own = kJ ? " kJ/mole " : " kcal/mole ";
    const char *other = kJ ? " kcal/mole " : " kJ/mole ";
    return {" Or, " + vez::formatGeneral(x, locale) + other, " X = " + text + " " + own + (extraBlank ? " " : "")};
}

bool WindowSession::leaveOption(bool ok)
{
    // Inner handlers only decrement. The outermost returns whether a computation was pending and
    // clears that flag, even when ok is false.
    if (--m_optionDepth > 0)
        return false;
    return std::exchange(m_computePending, false) && ok;
}

WindowSession::ComputeAsk WindowSession::askCompute(bool honourSuppress)
{
    if (honourSuppress && shared.suppressRecompute == 1)
        return ComputeAsk::Skip;
    if (m_optionDepth > 0) {
        m_computePending = true;
        return ComputeAsk::Later;
    }
    return ComputeAsk::Now;
}

void WindowSession::loadFailed()
{
    // A value of 1 means a load is setting the options; 2, as loadDone also sets, lets the
    // handlers compute again.
    if (shared.suppressRecompute == 1)
        shared.suppressRecompute = 2;
}

} // namespace session
