// The time a user waits after picking a file: starts the main window offscreen with a program
// folder whose data folder holds FILE, picks FILE in the file list as a user would, and returns
// when the results and the all-columns graph are on the screen; then picks the first probe
// column and waits for its profile graph. Prints "seconds: X" (pick until results and graph
// shown), "column seconds: Y" (column pick until its profile shows) and "idle kilobytes: Z"
// (the peak resident size before the pick: the window's idle footprint) and "pick kilobytes: P"
// (the peak once the file's results and graph show, before the column pick).
#include "app/appcontext.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/frmmeankinetictemp.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "engine/readinglist.h"
#include "app/shell.h"
#include "source/programfolder.h"

#include <QApplication>
#include "app/reselectcombobox.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace {

// Boxes cannot be answered here: print them and go on as OK (or No for a question).
class PrintingDialogs : public Dialogs {
public:
    vez::MessageAnswer show(const vez::Message &m) override
    {
        std::fprintf(stderr, "message: %s\n", m.text("\n").c_str());
        ++shown;
        return m.buttons == vez::MessageButtons::YesNo ? vez::MessageAnswer::No : vez::MessageAnswer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return {}; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void showHelpTopic(int) override {}
    void beep() override {}
    int shown = 0;
};

// Peak resident size so far, in KB (0 where the platform does not say).
long peakKilobytes()
{
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
#if defined(__APPLE__)
    return long(usage.ru_maxrss / 1024);
#else
    return long(usage.ru_maxrss);
#endif
#else
    return 0;
#endif
}

class NoShell : public Shell {
public:
    int runProgram(const QString &, const QString &, const QString &) override { return NoSuchProgram; }
    bool openDocument(const QString &) override { return false; }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_pickfile FILE\n");
        return 2;
    }
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    QTemporaryDir home;
    {
        QFile dta(home.filePath(QStringLiteral("VEZ.dta")));
        if (!file.isFile() || !dta.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "bench_pickfile: cannot use %s\n", argv[1]);
            return 2;
        }
        dta.write((file.absolutePath() + QLatin1Char('/')).toLocal8Bit() + "\r\n");
    }
    const vez::ProgramFolder folder =
        vez::ProgramFolder::resolve({QStringLiteral("bench_pickfile"), QStringLiteral("--home"), home.path()},
                                    QApplication::applicationDirPath());
    PrintingDialogs dialogs;
    SystemClock clock;
    NoShell shell;
    AppContext context(folder, dialogs, clock, shell);
    FrmMeanKineticTemp window(context);
    window.endProgram = [] {};
    window.Form_Load();
    window.show();
    QApplication::processEvents();

    const int index = window.cboData->findText(file.fileName());
    if (index < 0) {
        std::fprintf(stderr, "bench_pickfile: %s is not in the file list\n", qPrintable(file.fileName()));
        return 2;
    }
    // The window's own footprint before any file: what the file costs is measured beyond it.
    const long idleKilobytes = peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    window.cboData->setCurrentIndex(index);  // a pick runs the file selection, as a click does
    QApplication::processEvents();  // paints what the pick left on the screen
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long pickKilobytes = peakKilobytes();

    const auto graphShown = [&window] {
        return window.graphWindows().frmPlot && window.graphWindows().frmPlot->isVisible();
    };
    if (dialogs.shown > 0 || !window.fpResult->isVisible() || window.fpResult->grid().rowsInUse() < 2 || !graphShown()) {
        std::fprintf(stderr, "bench_pickfile: no results or no graph shown\n");
        return 1;
    }

    // One column: the profile graph, drawn on the axis of the whole file.
    timer.restart();
    window.cboColumn->setCurrentIndex(1);
    QApplication::processEvents();
    const double columnSeconds = timer.nsecsElapsed() / 1e9;
    if (dialogs.shown > 0 || !graphShown() || window.lstTemp->list().count() < 2) {
        std::fprintf(stderr, "bench_pickfile: no profile graph shown\n");
        return 1;
    }
    std::printf("idle kilobytes: %ld\n", idleKilobytes);
    std::printf("pick kilobytes: %ld\n", pickKilobytes);
    std::printf("column seconds: %.3f\n", columnSeconds);
    std::printf("seconds: %.3f\n", seconds);
    return 0;
}
