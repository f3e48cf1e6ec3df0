#pragma once
// The error report: every trapped procedure records its trace tag on entry and runs its body
// under run(); an unforeseen failure leaves the body, runs the procedure's clean-up and shows
// the report box, and the program goes back to waiting.
#include "session/sharedvalues.h"
#include "engine/message.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class Dialogs;
class Clock;

class ErrorReport {
public:
    ErrorReport(SharedValues &shared, Dialogs &dialogs, const Clock &clock);

    // The window brought back after a report.
    void setMainWindow(QWidget *window) { m_mainWindow = window; }

    // A window procedure: records `formTag` in formTraceTag, then runs body under the trap.
    // On a failure: cleanup (when given), then reportError. Returns false after a failure.
    bool run(const char *formTag, const std::function<void()> &body, const std::function<void()> &cleanup = {});
    // A shared-module procedure: records `moduleTag` in moduleTraceTag, then the same.
    bool runModule(const char *moduleTag, const std::function<void()> &body, const std::function<void()> &cleanup = {});
    // Runs body under the trap without recording a tag (the procedures that have none still
    // route an unforeseen failure to the report rather than crash).
    bool runUntagged(const std::function<void()> &body);

    // The eight lines of the report for an error number and description.
    vez::Message build(int number, const QString &description, const std::string &refusal = {}) const;
    // reportError: pointer to normal, the box, the main window brought back.
    void reportError(int number, const QString &description);
    void reportError(int number);
    // Content refused (error 13): the report names where in the file and why, and the file
    // (the classical file opened last when `file` is empty).
    void reportRefusal(const std::string &where, const std::string &file = {});

    // Told of every report shown.
    std::function<void(const vez::Message &)> onShown;

private:
    void show(const vez::Message &report);
    bool trap(const std::function<void()> &body, const std::function<void()> &cleanup);
    SharedValues &m_shared;
    Dialogs &m_dialogs;
    const Clock &m_clock;
    QPointer<QWidget> m_mainWindow;
};
