// Find on a year of readings: starts the main window offscreen with FILE, shows the profile of
// its first probe column (every reading in the list), then runs Find for a few texts and prints
// for each the time from the answer until the selection and the blue markers are on the screen.
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "benchwindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <cstdio>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_findreadings FILE [TEXT...]\n");
        return 2;
    }
    const QFileInfo file(QString::fromLocal8Bit(argv[1]));
    QStringList texts;
    for (int i = 2; i < argc; ++i)
        texts << QString::fromLocal8Bit(argv[i]);
    if (texts.isEmpty())
        texts = {QStringLiteral("99.99"), QStringLiteral("21.3"), QStringLiteral("2"), QStringLiteral(".")};
    BenchWindow started(file, "bench_findreadings");
    if (!started.window)
        return 2;
    FrmMeanKineticTemp &window = *started.window;
    BenchDialogs &dialogs = started.dialogs;
    window.cboData->setCurrentIndex(window.cboData->findText(file.fileName()));
    QApplication::processEvents();
    window.cboColumn->setCurrentIndex(1);
    QApplication::processEvents();
    const vez::ReadingList &list = window.lstTemp->list();
    std::printf("readings: %zu\n", list.count());
    if (list.count() < 2 || dialogs.shown > 0)
        return 1;

    for (const QString &text : texts) {
        dialogs.answer = text;
        QElapsedTimer timer;
        timer.start();
        window.cmdFind_Click();
        QApplication::processEvents();  // the view's selection and the picture's repaint
        const double seconds = timer.nsecsElapsed() / 1e9;
        size_t found = 0;
        for (size_t i = 0; i < list.count(); ++i)
            found += list.selected(i) ? 1 : 0;
        std::printf("find \"%s\": %zu found, seconds: %.3f\n", qPrintable(text), found, seconds);
    }

    // A click in the list after the last find: the view replaces that selection by one reading.
    QElapsedTimer timer;
    timer.start();
    const QPoint at = window.lstTemp->visualRect(window.lstTemp->model()->index(0, 0)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, window.lstTemp->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.lstTemp->viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window.lstTemp->viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.lstTemp->viewport(), &release);
    QApplication::processEvents();
    size_t selected = 0;
    for (size_t i = 0; i < list.count(); ++i)
        selected += list.selected(i) ? 1 : 0;
    std::printf("click on the first reading: %zu selected, seconds: %.3f\n", selected, timer.nsecsElapsed() / 1e9);
    return dialogs.shown > 0 ? 1 : 0;
}
