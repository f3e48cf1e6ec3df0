#pragma once
// Turns a failed file operation into the error number the error report prints:
// 53 the file is missing, 76 its folder is missing, 70 access is refused, 75 anything else.
// Qt only says "could not open", so the cause is read back from the disk.
#include "engine/vezerror.h"

#include <QFileDevice>
#include <QString>
#include <filesystem>
#include <system_error>

namespace vez {

int fileErrorNumber(const QString &path, QFileDevice::FileError error,
                    QIODevice::OpenMode mode = QIODevice::ReadOnly);
VezError fileError(const QString &path, QFileDevice::FileError error,
                   QIODevice::OpenMode mode = QIODevice::ReadOnly);
// Convenience for a QFile whose open (or read, or write) failed.
VezError fileError(const QFileDevice &file, QIODevice::OpenMode mode = QIODevice::ReadOnly);

int fileErrorNumber(const std::filesystem::path &path, const std::error_code &code);
VezError fileError(const std::filesystem::filesystem_error &error);

} // namespace vez
