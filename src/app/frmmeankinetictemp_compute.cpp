// The compute command ("Get VEZ"): the checks before a run, the result file opened with its
// header, the run itself (in the engine), and what the window shows of its outcome: the single
// result, the reading list, the stops, the result file's rows and the results grid.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/csvformatpanel.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/computerun.h"
#include "engine/messages.h"
#include "engine/series.h"
#include "results/resultfile.h"
#include "results/resultsgridformat.h"
#include "source/delimitedload.h"
#include "source/systemlocale.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

void FrmMeanKineticTemp::cmdComputeVEZ_Click()
{
    // The busy guard. The hourglass shows only from the moment the result file is opened;
    // before that the run clears "All data sets" or forces "All columns" from code, whose
    // handlers ask for a computation, and m_computing keeps those from starting a second run
    // inside this one.
    if (busy())
        return;
    m_computing = true;
    const auto done = qScopeGuard([this] { m_computing = false; });
    m_ctx.errors.run("vez70", [this] { computeRun(); }, [this] { closeOpenFiles(); });
}

void FrmMeanKineticTemp::computeRun()
{
    SharedValues &sh = m_ctx.shared;
    sh.rowSummaryMode = (cboColumn->currentText() == QLatin1String(vez::kAllColumns) || chkLowHigh->isChecked()) ? 1 : 0;
    sh.pointsOnly = chkPointOnly->isChecked() ? 1 : 0;

    if (cboData->currentText().trimmed().isEmpty()) {
        m_ctx.dialogs.show(vez::messages::mustSelectSourceFile());
        return;
    }
    if (chkAllDataSet->isChecked() && sh.dataRowCount < 10) {
        m_ctx.dialogs.show(vez::messages::notEnoughRowsForAllDataSets(true));
        chkAllDataSet->setChecked(false);
    }
    if (chkUnequalTime->isChecked() && !vez::unequalTimeCheck(fpVEZ->grid())) {
        m_ctx.dialogs.show(vez::messages::unequalTimeCheckFailed());
        chkUnequalTime->setChecked(false);
    }

    QCoreApplication::processEvents();
    setVisibleAll({fpResult, lstTemp}, false);
    sh.dataInF = m_formatPanel->dataInF(chkF->isChecked()) ? 1 : 0;

    vez::ComputeRequest request = computeRequest();
    if (chkUnequalTime->isChecked())
        runUnequalTimeMode(request);
    else
        runMainMode(request);
}

vez::ComputeRequest FrmMeanKineticTemp::computeRequest()
{
    const SharedValues &sh = m_ctx.shared;
    vez::ComputeRequest rq;
    rq.grid = &fpVEZ->grid();
    rq.dataColumnCount = sh.dataColumnCount;
    rq.dataRowCount = sh.dataRowCount;
    rq.columnChoice = cboColumn->currentText().toStdString();
    for (int i = 1; i < cboColumn->count(); ++i)
        rq.columnItems.push_back(cboColumn->itemText(i).toStdString());
    rq.exclusionCount = exclusionCount();
    rq.dataSetIndex = vez::dataSetIndex(cboDataSet->currentText().toStdString());
    rq.allDataSets = chkAllDataSet->isChecked();
    rq.average = chkAverages->isChecked();
    rq.lowHigh = chkLowHigh->isChecked();
    rq.sweep = chkAE->isChecked();
    rq.unequalTime = chkUnequalTime->isChecked();
    rq.dataInF = sh.dataInF != 0;
    rq.energyText = txtActivationEnergy->text().toStdString();
    rq.kcal = optUnit(1)->isChecked();
    rq.locale = SystemLocale::numbers();
    rq.cellNumbers = m_formatPanel->cellNumbers();
    rq.keepColumns = true;  // the graphs draw what the run converted
    // Pending events run inside the long loops so the window repaints and the dots appear.
    rq.progress = [this](bool dot) {
        QCoreApplication::processEvents();
        if (!dot)
            return;
        m_statusText += QLatin1Char('.');
        lblStatus->setText(m_statusText);
        if (m_statusShown)
            lblStatus->show();
    };
    return rq;
}

