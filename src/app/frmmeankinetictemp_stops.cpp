// A stop walks its row of the stop table: the window only knows how to do each step.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/dialogs.h"
#include "app/windowrecords.h"
#include "app/gridview.h"
#include "app/listgridtexts.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"

#include <QLabel>
#include <QPushButton>

// Runs the steps that session::stopSteps gives for this stop, in the order given, and each step
// does one action in the window. The message, error number and refusal are read only by the steps
// that report them.
void FrmMeanKineticTemp::applyStop(session::Stop stop, const vez::Message *message, int errorNumber,
                                   const std::string &refusal)
{
    using session::StopStep;
    for (const StopStep step : session::stopSteps(stop)) {
        switch (step) {
        case StopStep::NormalPointer: m_session.setHourglass(false); break;
        case StopStep::Beep: m_ctx.dialogs.beep(); break;
        case StopStep::ClosePlot: m_graphs.ClosePlot(); break;
        case StopStep::CloseFiles: closeOpenFiles(); break;
        case StopStep::ClearStatus: lblStatus->clear(); break;
        case StopStep::HideStatus:
            lblStatus->hide();
            m_statusShown = false;
            break;
        case StopStep::HideResultsGrid: fpResult->hide(); break;
        case StopStep::ClearReadingList: lstTemp->list().clear(); break;
        case StopStep::HideListCommands: setVisibleAll({cmdRecalc, cmdFind}, false); break;
        case StopStep::HideCount: showGroup(session::ControlGroup::Count, false); break;
        case StopStep::EmptyListTip: lstTemp->setToolTip(ListGridTexts::listTipEmpty); break;
        case StopStep::ShowMessage:
            // A null message skips only this step; the stop's other steps still run.
            if (message) {
                // The session turns the caller's message into the one that is shown for this stop.
                const vez::Message shown = m_session.stopMessage(stop, *message);
                // The log keeps what is shown, so computationEnded can take it as the stop's
                // message.
                if (m_records)
                    m_records->messageShown(shown);
                m_ctx.dialogs.show(shown);
            }
            break;
        case StopStep::ReportError: m_ctx.errors.reportError(errorNumber); break;
        case StopStep::ReportRefusal: m_ctx.errors.reportRefusal(refusal, m_session.loadedFile().path.toStdString()); break;
        case StopStep::HideGraphSelected: cmdGraphSelected->hide(); break;
        }
    }
    // Called once every step has run, so the session learns of the stop after the window already
    // shows it.
    m_session.stopWalked(stop);
}
