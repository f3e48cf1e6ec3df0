// The recalculate command: the VEZ of the readings already listed, with the energy now typed,
// the profile graph drawn again with the block of the list's selection marked on it, and, with
// the energy sweep, the sweep's result file and grid.
#include "app/csvformatpanel.h"
#include "engine/csvformat.h"
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/recalculate.h"
#include "engine/vezerror.h"
#include "graphs/plotframe.h"
#include "results/resultfile.h"
#include "results/resultsgridformat.h"
#include "source/delimitedload.h"
#include "source/systemlocale.h"
#include "session/graphcommand.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

void FrmMeanKineticTemp::cmdRecalc_Click()
{
    if (busy() || lstTemp->list().empty())
        return;
    m_ctx.errors.run("vez30", [this] { recalcRun(); }, [this] { closeOpenFiles(); });
    computationEnded(QStringLiteral("recalculate"));
}

// A stop of the recalculation: each tidies up as the guards ask, then says why. The error stop
// ends through the error exit, which closes the open files first.
void FrmMeanKineticTemp::recalcStop(const vez::RecalcPart &part)
{
    if (part.stop == vez::RecalcStop::Error) {
        if (!part.refusal.empty())
            throw vez::ReadRefusal(part.refusal);
        throw vez::VezError(part.errorNumber, part.errorDetail);
    }
    if (const std::optional<session::Stop> stop = session::recalcStop(part.stop))
        applyStop(*stop, part.message ? &*part.message : nullptr);
}

void FrmMeanKineticTemp::recalcRun()
{
    SharedValues &sh = m_ctx.shared;
    sh.dataInF = chkF->isChecked() ? 1 : 0;
    vez::RecalcRequest rq;
    const vez::TextList &entries = lstTemp->list().items();
    rq.entries = &entries;
    rq.energyText = txtActivationEnergy->text().toStdString();
    rq.kcal = optUnit(1)->isChecked();
    rq.sweep = chkAE->isChecked();
    rq.locale = SystemLocale::numbers();
    if (optType(1)->isChecked())  // the list came from the CSV file
        rq.listNumbers = m_formatPanel->cellNumbers();
    const vez::RecalcOutcome out = vez::runRecalculate(rq);

    if (out.energyRead) {
        m_graphs.CloseGraphSelected();
        txtVEZ->clear();
        lblF->clear();
        sh.kcalUnit = out.kcalUnit;
        sh.activationEnergyText = QString::fromStdString(out.activationEnergyText);
        sh.lowHighMode = out.lowHighMode;
    }
    if (out.single.stopped()) {
        recalcStop(out.single);
        return;
    }
    txtVEZ->setText(QString::fromStdString(out.vezText));
    lblF->setText(QString::fromStdString(out.fahrenheitText));

    cmdGraph->setVisible(session::graphCommandShown(false, true, lstTemp->list().count()));
    if (!txtVEZ->text().trimmed().isEmpty())
        cmdGraph_Click();
    markSelectedBlock();
    if (!chkAE->isChecked())
        return;
    recalcSweep(out);
}

// The block of the list's selection, marked in red on the profile graph.
void FrmMeanKineticTemp::markSelectedBlock()
{
    plot::Run run;
    if (listSelectedRun(run))
        markListBlock(run);
}

void FrmMeanKineticTemp::recalcSweep(const vez::RecalcOutcome &out)
{
    SharedValues &sh = m_ctx.shared;
    // The frame reaches near the window's right edge, the results grid a little narrower.
    Twips::setWidth(fraCSV, formWidth() - Twips::geometry(fraCSV).left() - 200);
    Twips::setWidth(fpResult, Twips::geometry(fraCSV).width() - 250);
    picEquation->hide();
    fraCSV->setTitle(QStringLiteral("Process VEZ file"));
    fraCSV->show();
    showGroup(session::ControlGroup::CsvFrame, false);

    openResultFile({"Activation Energy", "VEZ (C)"});
    if (!out.sweepEnergyText.empty())
        sh.activationEnergyText = QString::fromStdString(out.sweepEnergyText);
    if (out.sweep.stopped()) {
        fpResult->hide();  // no older run's table stays on display
        recalcStop(out.sweep);
        return;
    }
    showSweepTable(out.table);
}

// An energy sweep's eight rows into the open result file, with its trailer, and the file shown
// in the results grid.
void FrmMeanKineticTemp::showSweepTable(const std::vector<std::vector<std::string>> &rows)
{
    m_resultFile->writeBody(ResultFile::body(rows, 2, /*trim*/ false, cboData->currentText().toStdString(),
                                             ResultFile::dateText(m_ctx.clock.today())));
    m_resultFile->close();
    vez::DataGrid &grid = fpResult->grid();
    vez::loadDelimitedText(grid, m_ctx.shared.resultFilePath.toStdString(), '\t', false);
    ResultsGridFormat::apply(grid, 1, ResultsGridFormat::Writer::Sweep);
    fpResult->setTipFetch([this](int col, int row) { return fpResult_TextTipFetch(col, row); });
    fpResult->show();
}
