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
#include <optional>
#include <string>
#include <string_view>

class QIODevice;
class QFileDevice;
class QSaveFile;

namespace WholeFile {

// Raises vez::FileRefused (75, the reason naming the cause) when `path` is a file protected
// from writes (an input of the run, the computation log), a FIFO, device or socket that was not
// allowed as a stream, or a link that is not the user's own, or that leads nowhere.
void write(const QString &path, std::string_view content);

// write() in pieces, for output made as it goes (records streamed while files are computed):
// the same refusals when made, each piece written through, and the old file kept until
// commit() (a writer dropped uncommitted leaves it as it was). A stream gets each piece at once.
class Writer {
public:
    explicit Writer(const QString &path);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;
    void append(std::string_view content);
    void commit();

private:
    QString m_path;
    std::unique_ptr<QFileDevice> m_file;
    QSaveFile *m_save = nullptr;  // m_file when it replaces a file; null for a stream
};

// What write() refuses before anything is written: a protected file, a FIFO, device or
// socket not allowed as a stream (vez::FileRefused, naming the kind).
void refuseTarget(const QString &path);
// `path` is never written (device and inode, or the same path while it does not exist yet);
// `what` names it in the refusal ("the computation log").
void protectFromWrites(const QString &path, const QString &what);
// `path` becomes the one file protected as `what` (the file a window computes now): the one
// protected under that name before may be written again. An empty path protects none.
void protectOnly(const QString &path, const QString &what);
// A pipe, terminal or device that the user named for output (-o /dev/stdout, /dev/fd/N) is
// written as a stream; any other FIFO, device or socket where a file should be is refused.
void allowStream(const QString &path);
// Empty, or why `path` is protected from writes.
QString protectedAs(const QString &path);
// True when `a` and `b` are one file: the same device and inode, or the same absolute path.
bool sameTarget(const QString &a, const QString &b);

// Opens the file (the open failure raises the file error: 53, 70, 76, 75) and reads it whole.
// `maxBytes` limits what is read; a bigger file raises vez::FileTooLarge (error 7, out of
// memory, with a reason naming the limit).
std::string read(const QString &path, qint64 maxBytes = std::numeric_limits<qint64>::max());
// Told the bytes of a whole read as they come in, on the reading thread, while the latest are
// still in the processor's cache: a look at every byte costs little there.
class ReadWatch {
public:
    virtual ~ReadWatch() = default;
    // The first `have` bytes are in, at `bytes` (which may move between calls; the bytes do not).
    virtual void arrived(const char *bytes, size_t have) = 0;
    // The read is whole: `size` bytes.
    virtual void ended(const char *bytes, size_t size) = 0;
};
// read(), the watch told of every step.
std::string read(const QString &path, qint64 maxBytes, ReadWatch *watch);
// Raises error 75 (path/file access error, naming the kind) unless `path` is a regular file
// or missing: a FIFO, a device, a socket or a folder is never opened for reading.
void refuseUnlessRegular(const QString &path);
// The reading loop itself, on an open device whose size() is what it should deliver (0 for a
// device of unknown size, read to its end).
std::string readDevice(QIODevice &device, const QString &path, qint64 maxBytes);

// What a whole read delivered: its size and the SHA-256 of those very bytes, taken from the
// buffer the read filled. The records of a computation name these, never what the path holds
// when they are written (the file may have changed after it was read).
struct Fingerprint {
    qint64 size = -1;
    QString sha256;
};
// The fingerprint of the last whole read of `path` in this process, if it was read.
std::optional<Fingerprint> lastRead(const QString &path);
// Forgets the fingerprint of `path` once its record has it: a run over many files keeps none.
void forgetRead(const QString &path);
// Notes the fingerprint of `bytes` read from `path` by other means (standard input).
void noteRead(const QString &path, std::string_view bytes);

// Tests put a device in place of a file here (a device that fails half-way, say); nothing
// else uses it. The opener returns nullptr to let the file be opened as usual.
using Opener = std::function<std::unique_ptr<QIODevice>(const QString &path)>;
void setOpenerForTests(Opener opener);

} // namespace WholeFile
