// KALORIX II: one main window for the whole run, one copy per user, program folder and display.
#include "app/appcontext.h"
#include "app/clock.h"
#include "app/frmmeankinetictemp.h"
#include "app/qtdialogs.h"
#include "app/shell.h"
#include "app/singleinstance.h"
#include "app/twips.h"
#include "source/programfolder.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KALORIX II"));
    QApplication::setOrganizationName(QStringLiteral("Kalorix Labs"));
    // The desktop entry's name: the desktop matches the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("example.kalorix.KalorixII"));
    // The installed icon, where the desktop's icon theme has it.
    QApplication::setWindowIcon(QIcon::fromTheme(QGuiApplication::desktopFileName()));

    const vez::ProgramFolder folder =
        vez::ProgramFolder::resolve(QApplication::arguments(), QApplication::applicationDirPath());
    QtDialogs dialogs(folder.path());
    // "VEZ FILE", as a file manager starts the program to open a file.
    const QString fileToOpen = FrmMeanKineticTemp::fileArgument(QApplication::arguments());

    // One copy per user, program folder and display; without a safe place for the lock each
    // start runs on its own.
    SingleInstance instance(SingleInstance::instanceKey(folder.path()));
    if (instance.acquire() == SingleInstance::Start::Running) {
        // The running copy takes the file and comes to the front.
        if (!fileToOpen.isEmpty() && instance.handOver(fileToOpen))
            return 0;
        vez::Message m;
        m.lines = {"KALORIX II is already running."};
        dialogs.show(m);
        return 0;
    }

    SystemClock clock;
    QtShell shell;
    AppContext context(folder, dialogs, clock, shell);
    // A screen smaller than the window's design shows the whole window smaller, fonts included.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        Twips::setScale(Twips::fitScale(
            QSizeF(FrmMeanKineticTemp::designWidthTwips, FrmMeanKineticTemp::designHeightTwips),
            screen->availableGeometry().size(), screen->logicalDotsPerInch()));
    FrmMeanKineticTemp window(context);
    dialogs.setParentWindow(&window);
    window.Form_Load();
    window.show();
    window.activateWindow();
    QObject::connect(&instance, &SingleInstance::fileHandedOver, &window, &FrmMeanKineticTemp::openFile);
    if (!fileToOpen.isEmpty())
        window.openFile(fileToOpen);
    return app.exec();
}
