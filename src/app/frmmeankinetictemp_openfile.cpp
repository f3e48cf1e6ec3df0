// Opening a file from outside the window: from the command line at start-up, or handed over by
// a later start of the program.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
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

    // The file's folder and source type, then the same pick a user makes in the file list.
    m_ctx.errors.run("vez03", [this, &path] { apply(m_session.handOver(path)); });
}
