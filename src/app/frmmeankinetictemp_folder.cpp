// The data folder on the main window: the file list, Refresh and Change folder.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/equationpicture.h"
#include "app/frmchangepath.h"
#include "app/gridview.h"
#include "app/listgridtexts.h"
#include "app/placebeside.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "engine/vezerror.h"
#include "source/programfolder.h"
#include "source/sourcefiles.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

// Lists the files of the shared data folder that match the pattern, leaving out the result file
// when asked, as the choices of cboData.
void FrmMeanKineticTemp::fillFileList(const QString &pattern, bool leaveOutResultFile)
{
    fillChoices(cboData, vez::SourceFiles::list(m_ctx.shared.dataFolder, pattern, leaveOutResultFile));
}

void FrmMeanKineticTemp::takeChosenFolder() { apply(m_session.folderChosen(m_ctx.shared.dataFolder)); }

void FrmMeanKineticTemp::cmdRefresh_Click()
{
    m_ctx.errors.run("vez90", [this] {
        // Nothing happens while the session shows the hourglass; the refresh runs only after a
        // Yes, with the path the label shows.
        if (m_session.hourglass)
            return;
        if (m_ctx.dialogs.show(m_session.refreshQuestion()) != vez::MessageAnswer::Yes)
            return;
        apply(m_session.refresh(lblCurrentPath->text()));
    });
}

void FrmMeanKineticTemp::cmdChangePath_Click()
{
    FrmChangePath *dialog = nullptr;
    bool shown = false;
    // Whatever fails before the dialog shows, the main window must not stay disabled.
    auto cleanup = [this, &dialog, &shown] {
        if (shown)
            return;
        delete dialog;
        frmChangePath = nullptr;
        setEnabled(true);
    };
    m_ctx.errors.run("vez11", [this, &dialog, &shown] {
        if (m_session.hourglass)
            return;
        SharedValues &sh = m_ctx.shared;
        dialog = new FrmChangePath(*this);
        frmChangePath = dialog;
        // Closing the dialog in any way gives the main window back.
        connect(dialog, &QObject::destroyed, this, [this] { setEnabled(true); });
        placeBeside(dialog, this, true, m_ctx.errors);
        // Disabled only after the destroyed connection exists, so closing the dialog always
        // re-enables it.
        setEnabled(false);

        apply(m_session.changeFolderClears());

        dialog->lblPath->setText(sh.dataFolder);
        try {
            dialog->setDirPath(sh.dataFolder);
        } catch (const vez::VezError &e) {
            // Only a missing folder is handled here; any other error number goes on to the error
            // handler.
            if (e.number() != vez::ErrPathNotFound)
                throw;
            const vez::Message missing = m_session.folderMissing(m_ctx.programFolder.path());
            // After the folder-missing stop, the label and directory are set again from the shared
            // data folder as it then stands; a second failure is not caught.
            applyStop(session::Stop::FolderMissing, &missing);
            dialog->lblPath->setText(sh.dataFolder);
            dialog->setDirPath(sh.dataFolder);
        }
        dialog->setDrive(sh.dataFolder);
        dialog->show();
        // Set last, so a throw from show or setDrive still leaves the cleanup to run.
        shown = true;
    }, cleanup);
}
