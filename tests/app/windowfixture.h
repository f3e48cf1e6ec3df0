#pragma once
// The main window as a user meets it, for widget tests: a program folder and a data folder of
// its own in a temporary tree, fake dialogs, clock and shell, and Form_Load run as main does.
#include "app/appcontext.h"
#include "app/frmmeankinetictemp.h"
#include "app/reselectcombobox.h"
#include "app/windowrecords.h"
#include "fakeclock.h"
#include "fakedialogs.h"
#include "fakeshell.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A started program: its own program folder and fake seams; start() runs Form_Load like main.
struct Program {
    explicit Program(const QString &folder) : context(vez::ProgramFolder(folder), dialogs, clock, shell) {}
    FrmMeanKineticTemp &start()
    {
        window = std::make_unique<FrmMeanKineticTemp>(context);
        window->endProgram = [] {};
        // The computation log in the program folder, not in the user's own.
        window->records().setLogPath(context.programFolder.filePath(ComputationLog::fileName));
        window->Form_Load();
        return *window;
    }
    FakeDialogs dialogs;
    FakeClock clock;
    FakeShell shell;
    AppContext context;
    std::unique_ptr<FrmMeanKineticTemp> window;
};

// A program whose data folder holds the given files, copied from the test data (or written by
// the test with addFile before start).
class WindowFixture {
public:
    explicit WindowFixture(const QStringList &fixtures = {}, const QString &from = QStringLiteral(VEZ_TEST_DATA))
    {
        QDir().mkpath(programFolder());
        QDir().mkpath(dataFolder());
        for (const QString &name : fixtures)
            QFile::copy(from + QLatin1Char('/') + name, dataFolder() + name);
        QFile dta(programFolder() + QStringLiteral("/VEZ.dta"));
        if (dta.open(QIODevice::WriteOnly))
            dta.write((dataFolder() + QStringLiteral("\r\n")).toLocal8Bit());
        program = std::make_unique<Program>(programFolder());
    }

    QString programFolder() const { return m_root.filePath(QStringLiteral("program")); }
    QString dataFolder() const { return m_root.filePath(QStringLiteral("data")) + QLatin1Char('/'); }
    QString resultPath() const { return programFolder() + QStringLiteral("/VEZ_Result.csv"); }

    void addFile(const QString &name, const QByteArray &content)
    {
        QFile f(dataFolder() + name);
        if (f.open(QIODevice::WriteOnly))
            f.write(content);
    }

    FrmMeanKineticTemp &start() { return program->start(); }
    FrmMeanKineticTemp &window() { return *program->window; }
    FakeDialogs &dialogs() { return program->dialogs; }
    SharedValues &shared() { return program->context.shared; }

    // Picks a file in the data list as the user does (its handler loads it).
    bool pick(const QString &name)
    {
        const int index = window().cboData->findText(name);
        if (index < 0)
            return false;
        window().cboData->setCurrentIndex(index);
        return true;
    }
    // Picks an entry of a list by its text (its click handler runs).
    static bool choose(QComboBox *box, const QString &text)
    {
        const int index = box->findText(text);
        if (index < 0)
            return false;
        box->setCurrentIndex(index);
        return true;
    }

    // The value after vezcalc's option `name` in `options`, or nothing.
    static QString optionValue(const QStringList &options, const char *name)
    {
        return options.contains(name) ? options.value(options.indexOf(name) + 1) : QString();
    }
    // Sets the window's column, data set, "All data sets" and sweep as vezcalc's `options` ask
    // (a file picked); false when a column or data set asked for is not offered.
    static bool chooseAsVezcalc(FrmMeanKineticTemp &w, const QStringList &options)
    {
        if (options.contains("--column") && !choose(w.cboColumn, optionValue(options, "--column")))
            return false;
        if (options.contains("--data-set") && !choose(w.cboDataSet, optionValue(options, "--data-set")))
            return false;
        w.chkAllDataSet->setChecked(options.contains("--all-data-sets"));
        w.chkAE->setChecked(options.contains("--sweep"));
        return true;
    }

    QByteArray resultFile() const
    {
        QFile f(resultPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // The result file's lines, without their CR LF.
    QStringList resultLines() const
    {
        QString text = QString::fromUtf8(resultFile());
        if (text.endsWith(QStringLiteral("\r\n")))
            text.chop(2);
        return text.split(QStringLiteral("\r\n"));
    }

private:
    QTemporaryDir m_root; // goes last, after the program that uses it

public:
    std::unique_ptr<Program> program;
};

// Two probes over a day and a half, hourly, one of them warm for three hours; `back` puts one
// time out of order.
inline QByteArray timedProbes(bool back = false)
{
    QByteArray csv = "Date,Time,Fridge,Shelf\r\n";
    for (int h = 0; h < 36; ++h) {
        const int hour = back && h == 20 ? 5 : h % 24;
        const QByteArray fridge = h >= 10 && h < 13 ? "9.5" : QByteArray::number(4 + h % 3);
        csv += QStringLiteral("2026-03-%1,%2:00,").arg(1 + h / 24, 2, 10, QLatin1Char('0')).arg(hour, 2, 10, QLatin1Char('0')).toLatin1()
               + fridge + "," + QByteArray::number(20 + h % 4) + "\r\n";
    }
    return csv;
}
