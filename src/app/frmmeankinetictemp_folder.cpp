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

void FrmMeanKineticTemp::fillFileList(const QString &pattern, bool leaveOutResultFile)
{
    fillList(cboData, vez::SourceFiles::list(m_ctx.shared.dataFolder, pattern, leaveOutResultFile));
}

void FrmMeanKineticTemp::fillFileListForSourceType()
{
    fillFileList(optType(0)->isChecked() ? QStringLiteral("*.VEZ") : QStringLiteral("*.CSV"));
}

void FrmMeanKineticTemp::takeDataFolderFromPath()
{
    SharedValues &sh = m_ctx.shared;
    sh.dataFolder = lblCurrentPath->text().trimmed();
    if (sh.dataFolder.isEmpty()) {
        sh.dataFolder = vez::ProgramFolder::defaultDataFolder();
        lblCurrentPath->setText(sh.dataFolder);
    }
}

void FrmMeanKineticTemp::cmdRefresh_Click()
{
    m_ctx.errors.run("vez90", [this] {
        if (BusyPointer::isBusy())
            return;
        vez::Message question;
        question.icon = vez::MessageIcon::Question;
        question.buttons = vez::MessageButtons::YesNo;
        question.defaultButton = vez::Message::Default::No;
        question.lines = {"You are about to refresh the file list in the",
                          "current file path of ",
                          "",
                          "  " + m_ctx.shared.dataFolder.toStdString(),
                          "",
                          "All current results will be removed.",
                          "",
                          "Do you want to continue?"};
        if (m_ctx.dialogs.show(question) != vez::MessageAnswer::Yes)
            return;

        takeDataFolderFromPath();
        txtVEZ->clear();
        lblF->clear();
        cmdRecalc->hide();
        lstTemp->setToolTip(ListGridTexts::listTipEmpty);
        setVisibleAll({cmdFind, lstTemp}, false);
        picEquation->show();
        setVisibleAll({fraCSV, fpVEZ}, false);
        chkF->setChecked(false);
        fillFileListForSourceType();
        lblNtemp->hide();
        resetActivationEnergy();
        m_graphs.ClosePlot();
        setWindowTitle(baseTitle);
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
        if (BusyPointer::isBusy())
            return;
        SharedValues &sh = m_ctx.shared;
        dialog = new FrmChangePath(*this);
        frmChangePath = dialog;
        // Closing the dialog in any way gives the main window back.
        connect(dialog, &QObject::destroyed, this, [this] { setEnabled(true); });
        placeBeside(dialog, this, true, m_ctx.errors);
        setEnabled(false);

        fillList(cboData, {});
        lstTemp->setToolTip(ListGridTexts::listTipEmpty);
        lstTemp->list().clear();
        txtVEZ->clear();
        lblF->clear();
        showGroup(session::ControlGroup::Count, false);
        picEquation->show();
        setVisibleAll({fraCSV, fpVEZ, lstTemp}, false);
        chkAE->setChecked(false);
        m_graphs.ClosePlot();
        setWindowTitle(baseTitle);

        dialog->lblPath->setText(sh.dataFolder);
        try {
            dialog->setDirPath(sh.dataFolder);
        } catch (const vez::VezError &e) {
            if (e.number() != vez::ErrPathNotFound)
                throw;
            BusyPointer::setNormal();
            m_ctx.dialogs.beep();
            vez::Message m;
            m.lines = {"The following folder:",
                       "",
                       "   " + sh.dataFolder.toStdString(),
                       "",
                       "does not exist. The folder will be changed to",
                       "folder where <VEZ.exe> is installed:",
                       "",
                       "   " + m_ctx.programFolder.path().toStdString(),
                       "",
                       "You can then select another folder",
                       "on your system."};
            m_ctx.dialogs.show(m);
            sh.dataFolder = m_ctx.programFolder.path();
            dialog->lblPath->setText(sh.dataFolder);
            dialog->setDirPath(sh.dataFolder);
        }
        dialog->setDrive(sh.dataFolder);
        dialog->show();
        shown = true;
    }, cleanup);
}
