/*
 * Wraps the system calls for the program's own files: opening a file with fixed rights, locking,
 * reading at an offset, writing in full, truncating and checking that the file is still linked,
 * plus helpers that classify paths and errno codes. openOwnFile returns an OwnFile holding either
 * a handle or an error code with a worded problem; the other calls then work on that handle. On
 * POSIX names pass through FileNames::toBytes and links, FIFOs and foreign owners are checked; on
 * Windows names go in as UTF-16 and the ownership, privacy and locking calls give fixed answers.
 */
#include "fileio/platformfile.h"

#include "fileio/filenames.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdint>
#include <cstring>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#ifdef _WIN32
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace PlatformFile {

int lastError() { return errno; }

bool isDiskFull(int code)
{
    // A file grown past its size limit (EFBIG) and a used-up quota (EDQUOT) are reported as a full
    // disk too.
    if (code == ENOSPC || code == EFBIG)
        return true;
#ifdef EDQUOT
    if (code == EDQUOT)
        return true;
#endif
    return false;
}

bool isAccessDenied(int code) { return code == EACCES || code == EPERM || code == EROFS; }

QString errorText(int code)
{
    if (isDiskFull(code))
        return QStringLiteral("the disk is full");
    // Code 0 stands for no recorded system error, so strerror is not asked about it.
    return code == 0 ? QStringLiteral("unknown error") : QString::fromLocal8Bit(std::strerror(code));
}

void adviseLargePages(void *bytes, size_t size)
{
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    // 2 MB pages: ranges under 4 MB are skipped, and only the whole 2 MB pages inside the range
    // are advised, e.g. 5 MB from address 1 MB gives from = 2 MB, to = 6 MB, 4 MB advised.
    constexpr uintptr_t kLarge = uintptr_t(2) << 20;
    if (size < 2 * kLarge)
        return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(bytes) + kLarge - 1) & ~(kLarge - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(bytes) + size) & ~(kLarge - 1);
    if (to > from)
        madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)bytes;
    (void)size;
#endif
}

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
    // Kind::Other, and any value outside the enum, end up here.
    return "not a regular file";
}

#ifdef _WIN32

// One user per session there: the folders are the user's profile's, and the pipes are the
// session's own.
unsigned userId() { return 0; }
// On Windows every existing path counts as the user's, any non-empty path as private, and every
// pipe peer as user 0.
bool ownedByUser(const QString &path) { return QFile::exists(path); }
bool isPrivateFolder(const QString &path) { return !path.isEmpty(); }
bool makePrivateFolder(const QString &path) { return QDir().mkpath(path); }
std::optional<unsigned> peerUserId(qintptr) { return 0u; }

Kind kindOf(const QString &path)
{
    struct _stat64 st;
    if (_wstat64(reinterpret_cast<const wchar_t *>(path.utf16()), &st) != 0)
        return Kind::Missing;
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
    // Canonical paths are empty for missing files, so two missing paths would compare equal; the
    // exists check rules that out.
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath() && QFileInfo::exists(a);
}

