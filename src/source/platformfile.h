#pragma once
// The few calls about files that Qt does not offer, kept in one place: the error code of the
// last failed call, pushing written data to the disk, who owns a file or a folder, the user
// at the other end of a local socket, and what kind of thing a path names.
#include <QString>
#include <optional>

namespace PlatformFile {

// The system's error code of the last failed call (errno), to be read at once after it.
int lastError();
// True when `code` means the disk (or the user's share of it, or the size a process may
// write) is full.
bool isDiskFull(int code);
// True when `code` means access was refused.
bool isAccessDenied(int code);
// Forces the written data of an open file handle to the disk; false on failure.
bool syncToDisk(int handle);

// The user this process runs as.
unsigned userId();
// True when `path` itself (a link is not followed) exists and belongs to this process's user.
bool ownedByUser(const QString &path);
// True when `path` is a real folder (not a link) of this user that nobody else may enter
// (no rights for group or others).
bool isPrivateFolder(const QString &path);
// Creates `path` as a folder only its user may enter; true when it is there and private
// afterwards (made now or before).
bool makePrivateFolder(const QString &path);
// The user at the other end of a connected local socket, when the system says.
std::optional<unsigned> peerUserId(qintptr socket);

// What a path names, as far as reading and writing whole files cares. A link is followed.
enum class Kind { Missing, Regular, Folder, Fifo, CharDevice, BlockDevice, Socket, Other };
Kind kindOf(const QString &path);
// How a message names a kind: "a FIFO (named pipe)", "a device" ...
const char *kindName(Kind kind);
// The same for an open handle (standard output, say).
Kind kindOfHandle(int handle);
// True when both paths name the same file (same device and inode), links followed.
bool sameFile(const QString &a, const QString &b);

} // namespace PlatformFile
