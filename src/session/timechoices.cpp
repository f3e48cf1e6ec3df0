// The time choices of a file with timestamps: the rule of the time weights, times going
// backwards skipped, the period the computation reads and the outage threshold.
#include "session/windowsession.h"

#include "engine/numbertext.h"

namespace session {

namespace {

using C = Control;

} // namespace

Answer WindowSession::timeChoiceChanged(bool busy, bool resultShown)
{
    Answer a;
    // The format line names the outage threshold now chosen, whatever else happens.
    formatTakesThreshold();
    a.text(Act::FormatLine, formatLine());
    if (busy || !resultShown)
        return a;
    a.hide(C::fpResult).add(Act::ClearReadingList).group(ControlGroup::Count, false).add(Act::ClosePlot);
    return a.add(Act::Compute);
}

std::optional<vez::Message> WindowSession::choosePeriod(const vez::DataGrid *&grid, const vez::CsvFormat *&format)
{
    bool changed = false;
    const bool typed = !vez::trimBlanks(options.from).empty() || !vez::trimBlanks(options.to).empty();
    if (!typed || !format || !format->hasTimes()) {
        m_period.forget(&changed);
    } else {
        // Typed times are wall-clock times of this machine, as the file's own are read.
        const vez::PeriodCut &cut =
            m_period.cut(*grid, *format, options.from, options.to, options.zone, kPeriodWords, changed);
        if (cut.stop != vez::PeriodCut::Stop::None)
            return cut.refusal(kPeriodWords, {});
        grid = &m_period.grid();
        format = &m_period.format();
    }
    // Columns converted from other rows would draw what this computation did not read.
    if (changed)
        data.plotColumns.forget();
    return std::nullopt;
}

void WindowSession::formatTakesThreshold()
{
    vez::takeThreshold(options, m_file.format);
    m_period.takeThreshold(options);
}

std::string WindowSession::formatLine() const { return m_file.read ? m_file.format.line() : std::string(); }

vez::Computation WindowSession::computation() const
{
    vez::Computation c = options.computation();
    c.exclude.reset();
    if (c.csv() && !options.excludeLabels && m_detectedLabels > 0)
        c.exclude = 0;
    if (!c.csv() || !m_file.format.hasTimes()) {
        const vez::Computation untimed;
        c.timeRule = untimed.timeRule;
        c.badTimes = untimed.badTimes;
        c.from = untimed.from;
        c.to = untimed.to;
    }
    return c;
}

const vez::DataGrid &WindowSession::computedGrid() const
{
    return m_period.active() ? m_period.grid() : data.sourceGrid;
}

const vez::CsvFormat &WindowSession::computedFormat() const
{
    return m_period.active() ? m_period.format() : m_file.format;
}

const std::vector<int> *WindowSession::computedFileRows() const
{
    return m_period.active() ? &m_period.fileRows() : nullptr;
}

int WindowSession::computedRows() const
{
    return m_period.active() ? m_period.grid().rowsInUse() : shared.dataRowCount;
}

std::string WindowSession::trailerName(const std::string &fileName) const
{
    return m_period.active() ? fileName + ", " + m_period.text() : fileName;
}

} // namespace session
