// The options that shape the series and the run: row average, row low/high, the label columns,
// unequal time intervals, the energy sweep, all data sets, and the column and data-set choices.
// Each hides what no longer matches and computes again, unless a file is being loaded.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/series.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

int FrmMeanKineticTemp::exclusionCount() const
{
    return m_data.labelColumns.excluded(chkExcludeColumn1->isChecked());
}

void FrmMeanKineticTemp::setLabelColumns(int count)
{
    m_data.labelColumns.count = count;
    chkExcludeColumn1->setText(QString::fromLatin1(m_data.labelColumns.caption()));
}

// Setting one option from another's handler runs that option's handler as a click would. Each
// of them asks for a computation; asked from inside another handler, the request waits for the
// outermost one to finish, so a change computes once (and says a stop's message once), with
// every option already in its final state.
void FrmMeanKineticTemp::runOption(const char *tag, const std::function<void()> &body)
{
    ++m_optionDepth;
    const bool ok = m_ctx.errors.run(tag, body);
    if (--m_optionDepth > 0)
        return;
    const bool pending = std::exchange(m_recomputePending, false);
    if (ok && pending)
        cmdComputeVEZ_Click();
}

void FrmMeanKineticTemp::recompute(bool honourSuppress)
{
    if (honourSuppress && m_ctx.shared.suppressRecompute == 1)
        return; // a file is loading and sets the options itself
    if (m_optionDepth > 0)
        m_recomputePending = true;
    else
        cmdComputeVEZ_Click();
}

void FrmMeanKineticTemp::resetResultsDisplay()
{
    fpResult->hide();
    lstTemp->list().clear();
    m_graphs.ClosePlot();
}

void FrmMeanKineticTemp::chkAverages_Click()
{
    runOption("vez61", [this] {
        if (BusyPointer::isBusy())
            return;
        fpResult->hide();
        if (chkAverages->isChecked()) {
            chkLowHigh->setChecked(false);
            cboColumn->setCurrentIndex(0);
            m_graphs.ClosePlot();
            // With "All data sets" set, the recalculation goes too.
            lstTemp->list().clear();
            cmdGraphSelected->hide();
            showGroup(session::ControlGroup::Count, false);
            if (chkAllDataSet->isChecked())
                cmdRecalc->hide();
        } else {
            cmdRecalc->hide();
            showGroup(session::ControlGroup::Result, false);
            lstTemp->list().clear();
            cmdGraphSelected->hide();
            showGroup(session::ControlGroup::Count, false);
        }
        m_ctx.shared.rowSummaryMode = 0;
        recompute();
    });
}

void FrmMeanKineticTemp::chkLowHigh_Click()
{
    runOption("vez61", [this] {
        if (BusyPointer::isBusy())
            return;
        fpResult->hide();
        if (chkLowHigh->isChecked()) {
            chkAverages->setChecked(false);
            cboColumn->setCurrentIndex(0);
            m_graphs.ClosePlot();
            if (chkAllDataSet->isChecked()) {
                cmdRecalc->hide();
                showGroup(session::ControlGroup::Result, false);
            } else {
                showGroup(session::ControlGroup::Result, true);
                txtVEZ->clear();
                lblF->clear();
            }
        } else {
            cmdRecalc->hide();
            showGroup(session::ControlGroup::Result, false);
        }
        lstTemp->list().clear();
        cmdGraphSelected->hide();
        showGroup(session::ControlGroup::Count, false);
        recompute();
    });
}

// The column list again, from the first column that is no label. With the caption "Exclude
// columns 1, 2" a checked box starts after column 2, so each item names the column that the
// computation and the graphs read for it.
void FrmMeanKineticTemp::chkExcludeColumn1_Click()
{
    runOption("vez60", [this] {
        if (BusyPointer::isBusy())
            return;
        fpResult->hide();
        const std::vector<std::string> items =
            vez::CsvLayout::columnItems(fpVEZ->grid(), m_ctx.shared.dataColumnCount, exclusionCount());
        QStringList list(QString::fromLatin1(vez::kAllColumns));
        for (const std::string &item : items)
            list << QString::fromStdString(item);
        fillList(cboColumn, list);
        cboColumn->setCurrentIndex(0); // its handler computes
    });
}

