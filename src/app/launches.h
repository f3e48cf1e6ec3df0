#pragma once
// The shared routines that hand things to the desktop: runProgram starts an outside program
// with a file and reports a failure in the words of the launcher's table; openDocument opens a
// document or web address with its default program.
#include <QString>
#include <optional>

struct AppContext;

namespace Launches {

// The message for a launcher result, word for word from the table; nothing for a start.
// Numbers the table leaves out (1, 4, 7, 9, 17, 18) and 31 (no program for the file) are
// failures here too, given the nearest message.
std::optional<QString> messageFor(int result);

// Starts `program` with `parameters` (one file argument) in `folder`. True when it started;
// false after the message "Error running " + program, or when a computation runs (nothing is
// started then, and the busy pointer stays). A start that the desktop's opener gives up on
// later shows the same message then.
bool runProgram(AppContext &ctx, const QString &program, const QString &parameters, const QString &folder);

// "p01": opens a file path or web address; the desktop's answer is not examined.
void openDocument(AppContext &ctx, const QString &document);

} // namespace Launches