void FrmMeanKineticTemp::openResultFile(const std::vector<std::string> &header)
{
    m_ctx.shared.resultFilePath = m_ctx.programFolder.filePath(ResultFile::fileName());
    m_resultFile->open(m_ctx.shared.resultFilePath, header);
}

// One result per energy from the time-weighted series; no hourglass, no count, no graph.
void FrmMeanKineticTemp::runUnequalTimeMode(vez::ComputeRequest &request)
{
    SharedValues &sh = m_ctx.shared;
    openResultFile({"Activation Energy", "VEZ (C)"});
    m_statusText.clear();
    m_statusShown = false;
    const vez::ComputeOutcome out = vez::runCompute(request);

    sh.kcalUnit = request.kcal ? 1 : 0;
    if (out.averagesSet)
        lstAverage->list().assign(out.averages);
    sh.activationEnergyText = QString::fromStdString(out.activationEnergyText);
    lstTemp->list().clear();
    setVisibleAll({lblNtemp, Label1, cmdFind}, false);
    txtVEZ->setText(QString::fromStdString(out.vezText));
    lblF->setText(QString::fromStdString(out.fahrenheitText));
    if (out.stopped()) {
        stopRun(out);
        return;
    }
    showResults(out);
    finishRun();
}

void FrmMeanKineticTemp::runMainMode(vez::ComputeRequest &request)
{
    SharedValues &sh = m_ctx.shared;
    if ((request.average || request.lowHigh) && cboColumn->currentIndex() != 0) {
        // A row option works on all columns. Choosing "All columns" here runs the column
        // choice's handler, whose computation cannot start while this one runs.
        cboColumn->setCurrentIndex(0);
        request.columnChoice = cboColumn->currentText().toStdString();
    }
    if (request.average)
        sh.rowSummaryMode = 0;

    BusyPointer::setBusy();
    std::vector<std::string> header{"Data set"};
    const int dsFirst = request.allDataSets ? 0 : request.dataSetIndex;
    const int dsLast = request.allDataSets ? 9 : request.dataSetIndex;
    for (int k = dsFirst; k <= dsLast; ++k)
        header.emplace_back(vez::kDataSetNames[size_t(k)]);
    openResultFile(header);
    cmdGraphSelected->hide();
    lstTemp->setToolTip(QStringLiteral(" Select a continuous block of data and click <Graph selected> button to "
                                       "examine the temperature profile. Double-click to edit. "));
    // The status line sits over the results grid, a little in from its corner.
    const QRectF grid = Twips::geometry(fpResult);
    Twips::move(lblStatus, grid.left() + 100, grid.top() + 500);
    m_statusText = QStringLiteral("Processing ");
    m_statusShown = true;
    lblStatus->setText(m_statusText);
    lblStatus->raise();
    lblStatus->show();

    vez::ComputeOutcome out = vez::runCompute(request);
    keepPlotColumns(std::move(out.columns));
    sh.kcalUnit = request.kcal ? 1 : 0;
    showMainOutcome(out);
    if (out.stopped()) {
        stopRun(out);
        return;
    }
    const bool columnResults = !out.average && !out.lowHigh;
    if (out.graphProfile) {
        if (columnResults)
            cmdGraphSelected->hide();
        cmdGraph_Click();
    }
    if (columnResults && out.range.count() >= 2)
        m_graphs.ClosePlot(); // no single profile belongs to several columns
    showResults(out);
    finishRun();
}

