// The time a user waits after picking a file: starts the main window offscreen with a program
// folder whose data folder holds FILE, picks FILE in the file list as a user would, and returns
// when the results and the all-columns graph are on the screen; then picks the first probe
// column and waits for its profile graph. Prints "seconds: X" (pick until results and graph
// shown), "column seconds: Y" (column pick until its profile shows), "idle kilobytes: Z"
// (the peak resident size before the pick: the window's idle footprint) and "pick kilobytes: P"
// (the peak once the file's results and graph show, before the column pick).
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "benchwindow.h"
#include "engine/readinglist.h"
#include "peakrss.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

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
    BenchWindow started(file, "bench_pickfile");
    if (!started.window)
        return 2;
    FrmMeanKineticTemp &window = *started.window;
    const BenchDialogs &dialogs = started.dialogs;

    const int index = window.cboData->findText(file.fileName());
    if (index < 0) {
        std::fprintf(stderr, "bench_pickfile: %s is not in the file list\n", qPrintable(file.fileName()));
        return 2;
    }
    // The window's own footprint before any file: what the file costs is measured beyond it.
    const long idleKilobytes = long(peakRssBytes() / 1024);
    QElapsedTimer timer;
    timer.start();
    window.cboData->setCurrentIndex(index);  // a pick runs the file selection, as a click does
    QApplication::processEvents();  // paints what the pick left on the screen
    const double seconds = timer.nsecsElapsed() / 1e9;
    const long pickKilobytes = long(peakRssBytes() / 1024);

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
