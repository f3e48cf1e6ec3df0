// The options that shape the series and the run: row average, row low/high, the label columns,
// unequal time intervals, the energy sweep, all data sets, and the column and data-set choices.
// Each asks the session what its change hides, clears or sets and whether it computes again.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/gridview.h"
#include "app/reselectcombobox.h"

#include <QCheckBox>

// Setting one option from another's answer runs that option's handler as a click would; the
// session keeps the computation they ask for until the outermost handler is done, so a change
// computes once (and says a stop's message once), with every option already in its final state.
void FrmMeanKineticTemp::runOptionCommand(const char *tag, const std::function<session::Answer()> &command)
{
    m_session.enterOption();
    const bool ok = m_ctx.errors.run(tag, [this, &command] { apply(command()); });
    if (m_session.leaveOption(ok))
        cmdComputeVEZ_Click();
}

void FrmMeanKineticTemp::recompute(bool honourSuppress)
{
    if (m_session.askCompute(honourSuppress) == session::WindowSession::ComputeAsk::Now)
        cmdComputeVEZ_Click();
}

void FrmMeanKineticTemp::chkAverages_Click()
{
    runOptionCommand("vez61", [this] { return m_session.rowAverageChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::chkLowHigh_Click()
{
    runOptionCommand("vez61", [this] { return m_session.rowLowHighChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::chkExcludeColumn1_Click()
{
    runOptionCommand("vez60", [this] { return m_session.excludeLabelsChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::chkUnequalTime_Click()
{
    runOptionCommand("vez68", [this] { return m_session.unequalTimeChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::chkAE_Click()
{
    runOptionCommand("vez24", [this] {
        return m_session.sweepChanged(m_session.hourglass);
    });
}

void FrmMeanKineticTemp::chkAllDataSet_Click()
{
    runOptionCommand("vez67", [this] { return m_session.allDataSetsChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::cboColumn_Change()
{
    runOptionCommand("vez50", [this] { return m_session.columnTyped(m_session.hourglass); });
}

void FrmMeanKineticTemp::cboColumn_Click()
{
    runOptionCommand("vez51", [this] { return m_session.columnPicked(m_session.hourglass); });
}

void FrmMeanKineticTemp::cboDataSet_Change()
{
    runOptionCommand("vez65", [this] { return m_session.dataSetChanged(m_session.hourglass); });
}

void FrmMeanKineticTemp::timeChoices_Change(const session::TimeChoices &chosen)
{
    runOptionCommand("vez64", [this, &chosen] { return m_session.timeChoicesChosen(chosen); });
}

void FrmMeanKineticTemp::cboDataSet_Click()
{
    runOptionCommand("vez66", [this] { return m_session.dataSetChanged(m_session.hourglass); });
}
