/*
 * Runs procedure bodies under a catch-all trap and turns any exception into the program's error
 * report box. run() and runModule() first record a trace tag in the shared values, which build()
 * later copies into the report with the source file path and today's date. trap() works out the
 * error number or refusal, runs the clean-up and then shows the report. show() resets the pointer,
 * tells onShown, shows the box through the Dialogs seam and brings the main window back.
 */
#include "app/errorreport.h"

#include "app/busypointer.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "engine/csvformat.h"
#include "engine/errorreporttext.h"
#include "engine/vezerror.h"
#include "fileio/fileerrors.h"

#include <filesystem>
#include <new>
#include <stdexcept>

namespace {

// The error number for whatever the body threw. Nothing may escape from here.
int numberOfCurrentException()
{
    // Rethrows the exception being handled; this works only when called from inside a catch
    // handler, as trap's catch-all does.
    try {
        throw;
    } catch (const vez::VezError &e) {
        return e.number();
    } catch (const std::bad_alloc &) {
        return vez::ErrOutOfMemory;
    } catch (const std::filesystem::filesystem_error &e) {
        return vez::fileErrorNumber(e.path1(), e.code());
    } catch (const std::out_of_range &) {
        return vez::ErrSubscript; // at() and friends: an index past the end
    } catch (const std::invalid_argument &) {
        return vez::ErrTypeMismatch; // stod/stoi on a text that is no number
    } catch (const std::overflow_error &) {
        return vez::ErrOverflow;
    } catch (...) {
        return vez::ErrInvalidCall;
    }
}

} // namespace

ErrorReport::ErrorReport(SharedValues &shared, Dialogs &dialogs, const Clock &clock)
    : m_shared(shared), m_dialogs(dialogs), m_clock(clock)
{
}

bool ErrorReport::run(const char *formTag, const std::function<void()> &body, const std::function<void()> &cleanup)
{
    m_shared.formTraceTag = QString::fromLatin1(formTag);
    return trap(body, cleanup);
}

bool ErrorReport::runModule(const char *moduleTag, const std::function<void()> &body, const std::function<void()> &cleanup)
{
    m_shared.moduleTraceTag = QString::fromLatin1(moduleTag);
    return trap(body, cleanup);
}

bool ErrorReport::runUntagged(const std::function<void()> &body) { return trap(body, {}); }

bool ErrorReport::trap(const std::function<void()> &body, const std::function<void()> &cleanup)
{
    int number = vez::ErrInvalidCall;
    QString description;
    std::string refusal, refusedFile;
    try {
        if (body)
            body();
        // The clean-up below runs only after a failure, never after a body that returned.
        return true;
    } catch (const vez::FileRefused &e) {
        // "Out of memory" or "Path/File access error" alone would not say why the file is refused.
        number = e.number();
        // The standard description and the file's own reason are joined with ". ", so the box
        // carries both.
        description = QString::fromLatin1(vez::errorDescription(number)) + QStringLiteral(". ")
                      + QString::fromStdString(e.reason());
    } catch (const vez::ReadRefusal &e) {
        // A read refusal keeps where and which file, for reportRefusal rather than a plain
        // description.
        number = e.number();
        refusal = e.where();
        refusedFile = e.file();
    } catch (...) {
        number = numberOfCurrentException();
    }
    // A clean-up that fails itself must not hide the original failure from the user.
    if (cleanup) {
        try {
            cleanup();
        } catch (...) {
        }
    }
    // Showing the report is guarded as well: if the report itself throws, it is dropped and trap
    // still returns false.
    try {
        if (!refusal.empty())
            reportRefusal(refusal, refusedFile);
        else if (description.isEmpty())
            reportError(number);
        else
            reportError(number, description);
    } catch (...) {
    }
    return false;
}

vez::Message ErrorReport::build(int number, const QString &description, const std::string &refusal) const
{
    vez::ErrorReportFacts facts;
    facts.refusal = refusal;
    facts.number = number;
    facts.description = description.toStdString();
    facts.sourceFilePath = m_shared.sourceFilePath.toStdString();
    facts.formTraceTag = m_shared.formTraceTag.toStdString();
    facts.moduleTraceTag = m_shared.moduleTraceTag.toStdString();
    // Written as two-digit month, two-digit day and four-digit year, joined by dashes.
    facts.date = m_clock.today().toString(QStringLiteral("MM-dd-yyyy")).toStdString();
    return vez::errorReportMessage(facts);
}

void ErrorReport::reportRefusal(const std::string &where, const std::string &file)
{
    // A refusal is always reported under the type-mismatch number with that number's standard
    // description.
    vez::Message report = build(vez::ErrTypeMismatch, QString::fromLatin1(vez::errorDescription(vez::ErrTypeMismatch)), where);
    // The fourth line becomes the file name only when a file is named and the report has at least
    // four lines; otherwise build()'s line stays.
    if (!file.empty() && report.lines.size() > 3)
        report.lines[3] = "Filename: " + file;
    show(report);
}

void ErrorReport::reportError(int number, const QString &description) { show(build(number, description)); }

void ErrorReport::show(const vez::Message &report)
{
    // The pointer is set back before the modal box, so the user does not face a busy pointer while
    // reading it.
    BusyPointer::setNormal();
    if (onShown)
        onShown(report);
    m_dialogs.show(report);
    // A QPointer becomes null when its window is destroyed, so a report after that skips bringing
    // a window back.
    if (m_mainWindow) {
        m_mainWindow->show();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void ErrorReport::reportError(int number) { reportError(number, QString::fromLatin1(vez::errorDescription(number))); }
