// The compute command ("Get VEZ"): the session's checks before a run, the run and its answers
// before and after it; the window opens the result file and keeps the
// status line's dots going while the run works.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/timechoicespanel.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/twips.h"
#include "engine/computerequest.h"
#include "engine/rowtimes.h"
#include "results/resultfile.h"
#include "source/systemlocale.h"

#include <QCoreApplication>
#include <QLabel>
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
    session::ComputeStart start = m_session.computeStarts(SystemLocale::numbers(), &m_session.loadedFormat());
    m_timeChoices->setNote({});
    apply(start.answer);
    if (!start.built)
        return;

    QCoreApplication::processEvents();
    apply(m_session.runHides());
    vez::ComputeRequest &request = start.built->request;
    // The file's own unit and separators, as its load found them.
    request.dataInF = m_session.loadedFile().dataInF(m_session.options.fahrenheit);
    request.cellNumbers = m_session.loadedFile().cellNumbers(SystemLocale::numbers());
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
    protectComputedFile();
    m_resultFile->open(m_ctx.shared.resultFilePath, header);
}

// The status line's text before the dots; `shown`: it sits over the results grid, a little in
// from its corner, and shows as the dots come (not in the time-weighted mode).
void FrmMeanKineticTemp::startStatus(const QString &text, bool shown)
{
    m_statusText = text;
    m_statusShown = shown;
    if (!shown)
        return;
    const QRectF grid = Twips::geometry(fpResult);
    Twips::move(lblStatus, grid.left() + 100, grid.top() + 500);
    lblStatus->setText(m_statusText);
    lblStatus->raise();
    lblStatus->show();
}

void FrmMeanKineticTemp::runUnequalTimeMode(vez::ComputeRequest &request)
{
    apply(m_session.unequalRunStarts(request));
    vez::RoadOutcome out = m_session.run(request);
    m_timeChoices->setNote(vez::skippedRowsText(out.compute.skippedTimeRows, out.compute.missingTimeRows));
    apply(m_session.unequalRunEnded(request, std::move(out.compute)));
}

void FrmMeanKineticTemp::runMainMode(vez::ComputeRequest &request)
{
    const session::Answer forced = m_session.rowOptionsTakeAllColumns(request);
    apply(forced);
    apply(m_session.mainRunStarts(request, !forced.empty()));
    vez::RoadOutcome out = m_session.run(request);
    m_timeChoices->setNote(vez::skippedRowsText(out.compute.skippedTimeRows, out.compute.missingTimeRows));
    apply(m_session.mainRunEnded(request, std::move(out.compute)));
}

void FrmMeanKineticTemp::closeOpenFiles() noexcept
{
    // On the way out of a stop: the result file is written only by a computation that
    // succeeded, so the last good one stays.
    m_resultFile->discard();
}
