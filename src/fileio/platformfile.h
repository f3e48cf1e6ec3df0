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
// Asks that the whole large pages within a big buffer not touched yet be backed by large
// pages, where the system gives them on request: filling it then takes a page fault per large
// page instead of one per small page. Only advice: a refusal changes nothing.
void adviseLargePages(void *bytes, size_t size);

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

// Files the program keeps for itself (the computation log, its lock, an entry that waits): opened
// by handle, created with the user's rights only (0600; 0660 in a folder setgid to a group, so
// the group shares it), a link followed only when the link and its target are both the user's,
// and never anything but a regular file (a FIFO in its place is refused, not waited on).
struct OwnFile {
    int handle = -1;
    int error = 0;       // errno of the refusal, 0 when refused for its kind or owner
    QString problem;     // why it was not opened, for a message
    bool ok() const { return handle >= 0; }
};
enum class Create { IfMissing, Never, MustBeNew };
OwnFile openOwnFile(const QString &path, bool write, Create create);
void closeHandle(int handle);
// The kernel's exclusive lock on the whole file (released when the handle closes or the process
// ends), waiting at most `waitMs`; false when another holds it that long.
bool lockHandle(int handle, int waitMs);
qint64 sizeOfHandle(int handle);
// Reads `n` bytes at `offset`; the count read, -1 on failure.
qint64 readAt(int handle, char *data, qint64 n, qint64 offset);
// Writes all of `data`; false on failure (lastError() says why).
bool writeWhole(int handle, const char *data, qint64 n);
// Cuts the file to nothing.
bool truncateHandle(int handle);
// True while the open file still has a name (not removed since it was opened).
bool stillLinked(int handle);
// Why a call failed, in words: "the disk is full" for ENOSPC and its kin, else the system's text.
QString errorText(int code);

} // namespace PlatformFile
