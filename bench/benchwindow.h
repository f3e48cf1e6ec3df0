#pragma once
// The main window as the window-side benchmarks start it: offscreen, with a program folder of
// its own whose data folder is FILE's folder, dialogs that print what they show and answer OK
// (No to a question, `answer` to an input box), and no outside programs.
#include "app/appcontext.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "app/frmmeankinetictemp.h"
#include "app/shell.h"
#include "source/programfolder.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

class BenchDialogs : public Dialogs {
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
    std::optional<QString> answer;
};

class BenchShell : public Shell {
public:
    int runProgram(const QString &, const QString &, const QString &) override { return NoSuchProgram; }
    bool openDocument(const QString &) override { return false; }
};

// Starts the window on FILE's folder; `window` stays empty when FILE cannot be used.
struct BenchWindow {
    BenchWindow(const QFileInfo &file, const char *programName)
    {
        QFile dta(home.filePath(QStringLiteral("VEZ.dta")));
        if (!file.isFile() || !dta.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "%s: cannot use %s\n", programName, qPrintable(file.filePath()));
            return;
        }
        dta.write((file.absolutePath() + QLatin1Char('/')).toLocal8Bit() + "\r\n");
        dta.close();
        const vez::ProgramFolder folder = vez::ProgramFolder::resolve(
            {QString::fromLatin1(programName), QStringLiteral("--home"), home.path()}, QApplication::applicationDirPath());
        context = std::make_unique<AppContext>(folder, dialogs, clock, shell);
        window = std::make_unique<FrmMeanKineticTemp>(*context);
        window->endProgram = [] {};
        window->Form_Load();
        window->show();
        QApplication::processEvents();
    }

    QTemporaryDir home;
    BenchDialogs dialogs;
    SystemClock clock;
    BenchShell shell;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<FrmMeanKineticTemp> window;
};
