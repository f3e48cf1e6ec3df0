// What the window shows, as the session's answers left it: the decisions that depend on it
// (a result on display, a CSV file loaded, Recalculate offered) read it here, never a widget.
#include "session/windowsession.h"

#include "engine/formula.h"
#include "engine/showntext.h"
#include "session/stopplan.h"
#include "fileio/filenames.h"

#include <QDir>

#include <algorithm>

namespace session {

namespace {

using C = Control;

// Whether the plan of `stop` holds `step` anywhere, whatever its position.
bool walks(Stop stop, StopStep step)
{
    const std::span<const StopStep> steps = stopSteps(stop);
    return std::find(steps.begin(), steps.end(), step) != steps.end();
}

} // namespace

// Mirrors the applied steps into the session's flags, so later decisions read these rather than
// widgets. Acts not listed leave the state untouched.
void WindowSession::applied(const Step &step)
{
    switch (step.act) {
    case Act::Show:
    case Act::Hide: {
        const bool shown = step.act == Act::Show;
        // Only these three controls are tracked for show and hide; any other control passes
        // through.
        if (step.control == C::fpResult)
            m_resultShown = shown;
        else if (step.control == C::fraCSV)
            m_csvFrameShown = shown;
        else if (step.control == C::cmdRecalc)
            m_recalcOffered = shown;
        break;
    }
    case Act::ShowGroup:
    case Act::HideGroup:
        if (step.group == ControlGroup::Result)
            m_shown.vezShown = step.act == Act::ShowGroup;
        break;
    // The header waits until a ShowResultTable step, which pairs it with the table the last run or
    // sweep left in m_resultTable.
    case Act::OpenResultFile: m_openedHeader = step.items; break;
    case Act::ShowResultTable:
        // Showing the table counts as showing the results grid, even without a Show step for
        // fpResult.
        m_resultShown = true;
        m_shown.header = m_openedHeader;
        m_shown.table = m_resultTable;
        break;
    case Act::ResultText:
        m_shown.vez = step.text;
        // The degrees F text travels as the step's first item; at() throws if the step carries
        // none.
        m_shown.fahrenheit = step.items.at(0);
        break;
    case Act::ClearResult:
        m_shown.vez.clear();
        m_shown.fahrenheit.clear();
        break;
    // Any non-zero value means grown.
    case Act::GreenBoxSize: m_greenBoxGrown = step.value != 0; break;
    default: break;
    }
}

// Only two plan steps change kept state: hiding the results grid and hiding the list commands.
void WindowSession::stopWalked(Stop stop)
{
    if (walks(stop, StopStep::HideResultsGrid))
        m_resultShown = false;
    if (walks(stop, StopStep::HideListCommands))
        m_recalcOffered = false;
}

QString WindowSession::computedPath() const
{
    // With the CSV option and a loaded path, the file's own path is used. Otherwise the listed
    // entry is resolved against the data folder, so folder data/ and entry a.txt give data/a.txt,
    // made absolute.
    const QString path = options.csv() && !m_file.path.isEmpty() ? m_file.path : QDir(shared.dataFolder).absoluteFilePath(m_listed);
    return QDir::toNativeSeparators(FileNames::absolute(path));
}

vez::Message WindowSession::stopMessage(Stop stop, const vez::Message &message) const
{
    vez::Message shown = message;
    // The path goes in as the second line, under the first; a message with no lines is left as it
    // is.
    if (stop == Stop::NoData && !shown.lines.empty())
        shown.lines.insert(shown.lines.begin() + 1, vez::escapedText(FileNames::toBytes(computedPath()).toStdString()));
    return shown;
}

Answer WindowSession::energyTyped() const
{
    Answer a;
    return a.add(Act::ClosePlot).add(Act::ClearResult).hide(C::fpResult);
}

Answer WindowSession::unitChanging() const
{
    Answer a;
    return a.hide(C::fpResult).add(Act::NormalPointer);
}

Answer WindowSession::energyDefaulted() const
{
    Answer a;
    a.add(Act::ResetEnergy).add(Act::EnergyTips);
    a.text(Act::EnergyText, std::string(vez::kDefaultEnergyText) + "  kJ/mole  ");
    a.add(Act::ClosePlot).add(Act::ClearResult);
    // Recalculate follows only when readings are listed.
    if (!data.readings.empty())
        a.add(Act::Recalculate);
    return a;
}

Answer WindowSession::defaultComputes() const
{
    Answer a;
    // Nothing is computed unless a CSV file is loaded and its frame shows.
    if (csvLoaded())
        a.add(Act::RunCompute);
    return a;
}

Answer WindowSession::runHides() const
{
    Answer a;
    return a.hide(C::fpResult).hide(C::lstTemp);
}

Answer WindowSession::fileLoading() const
{
    Answer a;
    a.hide(C::fpVEZ).hide(C::fpResult);
    // Both choice boxes get a FillChoices step before the equation shows again.
    for (const Control box : {C::cboColumn, C::cboDataSet})
        a.add(Step{Act::FillChoices, box});
    return a.show(C::picEquation).hide(C::fraCSV).add(Act::ClosePlot);
}

Answer WindowSession::fileShown() const
{
    Answer a;
    return a.hide(C::picEquation).show(C::fraCSV).show(C::fpVEZ).text(Act::FormatLine, formatLine());
}

} // namespace session
