#pragma once
// What a later start sends the running copy: the file's path exactly as it was given, as a
// 4-byte big-endian length and that many bytes of UTF-8. Nothing is trimmed or cut at a line
// end, so a name with blanks or line breaks arrives whole, and a message that is not exactly
// one such path is refused as a whole.
#include <QByteArray>
#include <QString>

namespace HandOffMessage {

// Far beyond any path the system takes; a longer message is not a path.
constexpr qsizetype kMaxPathBytes = 64 * 1024;
// The running copy's answer when it took the file.
inline constexpr char kTaken[] = "ok";

QByteArray encode(const QString &path);

enum class Status { Incomplete, Complete, Invalid };
// Reads `received` (everything that came so far). Complete sets `path`; Incomplete waits for
// more; Invalid: a length out of range, bytes past the end, text that is not UTF-8 or holds
// a NUL byte.
Status decode(const QByteArray &received, QString &path);

} // namespace HandOffMessage
