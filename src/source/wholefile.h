#pragma once
// Whole files in and out, with every step checked.
//
// Writing: the new content goes to a temporary file in the same folder; every write, the flush
// and the sync to disk are checked, and only then does it take the old file's place. A failure
// (a full disk, a folder without write access) leaves the old file as it was and names the
// cause: 61 disk full, 70 permission denied, 76 the folder is gone, 75 anything else. (A
// writable file in a folder that takes no new file is written in place: there is no room
// for the temporary.)
//
// Reading: the whole content, and a read that fails or ends short of the file's size is an
// error (57, device I/O error), never a shorter text.
#include "engine/vezerror.h"

#include <QString>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

class QIODevice;

namespace WholeFile {

void write(const QString &path, std::string_view content);

// Opens the file (the open failure raises the file error: 53, 70, 76, 75) and reads it whole.
// `maxBytes` limits what is read; a bigger file raises vez::FileTooLarge (error 7, out of
// memory, with a reason naming the limit).
std::string read(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());
// Raises error 75 (path/file access error, naming the kind) unless `path` is a regular file
// or missing: a FIFO, a device, a socket or a folder is never opened for reading.
void refuseUnlessRegular(const QString &path);
// The reading loop itself, on an open device whose size() is what it should deliver (0 for a
// device of unknown size, read to its end).
std::string readDevice(QIODevice &device, const QString &path, qint64 maxBytes);

// Tests put a device in place of a file here (a device that fails half-way, say); nothing
// else uses it. The opener returns nullptr to let the file be opened as usual.
using Opener = std::function<std::unique_ptr<QIODevice>(const QString &path)>;
void setOpenerForTests(Opener opener);

} // namespace WholeFile
