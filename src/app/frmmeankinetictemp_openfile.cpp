// Opening a file from outside the window: from the command line at start-up, or handed over by
// a later start of the program.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/reselectcombobox.h"
#include "source/sourcefiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

// How often a file waits for the window to be free again.
constexpr int kRetryMs = 250;

} // namespace

QString FrmMeanKineticTemp::fileArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--home")) {
            ++i;  // its value
            continue;
        }
        if (a.startsWith(QLatin1Char('-')))
            continue;
        return QDir::toNativeSeparators(QFileInfo(a).absoluteFilePath());
    }
    return {};
}

void FrmMeanKineticTemp::openFile(const QString &path)
{
    // A file arriving in the middle of something waits until the window takes input again.
    if (busy() || !isEnabled() || QApplication::activeModalWidget()) {
        QTimer::singleShot(kRetryMs, this, [this, path] { openFile(path); });
        return;
    }
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();

    m_ctx.errors.run("vez02", [this, &path] {
        const QFileInfo info(path);
        if (!info.isFile())
            return;
        SharedValues &sh = m_ctx.shared;
        QString folder = QDir::toNativeSeparators(info.absolutePath());
        if (!folder.endsWith(QDir::separator()))
            folder += QDir::separator();
        // For this run only: the folder remembered in VEZ.dta stays the user's choice.
        sh.dataFolder = folder;
        lblCurrentPath->setText(folder);

        // The source type of the file, switched (or switched again) so that the list shows the
        // new folder's files from a fresh start, then the pick.
        const int type = vez::SourceFiles::isCsvName(info.fileName()) ? 1 : 0;
        if (optType(type)->isChecked())
            optType_Click(type);
        else
            optType(type)->setChecked(true);
        int index = cboData->findText(info.fileName());
        if (index < 0) {
            // A name the folder's pattern does not list ("data.csv " with its blank) is still
            // the file asked for: it joins the list for this pick.
            cboData->addItem(info.fileName());
            index = cboData->count() - 1;
        }
        cboData->setCurrentIndex(index);
    });
}
