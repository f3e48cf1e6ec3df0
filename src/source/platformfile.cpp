/*
 * Answers PlatformFile's questions with system calls: errno sorted into disk-full and
 * access-denied, fsync or _commit, ownership and privacy by stat against the effective user id, a
 * socket peer's user, and the kind of a path or handle. On Windows the ownership calls reduce to
 * existence, a non-empty path or mkpath, and the peer is user 0. kindOf and sameFile follow links;
 * ownedByUser and isPrivateFolder examine the link itself.
 */
#include "source/platformfile.h"

#include <QFile>
#include <cerrno>

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace PlatformFile {

int lastError() { return errno; }

bool isDiskFull(int code)
{
    // EFBIG counts too: a write past the size a process may write fails like one on a full disk.
    // EDQUOT, the user's quota, is checked only where the system defines it.
    if (code == ENOSPC || code == EFBIG)
        return true;
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return false;
}

bool isAccessDenied(int code) { return code == EACCES || code == EPERM || code == EROFS; }

bool syncToDisk(int handle)
{
#ifdef _WIN32
    return _commit(handle) == 0;
#else
    return ::fsync(handle) == 0;
#endif
}

const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Missing: return "missing";
    case Kind::Regular: return "a file";
    case Kind::Folder: return "a folder";
    case Kind::Fifo: return "a FIFO (named pipe)";
    case Kind::CharDevice:
    case Kind::BlockDevice: return "a device";
    case Kind::Socket: return "a socket";
    case Kind::Other: break;
    }
    return "not a regular file";
}

#ifdef _WIN32

// One user per session there: the folders are the user's profile's, and the pipes are the
// session's own.
unsigned userId() { return 0; }
bool ownedByUser(const QString &path) { return QFile::exists(path); }
bool isPrivateFolder(const QString &path) { return !path.isEmpty(); }
bool makePrivateFolder(const QString &path) { return QDir().mkpath(path); }
std::optional<unsigned> peerUserId(qintptr) { return 0u; }

Kind kindOf(const QString &path)
{
    struct _stat64 st;
    if (_wstat64(reinterpret_cast<const wchar_t *>(path.utf16()), &st) != 0)
        return Kind::Missing;
    // Only a folder and a regular file are told apart here; a FIFO or a device comes out as Other.
    if (st.st_mode & _S_IFDIR)
        return Kind::Folder;
    return (st.st_mode & _S_IFREG) ? Kind::Regular : Kind::Other;
}

Kind kindOfHandle(int handle)
{
    struct _stat64 st;
    if (_fstat64(handle, &st) != 0)
        return Kind::Missing;
    return (st.st_mode & _S_IFREG) ? Kind::Regular : Kind::Other;
}

bool sameFile(const QString &a, const QString &b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath() && QFileInfo::exists(a);
}

#else

namespace {

// followLink picks stat, which reads the link's target, or lstat, which reads the link; false when
// the path cannot be examined.
bool statOf(const QString &path, struct stat &st, bool followLink)
{
    const QByteArray name = QFile::encodeName(path);
    return (followLink ? ::stat(name.constData(), &st) : ::lstat(name.constData(), &st)) == 0;
}

Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::Regular;
    if (S_ISDIR(mode))
        return Kind::Folder;
    if (S_ISFIFO(mode))
        return Kind::Fifo;
    if (S_ISCHR(mode))
        return Kind::CharDevice;
    if (S_ISBLK(mode))
        return Kind::BlockDevice;
    if (S_ISSOCK(mode))
        return Kind::Socket;
    return Kind::Other;
}

} // namespace

unsigned userId() { return unsigned(::geteuid()); }

bool ownedByUser(const QString &path)
{
    struct stat st;
    return statOf(path, st, false) && st.st_uid == ::geteuid();
}

bool isPrivateFolder(const QString &path)
{
    struct stat st;
    // The mask 077 covers every right of group and others, so mode 0700 passes and 0750 fails;
    // lstat makes a link to a folder fail S_ISDIR.
    return !path.isEmpty() && statOf(path, st, false) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString &path)
{
    // An existing folder is taken only as it is: never made private after the fact, since
    // someone else may have made it.
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return isPrivateFolder(path);
}

std::optional<unsigned> peerUserId(qintptr socket)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t length = sizeof cred;
    // A reply shorter than struct ucred counts as no answer.
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return std::nullopt;
    return unsigned(cred.uid);
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(int(socket), &uid, &gid) != 0)
        return std::nullopt;
    return unsigned(uid);
#endif
}

Kind kindOf(const QString &path)
{
    struct stat st;
    return statOf(path, st, true) ? kindOfMode(st.st_mode) : Kind::Missing;
}

Kind kindOfHandle(int handle)
{
    struct stat st;
    return ::fstat(handle, &st) == 0 ? kindOfMode(st.st_mode) : Kind::Missing;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat sa, sb;
    // Device and inode together name one file, so a link and its target compare equal; a missing
    // path gives false.
    return statOf(a, sa, true) && statOf(b, sb, true) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

#endif

} // namespace PlatformFile