void FrmMeanKineticTemp::chkUnequalTime_Click()
{
    runOption("vez68", [this] {
        if (BusyPointer::isBusy())
            return;
        const bool on = chkUnequalTime->isChecked();
        picEquation->hide();
        fraCSV->setTitle(QStringLiteral("Process CSV file"));
        fraCSV->show();
        // The time-weighted series reads columns 1 and 2 only: no column, row or data-set choice.
        showGroup(session::ControlGroup::CsvChoices, !on);
        if (on)
            chkExcludeColumn1->hide();
        setVisibleAll({cmdComputeVEZ, chkUnequalTime}, true);
        m_graphs.ClosePlot();
        fpResult->hide();
    });
}

void FrmMeanKineticTemp::chkAE_Click()
{
    runOption("vez24", [this] {
        if (BusyPointer::isBusy())
            return;
        const bool classical = optType(0)->isChecked();
        if (classical) {
            cboData->setCurrentIndex(-1);
            picEquation->show();
            setVisibleAll({fraCSV, cmdRecalc}, false);
        }
        fpResult->hide();
        lstTemp->list().clear();
        showGroup(session::ControlGroup::Count, false);
        showGroup(session::ControlGroup::Result, false);
        m_graphs.ClosePlot();
        // Without a file there is nothing to compute: the box cleared by Change folder must not
        // end in "Must select a source file first.".
        if (optType(1)->isChecked() && cboData->currentIndex() >= 0)
            recompute(/*honourSuppress*/ false);
    });
}

void FrmMeanKineticTemp::chkAllDataSet_Click()
{
    runOption("vez67", [this] {
        if (BusyPointer::isBusy())
            return;
        fpResult->hide();
        const bool on = chkAllDataSet->isChecked();
        if (on && m_ctx.shared.dataRowCount < 10) {
            BusyPointer::setNormal();
            m_ctx.dialogs.show(vez::messages::notEnoughRowsForAllDataSets(false));
            chkAllDataSet->setChecked(false);
            return;
        }
        const bool singleColumn = cboColumn->currentIndex() > 0;
        if (on || chkAverages->isChecked() || chkLowHigh->isChecked() || singleColumn) {
            cmdRecalc->hide();
            showGroup(session::ControlGroup::Result, false);
            lstTemp->list().clear();
            showGroup(session::ControlGroup::Count, false);
            m_graphs.ClosePlot();
        }
        recompute();
    });
}

void FrmMeanKineticTemp::cboColumn_Change()
{
    runOption("vez50", [this] {
        if (BusyPointer::isBusy())
            return;
        resetResultsDisplay();
        m_ctx.shared.rowSummaryMode = cboColumn->currentText() == QLatin1String(vez::kAllColumns) ? 1 : 0;
        recompute();
    });
}

// A pick while a computation runs is let go: the run has read its column already.
void FrmMeanKineticTemp::cboColumn_Click()
{
    runOption("vez51", [this] {
        if (BusyPointer::isBusy())
            return;
        resetResultsDisplay();
        if (cboColumn->currentIndex() == 0) {
            cmdRecalc->hide();
            showGroup(session::ControlGroup::Count, false);
            showGroup(session::ControlGroup::Result, false);
        } else if (!chkAllDataSet->isChecked()) {
            showGroup(session::ControlGroup::Result, true);
            txtVEZ->clear();
            lblF->clear();
        }
        recompute();
    });
}

void FrmMeanKineticTemp::cboDataSet_Change() { dataSetChanged("vez65"); }

void FrmMeanKineticTemp::cboDataSet_Click() { dataSetChanged("vez66"); }

void FrmMeanKineticTemp::dataSetChanged(const char *tag)
{
    runOption(tag, [this] {
        if (BusyPointer::isBusy())
            return;
        fpResult->hide();
        lstTemp->list().clear();
        showGroup(session::ControlGroup::Count, false);
        m_graphs.ClosePlot();
        recompute();
    });
}
