/*
 * Turns failed Qt file operations and std::filesystem errors into the engine's error numbers and
 * wraps them in VezError with the native path and a reason. Qt errors raised on a file that was
 * already open map straight to a number; the rest are diagnosed by numberFromDisk, which inspects
 * the path after the failure. The filesystem overload maps errc values and checks the parent
 * folder to tell a missing file from a missing folder.
 */
#include "fileio/fileerrors.h"

#include <QDir>
#include <QFileInfo>

namespace vez {

namespace {

// What the disk says about a path that could not be opened in `mode`.
int numberFromDisk(const QString &path, QIODevice::OpenMode mode)
{
    const QFileInfo info(path);
    // The folder is checked first: when it is missing the file is missing too, and 76 names the
    // cause more precisely.
    if (!info.absoluteDir().exists())
        return ErrPathNotFound;
    if (info.isDir())
        return ErrPathFileAccess;
    // True for WriteOnly or Append, which includes ReadWrite.
    const bool writing = mode & (QIODevice::WriteOnly | QIODevice::Append);
    if (!info.exists())
        return writing ? ErrPermission : ErrFileNotFound; // a folder that refuses a new file
    if ((mode & QIODevice::ReadOnly) && !info.isReadable())
        return ErrPermission;
    if (writing && !info.isWritable())
        return ErrPermission;
    // The file exists and the rights asked for are present, so no cause is found and 75 is the
    // fallback.
    return ErrPathFileAccess;
}

std::string describe(const QString &path, const QString &reason)
{
    return (QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason).toStdString();
}

} // namespace

int fileErrorNumber(const QString &path, QFileDevice::FileError error, QIODevice::OpenMode mode)
{
    switch (error) {
    case QFileDevice::PermissionsError:
        return ErrPermission;
    case QFileDevice::ReadError:
    case QFileDevice::WriteError:
    case QFileDevice::ResourceError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
        return ErrPathFileAccess; // the file was there; reading or writing it failed
    default:
        break; // "could not open", "could not remove" ...: ask the disk why
    }
    return numberFromDisk(path, mode);
}

VezError fileError(const QString &path, QFileDevice::FileError error, QIODevice::OpenMode mode)
{
    const int number = fileErrorNumber(path, error, mode);
    // Only a FileError code is at hand here, so the detail carries the fixed description; the
    // QFileDevice overload below uses Qt's own errorString instead.
    return VezError(number, describe(path, QString::fromLatin1(errorDescription(number))));
}

VezError fileError(const QFileDevice &file, QIODevice::OpenMode mode)
{
    const int number = fileErrorNumber(file.fileName(), file.error(), mode);
    return VezError(number, describe(file.fileName(), file.errorString()));
}

int fileErrorNumber(const std::filesystem::path &path, const std::error_code &code)
{
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted
        || code == std::errc::read_only_file_system)
        return ErrPermission;
    // A part of the path is a file where a folder was expected, so the path itself is wrong.
    if (code == std::errc::not_a_directory)
        return ErrPathNotFound;
    if (code == std::errc::no_such_file_or_directory) {
        std::error_code ignored;
        // A bare name such as "a.csv" has no parent path, so the current folder is checked; the
        // error_code overload of is_directory returns false rather than throwing when the parent
        // cannot be inspected.
        const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
        return std::filesystem::is_directory(parent, ignored) ? ErrFileNotFound : ErrPathNotFound;
    }
    return ErrPathFileAccess;
}

VezError fileError(const std::filesystem::filesystem_error &error)
{
    return VezError(fileErrorNumber(error.path1(), error.code()), error.what());
}

} // namespace vez
