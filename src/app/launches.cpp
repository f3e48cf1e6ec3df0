/*
 * Starts external programs and opens documents through the shell, and shows the launcher's message
 * when a start fails. runProgram does nothing while the busy pointer is set. Otherwise it resets
 * the pointer and installs a callback for failures the shell reports later. It then starts the
 * program and shows a message if the immediate result is a failure.
 */
#include "app/launches.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/shell.h"

namespace Launches {

std::optional<QString> messageFor(int result)
{
    // Results of 22 and above count as a start, except Shell::NoAssociation. A code below 22 with
    // no text of its own gets the message of code 0.
    if (result >= 22 && result != Shell::NoAssociation)
        return std::nullopt;
    switch (result) {
    case 0: return QStringLiteral("Insufficent system memory or corrupt program file.");
    case 2: return QStringLiteral("File not found.");
    case 3: return QStringLiteral("Invalid path.");
    case 5: return QStringLiteral("Sharing or Protection Error.");
    case 6: return QStringLiteral("Seperate data segments are required for each task.");
    case 8: return QStringLiteral("Insufficient memory to run the program.");
    case 10: return QStringLiteral("Incorrect Windows version.");
    case 11: return QStringLiteral("Invalid program file.");
    case 12: return QStringLiteral("Program file requires a different operating system.");
    case 13: return QStringLiteral("Program requires MS-DOS 4.0.");
    case 14: return QStringLiteral("Unknown program file type.");
    case 15: return QStringLiteral("Windows program does not support protected memory mode.");
    case 16: return QStringLiteral("Invalid use of data segments when loading a second instance of a program.");
    case 19: return QStringLiteral("Attempt to run a compressed program file.");
    case 20: return QStringLiteral("Invalid dynamic link library.");
    case 21: return QStringLiteral("Program requires Windows 32-bit extensions.");
    case Shell::NoAssociation: return messageFor(14); // no program knows the file's type
    default: return messageFor(0);                     // 1, 4, 7, 9, 17, 18: not started all the same
    }
}

namespace {

// Shows the launcher's message for a failed start; false when the program started.
bool reportFailure(AppContext &ctx, const QString &program, int result)
{
    // A missing message means the program started, so nothing is shown.
    const std::optional<QString> message = messageFor(result);
    if (!message)
        return false;
    vez::Message box;
    box.title = (QStringLiteral("Error running ") + program).toStdString();
    box.lines = {message->toStdString()};
    ctx.dialogs.show(box);
    return true;
}

} // namespace

bool runProgram(AppContext &ctx, const QString &program, const QString &parameters, const QString &folder)
{
    // Resetting the pointer mid-run would drop the busy state every other guard reads.
    if (BusyPointer::isBusy())
        return false;
    BusyPointer::setNormal();
    // The callback is replaced on every run and holds ctx by reference, so ctx must outlive any
    // late report. The callback ignores whether a message was shown.
    ctx.shell.onLateFailure = [&ctx](const QString &name, int late) { reportFailure(ctx, name, late); };
    // Inverted: true when the program started, false when a message was shown.
    return !reportFailure(ctx, program, ctx.shell.runProgram(program, parameters, folder));
}

void openDocument(AppContext &ctx, const QString &document)
{
    // The shell call runs through the error report's runModule under the tag "p01", as the
    // commands' other routines do.
    ctx.errors.runModule("p01", [&ctx, &document] { ctx.shell.openDocument(document); });
}

} // namespace Launches
