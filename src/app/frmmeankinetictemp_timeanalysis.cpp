// The main window's side of the Time analysis window: one window, on the file the main window
// has loaded, with the session's time choices.
#include "app/frmmeankinetictemp.h"
#include "app/timeanalysiswindow.h"
#include "app/timechoicespanel.h"

#include <QFileInfo>
#include <QTimer>

void FrmMeanKineticTemp::openTimeAnalysis()
{
    const session::LoadedFile &file = m_session.loadedFile();
    if (!file.grid || !file.format.hasTimes())
        return;
    if (!frmTimeAnalysis) {
        frmTimeAnalysis = new TimeAnalysisWindow(m_session.options, this);
        // A choice made there is the main window's too: its time line shows it, and a shown
        // result is computed again under it.
        frmTimeAnalysis->setChanged([this] {
            m_timeChoices->showOptions();
            timeChoices_Change(m_session.options.timeChoices());
            // The graph a result computed again shows comes up; the window the user works in stays on top.
            if (frmTimeAnalysis) {
                frmTimeAnalysis->raise();
                frmTimeAnalysis->activateWindow();
            }
        });
    }
    TimeAnalysisWindow *w = frmTimeAnalysis;
    w->setFile(*file.grid, file.format, QFileInfo(file.path).fileName());
    w->showChoices();
    w->show();
    w->raise();
    w->activateWindow();
    // The window shows at once; the analysis of a long file follows.
    QTimer::singleShot(0, w, [w] { w->analyse(); });
}

void FrmMeanKineticTemp::timeAnalysisShowChoices()
{
    if (!frmTimeAnalysis)
        return;
    frmTimeAnalysis->showChoices();
    frmTimeAnalysis->analyse();
}

void FrmMeanKineticTemp::timeAnalysisFollowFile()
{
    if (!frmTimeAnalysis)
        return;
    if (m_session.loadedFile().grid && m_session.loadedFile().format.hasTimes())
        openTimeAnalysis();
    else
        frmTimeAnalysis->close();
}