// The single-result display, the count and the lists, as the run left them.
void FrmMeanKineticTemp::showMainOutcome(vez::ComputeOutcome &out)
{
    SharedValues &sh = m_ctx.shared;
    sh.activationEnergyText = QString::fromStdString(out.activationEnergyText);
    sh.dataSelectionText = QString::fromStdString(out.dataSelectionText);
    sh.lowHighMode = out.lowHighMode;
    if (out.multiResultModeSet)
        sh.multiResultMode = out.multiResultMode;

    cmdRecalc->hide();
    setVisibleAll({Label3, txtVEZ, lblF}, !out.multiAtStart);
    const bool columnResults = !out.average && !out.lowHigh;
    if (columnResults && sh.multiResultMode == 0)
        cmdGraph->hide();

    txtVEZ->setText(QString::fromStdString(out.vezText));
    lblF->setText(QString::fromStdString(out.fahrenheitText));
    const bool countShown = out.countShown >= 0;
    lblNtemp->setText(countShown ? QString::number(out.countShown) : QString());
    setVisibleAll({lblNtemp, Label1, cmdFind}, countShown);
    // Moved, not copied: a year of readings is a big list, and the old one goes first.
    lstTemp->list().clear();
    lstTemp->list().assign(std::move(out.entries));
    if (out.averagesSet) {
        lstAverage->list().clear();
        lstAverage->list().assign(std::move(out.averages));
    }
}

// The stops: each tidies up in its own order, then says why.
void FrmMeanKineticTemp::stopRun(const vez::ComputeOutcome &out)
{
    Dialogs &dialogs = m_ctx.dialogs;
    switch (out.stop) {
    case vez::StopKind::NoData:
        closeOpenFiles();
        lblStatus->hide();
        BusyPointer::setNormal();
        dialogs.beep();
        dialogs.show(*out.message);
        break;
    case vez::StopKind::LogGuard:
        BusyPointer::setNormal();
        dialogs.beep();
        m_graphs.ClosePlot();
        closeOpenFiles();
        dialogs.show(*out.message);
        break;
    case vez::StopKind::PlausibilityGuard:
        m_graphs.ClosePlot();
        closeOpenFiles();
        lblStatus->clear();
        lblStatus->hide();
        BusyPointer::setNormal();
        dialogs.show(*out.message);
        break;
    case vez::StopKind::Error:
        // The error exit: every open file is closed before the report.
        closeOpenFiles();
        if (out.refusal.empty())
            m_ctx.errors.reportError(out.errorNumber);
        else
            m_ctx.errors.reportRefusal(out.refusal, m_formatPanel->path().toStdString());
        break;
    case vez::StopKind::None:
        break;
    }
}

// All results are in: the result file gets its rows and trailer and is shown in the grid.
void FrmMeanKineticTemp::showResults(const vez::ComputeOutcome &out)
{
    SharedValues &sh = m_ctx.shared;
    QCoreApplication::processEvents();
    lblStatus->clear();
    lblStatus->hide();
    if (sh.multiResultMode == 1)
        lstTemp->list().clear();

    m_resultFile->writeBody(ResultFile::body(out.table, out.tableColumns, /*trim*/ true,
                                             cboData->currentText().toStdString(),
                                             ResultFile::dateText(m_ctx.clock.today())));
    m_resultFile->close();

    vez::DataGrid &grid = fpResult->grid();
    vez::loadDelimitedText(grid, sh.resultFilePath.toStdString(), '\t', false);
    ResultsGridFormat::apply(grid, out.nres, ResultsGridFormat::Writer::Compute);
    fpResult->setTipFetch([this](int col, int row) { return fpResult_TextTipFetch(col, row); });
    fpResult->show();
}

void FrmMeanKineticTemp::finishRun()
{
    const SharedValues &sh = m_ctx.shared;
    if (sh.multiResultMode == 0)
        lstTemp->show();
    if (lstTemp->list().empty())
        lstTemp->setToolTip(QString());
    if (sh.multiResultMode == 1 && !chkUnequalTime->isChecked())
        cmdGraphAllCols_Click();
    BusyPointer::setNormal();
}

void FrmMeanKineticTemp::closeOpenFiles() noexcept
{
    try {
        m_resultFile->close();
    } catch (...) {
        // Closing on the way out of a failure: the failure itself is what gets reported.
    }
}