OwnFile openOwnFile(const QString &path, bool write, Create create)
{
    // _O_APPEND sends every write to the end of the file.
    int flags = _O_BINARY | (write ? _O_RDWR | _O_APPEND : _O_RDONLY);
    if (create != Create::Never)
        flags |= _O_CREAT;
    if (create == Create::MustBeNew)
        flags |= _O_EXCL;
    OwnFile f;
    // _SH_DENYNO lets other opens share the file; on failure errno holds the cause.
    if (_wsopen_s(&f.handle, reinterpret_cast<const wchar_t *>(path.utf16()), flags, _SH_DENYNO,
                  _S_IREAD | _S_IWRITE) != 0) {
        f.handle = -1;
        f.error = errno;
        f.problem = errorText(f.error);
    }
    return f;
}
void closeHandle(int handle) { _close(handle); }
bool lockHandle(int, int) { return true; }  // the share mode and one user per session
qint64 sizeOfHandle(int handle) { return _filelengthi64(handle); }
qint64 readAt(int handle, char *data, qint64 n, qint64 offset)
{
    if (_lseeki64(handle, offset, SEEK_SET) < 0)
        return -1;
    // A single _read, which may return fewer bytes than asked for, unlike the POSIX readAt that
    // loops.
    return _read(handle, data, unsigned(n));
}
bool writeWhole(int handle, const char *data, qint64 n)
{
    while (n > 0) {
        // Written in pieces of at most 1 GB, as _write takes an unsigned count.
        const int w = _write(handle, data, unsigned(std::min<qint64>(n, 1 << 30)));
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}
bool truncateHandle(int handle) { return _chsize_s(handle, 0) == 0; }
bool stillLinked(int) { return true; }

#else

namespace {

bool statOf(const QString &path, struct stat &st, bool followLink)
{
    const QByteArray name = FileNames::toBytes(path);
    // lstat reports a link itself, stat the file it leads to.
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
    // Private means a real folder, not a link to one, owned by the effective user, with no group
    // or other rights at all.
    return !path.isEmpty() && statOf(path, st, false) && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && (st.st_mode & 077) == 0;
}

bool makePrivateFolder(const QString &path)
{
    // An existing folder is taken only as it is: never made private after the fact, since
    // someone else may have made it.
    ::mkdir(FileNames::toBytes(path).constData(), 0700);
    return isPrivateFolder(path);
}

std::optional<unsigned> peerUserId(qintptr socket)
{
#ifdef SO_PEERCRED
    struct ucred cred {};
    socklen_t length = sizeof cred;
    // SO_PEERCRED gives the uid of the process at the other end; an answer of the wrong length is
    // refused.
    if (::getsockopt(int(socket), SOL_SOCKET, SO_PEERCRED, &cred, &length) != 0 || length != sizeof cred)
        return std::nullopt;
    return unsigned(cred.uid);
#else
    uid_t uid = 0;
    gid_t gid = 0;
    // Without SO_PEERCRED, getpeereid gives the same user id.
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
    return statOf(a, sa, true) && statOf(b, sb, true) && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OwnFile openOwnFile(const QString &path, bool write, Create create)
{
    OwnFile f;
    const QByteArray name = FileNames::toBytes(path);
    const QFileInfo info(path);
    struct stat folder;
    // A folder shared by its group (setgid) shares the program's files with that group.
    const bool groupFolder = statOf(info.absolutePath(), folder, true) && (folder.st_mode & S_ISGID);
    const mode_t mode = groupFolder ? 0660 : 0600;
    // O_NONBLOCK: the open of a FIFO put in the file's place returns at once, to be refused.
    int flags = (write ? O_RDWR | O_APPEND : O_RDONLY) | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
    if (create != Create::Never)
        flags |= O_CREAT;
    if (create == Create::MustBeNew)
        flags |= O_EXCL;
    const auto refused = [&](int code, const QString &why) {
        if (f.handle >= 0)
            ::close(f.handle);
        f.handle = -1;
        f.error = code;
        f.problem = why;
        return f;
    };
    f.handle = ::open(name.constData(), flags, mode);
    // MustBeNew never follows a link: it asks for a new file under that name.
    if (f.handle < 0 && errno == ELOOP && create != Create::MustBeNew) {
        // A link: followed only when it and the file it leads to are the user's own.
        const QString target = info.canonicalFilePath();
        if (!ownedByUser(path) || target.isEmpty() || !ownedByUser(target))
            return refused(0, QStringLiteral("it is a link to %1, which is not the user's own file: it is not followed")
                                  .arg(info.symLinkTarget()));
        // O_CREAT is dropped: the target already exists, since canonicalFilePath found it.
        f.handle = ::open(FileNames::toBytes(target).constData(), flags & ~O_CREAT, mode);
    }
    if (f.handle < 0)
        return refused(errno, errorText(errno));
    struct stat st;
    // The checks below use the opened handle rather than the name, so they see the very file that
    // was opened.
    if (::fstat(f.handle, &st) != 0)
        return refused(errno, errorText(errno));
    if (!S_ISREG(st.st_mode))
        return refused(0, QStringLiteral("it is %1, not a regular file").arg(QLatin1String(kindName(kindOfMode(st.st_mode)))));
    // A link count of 0 means the name was removed between the open and the fstat.
    if (st.st_nlink == 0)
        return refused(0, QStringLiteral("it was removed while it was opened"));
    // O_NONBLOCK served only the open; it is cleared so reads and writes block as usual.
    const int keep = ::fcntl(f.handle, F_GETFL);
    ::fcntl(f.handle, F_SETFL, keep & ~O_NONBLOCK);
    // Made now: the rights exactly, whatever the umask took away or let through.
    if (st.st_uid == ::geteuid() && st.st_size == 0 && (st.st_mode & 07777) != mode)
        ::fchmod(f.handle, mode);
    return f;
}

void closeHandle(int handle) { ::close(handle); }

bool lockHandle(int handle, int waitMs)
{
    // Tried at short steps: flock has no wait of its own but "for ever".
    for (int waited = 0;; waited += 20) {
        // A non-blocking exclusive lock, retried every 20 ms: waitMs 50 tries at 0, 20, 40 and 60
        // ms, then gives up; waitMs 0 tries once.
        if (::flock(handle, LOCK_EX | LOCK_NB) == 0)
            return true;
        // Any other error gives up at once.
        if (errno != EWOULDBLOCK && errno != EINTR)
            return false;
        if (waited >= waitMs)
            return false;
        ::usleep(20000);
    }
}

qint64 sizeOfHandle(int handle)
{
    struct stat st;
    return ::fstat(handle, &st) == 0 ? qint64(st.st_size) : -1;
}

qint64 readAt(int handle, char *data, qint64 n, qint64 offset)
{
    qint64 have = 0;
    while (have < n) {
        // pread reads at the offset without moving the file position; looped because one call may
        // return fewer bytes.
        const ssize_t r = ::pread(handle, data + have, size_t(n - have), off_t(offset + have));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            break;
        have += r;
    }
    return have;
}

bool writeWhole(int handle, const char *data, qint64 n)
{
    while (n > 0) {
        const ssize_t w = ::write(handle, data, size_t(n));
        if (w < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes counts as a failure, so the loop cannot spin for ever.
        if (w <= 0)
            return false;
        data += w;
        n -= w;
    }
    return true;
}

// Empties the file; with O_APPEND, later writes start again at 0.
bool truncateHandle(int handle) { return ::ftruncate(handle, 0) == 0; }

bool stillLinked(int handle)
{
    struct stat st;
    // A link count of 0 means the file's name was removed while this handle stayed open.
    return ::fstat(handle, &st) == 0 && st.st_nlink > 0;
}

#endif

} // namespace PlatformFile
