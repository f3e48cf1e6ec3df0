#include "app/errorreport.h"

#include "app/busypointer.h"
#include "app/clock.h"
#include "app/dialogs.h"
#include "engine/vezerror.h"
#include "source/fileerrors.h"

#include <filesystem>
#include <new>
#include <stdexcept>

namespace {

const char *const reportTitle = "KALORIX II - Error encountered!";

// Numbers are printed the classic way: a blank where a minus sign would go.
QString signedNumber(int n) { return (n >= 0 ? QStringLiteral(" ") : QString()) + QString::number(n); }

// The error number for whatever the body threw. Nothing may escape from here.
int numberOfCurrentException()
{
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
    try {
        if (body)
            body();
        return true;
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
    try {
        reportError(number);
    } catch (...) {
    }
    return false;
}

vez::Message ErrorReport::build(int number, const QString &description) const
{
    vez::Message m;
    m.title = reportTitle;
    m.icon = vez::MessageIcon::Exclamation;
    m.buttons = vez::MessageButtons::Ok;
    const QString lines[] = {
        QStringLiteral("VB error code: ") + signedNumber(number),
        QStringLiteral("VB error message: ") + description,
        QStringLiteral("Error at line #: ") + signedNumber(0),
        QStringLiteral("Filename: ") + m_shared.sourceFilePath,
        QStringLiteral("traces: ") + m_shared.formTraceTag + QLatin1Char('/') + m_shared.moduleTraceTag,
        QString(50, QLatin1Char('_')),
        QStringLiteral("Today is ") + m_clock.today().toString(QStringLiteral("MM-dd-yyyy")),
        QStringLiteral("Version: 2.0, October 2007."),
    };
    for (const QString &line : lines)
        m.lines.push_back(line.toStdString());
    // Every line ends with CR LF, the last one included.
    m.lines.emplace_back();
    return m;
}

void ErrorReport::reportError(int number, const QString &description)
{
    BusyPointer::setNormal();
    m_dialogs.show(build(number, description));
    if (m_mainWindow) {
        m_mainWindow->show();
        m_mainWindow->raise();
        m_mainWindow->activateWindow();
    }
}

void ErrorReport::reportError(int number) { reportError(number, QString::fromLatin1(vez::errorDescription(number))); }
