// Find on a year of readings: starts the main window offscreen with FILE, shows the profile of
// its first probe column (every reading in the list), then runs Find for a few texts and prints
// for each the time from the answer until the selection and the blue markers are on the screen.
#include "app/appcontext.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/frmmeankinetictemp.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/shell.h"
#include "source/programfolder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <cstdio>

namespace {

class ScriptedDialogs : public Dialogs {
public:
    vez::MessageAnswer show(const vez::Message &m) override
    {
        std::fprintf(stderr, "message: %s\n", m.text("\n").c_str());
        ++shown;
        return m.buttons == vez::MessageButtons::YesNo ? vez::MessageAnswer::No : vez::MessageAnswer::Ok;
    }
    std::optional<QString> input(const QString &, const QString &, const QString &) override { return answer; }
    std::optional<QString> saveFileName(const QString &, const QString &, const QString &) override { return {}; }
    void showHelpTopic(int) override {}
    void beep() override {}
    int shown = 0;
    QString answer;
};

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
    QTemporaryDir home;
    {
        QFile dta(home.filePath(QStringLiteral("VEZ.dta")));
        if (!file.isFile() || !dta.open(QIODevice::WriteOnly))
            return 2;
        dta.write((file.absolutePath() + QLatin1Char('/')).toLocal8Bit() + "\r\n");
    }
    const vez::ProgramFolder folder =
        vez::ProgramFolder::resolve({QStringLiteral("bench_findreadings"), QStringLiteral("--home"), home.path()},
                                    QApplication::applicationDirPath());
    ScriptedDialogs dialogs;
    SystemClock clock;
    NoShell shell;
    AppContext context(folder, dialogs, clock, shell);
    FrmMeanKineticTemp window(context);
    window.endProgram = [] {};
    window.Form_Load();
    window.show();
    QApplication::processEvents();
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
