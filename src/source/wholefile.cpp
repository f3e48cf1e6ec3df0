#include "source/wholefile.h"

#include "source/fileerrors.h"
#include "source/platformfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

namespace WholeFile {

namespace {

WholeFile::Opener &opener()
{
    static WholeFile::Opener instance;
    return instance;
}

// The number for a write that failed with the system's error `code`.
[[noreturn]] void writeFailed(const QString &path, int code, const char *step)
{
    const int number = PlatformFile::isDiskFull(code)       ? vez::ErrDiskFull
                       : PlatformFile::isAccessDenied(code) ? vez::ErrPermission
                       : code == EIO                        ? vez::ErrDeviceIO
                                                            : vez::ErrPathFileAccess;
    throw vez::VezError(number, (path + QStringLiteral(": ") + QString::fromLatin1(step) + QStringLiteral(" failed: ")
                                 + QString::fromLatin1(vez::errorDescription(number)))
                                    .toStdString());
}

// Every byte, in steps, each write checked; `cancel` drops what was started before the error.
void writeAll(QFileDevice &file, const QString &path, std::string_view content, const std::function<void()> &cancel)
{
    const auto failed = [&](const char *step) {
        const int code = PlatformFile::lastError();
        cancel();
        writeFailed(path, code, step);
    };
    const char *p = content.data();
    size_t left = content.size();
    while (left > 0) {
        const qint64 chunk = qint64(std::min<size_t>(left, size_t(1) << 20));
        const qint64 written = file.write(p, chunk);
        if (written <= 0)
            failed("writing");
        p += written;
        left -= size_t(written);
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        failed("flushing");
}

// A pipe, a FIFO or a device (standard output, /dev/null) takes the bytes as they come: there
// is no file to replace, and nothing to sync.
void writeStream(const QString &path, std::string_view content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw vez::fileError(path, file.error(), QIODevice::WriteOnly);
    writeAll(file, path, content, [] {});
}

// A link where the file should be (planted in the program's folder, say) would make the program
// overwrite whatever it points to: written through only when the link and the file it leads
// to are both the user's own.
void refuseForeignLink(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return;
    const QString target = info.canonicalFilePath();
    if (PlatformFile::ownedByUser(path) && !target.isEmpty() && PlatformFile::ownedByUser(target))
        return;
    throw vez::FileRefused(vez::ErrPermission, QDir::toNativeSeparators(path).toStdString(),
                           (QDir::toNativeSeparators(path) + QStringLiteral(" is a link to ")
                            + QDir::toNativeSeparators(info.symLinkTarget())
                            + QStringLiteral(", which is not the user's own file: it is not written through."))
                               .toStdString());
}

} // namespace

void refuseUnlessRegular(const QString &path)
{
    // A FIFO would block the open (or the read) for good, and a device never ends: only what
    // holds a file's bytes is read. A missing file is left to the open, which names it.
    const PlatformFile::Kind kind = PlatformFile::kindOf(path);
    if (kind == PlatformFile::Kind::Regular || kind == PlatformFile::Kind::Missing)
        return;
    const char *what = PlatformFile::kindName(kind);
    throw vez::VezError(vez::ErrPathFileAccess, path.toStdString() + ": " + what + ", not a file to read");
}

void write(const QString &path, std::string_view content)
{
    switch (const PlatformFile::Kind kind = PlatformFile::kindOf(path)) {
    case PlatformFile::Kind::Fifo:
    case PlatformFile::Kind::CharDevice:
        writeStream(path, content);
        return;
    case PlatformFile::Kind::Regular:
    case PlatformFile::Kind::Missing:
        break;
    case PlatformFile::Kind::Folder:
        throw vez::fileError(path, QFileDevice::OpenError, QIODevice::WriteOnly);
    default:
        throw vez::VezError(vez::ErrPathFileAccess,
                            path.toStdString() + ": " + PlatformFile::kindName(kind) + ", not a file to write");
    }
    refuseForeignLink(path);
    const QFileInfo info(path);
    // Replacing the file through a temporary would get round a write-protected file.
    if (info.exists() && !info.isWritable())
        throw vez::fileError(path, QFileDevice::PermissionsError, QIODevice::WriteOnly);
    QSaveFile file(path);
    // A writable file in a folder that takes no new file (no room for the temporary) is
    // written in place, as it always was there; everywhere else the old file stays until the
    // new one is whole.
    const QFileInfo folder(info.absolutePath());
    file.setDirectWriteFallback(info.exists() && folder.isDir() && !folder.isWritable());
    // Unbuffered: a write that does not reach the file fails here, not in a later flush that
    // might not say so.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw vez::fileError(path, file.error(), QIODevice::WriteOnly);
    writeAll(file, path, content, [&file] { file.cancelWriting(); });
    if (!PlatformFile::syncToDisk(file.handle())) {
        const int code = PlatformFile::lastError();
        file.cancelWriting();
        writeFailed(path, code, "syncing");
    }
    if (!file.commit())
        throw vez::fileError(path, file.error(), QIODevice::WriteOnly);
}

std::string readDevice(QIODevice &device, const QString &path, qint64 maxBytes)
{
    const qint64 expected = device.isSequential() ? 0 : device.size();
    if (expected > maxBytes)
        throw vez::FileTooLarge(path.toStdString(), (unsigned long long)expected, (unsigned long long)maxBytes);
    std::string out;
    out.resize(size_t(std::max<qint64>(expected, 0)));
    size_t have = 0;
    const auto readError = [&] {
        return vez::VezError(vez::ErrDeviceIO, path.toStdString() + ": " + device.errorString().toStdString());
    };
    for (;;) {
        if (have == out.size()) {
            // Full: the end of the file is usually here. Look with a small read first, so a file
            // read whole is never copied into a buffer of twice its size just to find its end.
            char probe[4096];
            const qint64 n = device.read(probe, qint64(sizeof probe));
            if (n < 0)
                throw readError();
            if (n == 0)
                break;
            // Past the size it had when opened (or a device of unknown size): read on in steps.
            if (qint64(out.size()) + n > maxBytes)
                throw vez::FileTooLarge(path.toStdString(), (unsigned long long)(qint64(out.size()) + n),
                                        (unsigned long long)maxBytes);
            out.append(probe, size_t(n));
            have += size_t(n);
            out.resize(size_t(std::min<qint64>(maxBytes, qint64(out.size()) + (qint64(1) << 16))));
            continue;
        }
        const qint64 n = device.read(out.data() + have, qint64(out.size() - have));
        if (n < 0)
            throw readError();
        if (n == 0)
            break;
        have += size_t(n);
    }
    const QFileDevice *file = qobject_cast<const QFileDevice *>(&device);
    if ((file && file->error() != QFileDevice::NoError) || qint64(have) < expected)
        throw vez::VezError(vez::ErrDeviceIO, path.toStdString() + ": the file could not be read to its end");
    out.resize(have);
    return out;
}

std::string read(const QString &path, qint64 maxBytes)
{
    std::unique_ptr<QIODevice> device = opener() ? opener()(path) : nullptr;
    if (!device) {
        refuseUnlessRegular(path);
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            throw vez::fileError(*file);
        device = std::move(file);
    }
    return readDevice(*device, path, maxBytes);
}

void setOpenerForTests(Opener o) { opener() = std::move(o); }

} // namespace WholeFile
