#include "session/windowsession.h"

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

bool WindowSession::leaveOption(bool ok)
{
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
    if (shared.suppressRecompute == 1)
        shared.suppressRecompute = 2;
}

} // namespace session
