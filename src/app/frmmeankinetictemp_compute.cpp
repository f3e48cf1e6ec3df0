// The compute command ("Get VEZ"): the checks before a run, the result file opened with its
// header, the run itself (in the engine), and what the window shows of its outcome: the single
// result, the reading list, the stops, the result file's rows and the results grid.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/csvformatpanel.h"
#include "app/timechoicespanel.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/gridview.h"
#include "app/listgridtexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/computerequest.h"
#include "engine/computerun.h"
#include "engine/messages.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "results/resultfile.h"
#include "results/resultsgridformat.h"
#include "source/delimitedload.h"
#include "source/systemlocale.h"
#include "session/graphcommand.h"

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
    // handlers ask for a computation, and the session's computing flag keeps those from
    // starting a second run inside this one.
    if (busy())
        return;
    m_session.computing = true;
    const auto done = qScopeGuard([this] { m_session.computing = false; });
    m_ctx.errors.run("vez70", [this] { computeRun(); }, [this] { closeOpenFiles(); });
    computationEnded(QStringLiteral("compute"));
}

void FrmMeanKineticTemp::computeRun()
{
    SharedValues &sh = m_ctx.shared;
    session::ComputeStart start = m_session.computeStarts(!cboData->currentText().trimmed().isEmpty(),
                                                          SystemLocale::numbers(), &m_formatPanel->format());
    m_timeChoices->setNote({});
    apply(start.answer);
    if (!start.built)
        return;

    QCoreApplication::processEvents();
    setVisibleAll({fpResult, lstTemp}, false);
    vez::ComputeRequest &request = start.built->request;
    // The file's own unit and separators, as its load found them.
    request.dataInF = m_formatPanel->dataInF(chkF->isChecked());
    request.cellNumbers = m_formatPanel->cellNumbers();
    sh.dataInF = request.dataInF ? 1 : 0;
    prepareRequest(request);
    if (request.unequalTime)
        runUnequalTimeMode(request);
    else
        runMainMode(request);
}

void FrmMeanKineticTemp::prepareRequest(vez::ComputeRequest &rq)
{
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
    openResultFile(vez::resultHeader(request));
    m_statusText.clear();
    m_statusShown = false;
    vez::ComputeOutcome out = vez::runCompute(request);
    const auto keep = qScopeGuard([&] { m_session.keepOutcome(request, std::move(out)); });

    sh.kcalUnit = request.kcal ? 1 : 0;
    if (out.averagesSet)
        lstAverage->list().assign(out.averages);
    sh.activationEnergyText = QString::fromStdString(out.activationEnergyText);
    lstTemp->list().clear();
    showGroup(session::ControlGroup::Count, false);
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
    openResultFile(vez::resultHeader(request));
    cmdGraphSelected->hide();
    lstTemp->setToolTip(ListGridTexts::listTipLoaded);
    // The status line sits over the results grid, a little in from its corner.
    const QRectF grid = Twips::geometry(fpResult);
    Twips::move(lblStatus, grid.left() + 100, grid.top() + 500);
    m_statusText = QStringLiteral("Processing ");
    m_statusShown = true;
    lblStatus->setText(m_statusText);
    lblStatus->raise();
    lblStatus->show();

    vez::ComputeOutcome out = vez::runCompute(request);
    const auto keep = qScopeGuard([&] { m_session.keepOutcome(request, std::move(out)); });
    m_session.data.plotColumns.keep(std::move(out.columns), request.dataInF);
    m_timeChoices->setNote(vez::skippedRowsText(out.skippedTimeRows));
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
    showGroup(session::ControlGroup::Result, !out.multiAtStart);

    txtVEZ->setText(QString::fromStdString(out.vezText));
    lblF->setText(QString::fromStdString(out.fahrenheitText));
    const bool countShown = out.countShown >= 0;
    lblNtemp->setText(countShown ? QString::number(out.countShown) : QString());
    showGroup(session::ControlGroup::Count, countShown);
    // Moved, not copied: a year of readings is a big list, and the old one goes first.
    lstTemp->list().clear();
    lstTemp->list().assign(std::move(out.entries));
    if (out.averagesSet) {
        lstAverage->list().clear();
        lstAverage->list().assign(std::move(out.averages));
    }
    cmdGraph->setVisible(session::graphCommandShown(sh.multiResultMode == 0, false, lstTemp->list().count()));
}

// A stop tidies up in its own order (the stop table), then says why; the error exit closes
// every open file before the report.
void FrmMeanKineticTemp::stopRun(const vez::ComputeOutcome &out)
{
    if (out.stop == vez::StopKind::Error && !out.refusal.empty()) {
        // Content that cannot be read for sure: the report names its row, column and cell.
        closeOpenFiles();
        m_ctx.errors.reportRefusal(out.refusal, m_formatPanel->path().toStdString());
    } else if (const std::optional<session::Stop> stop = session::computeStop(out.stop)) {
        applyStop(*stop, out.message ? &*out.message : nullptr, out.errorNumber);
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
                                             m_session.trailerName(cboData->currentText().toStdString()),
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
