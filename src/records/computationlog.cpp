#include "records/computationlog.h"

#include "records/accountname.h"
#include "fileio/sha256.h"
#include "fileio/platformfile.h"
#include "source/programfolder.h"
#include "fileio/wholefile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>
#include <QSysInfo>
#include <atomic>
#include <cerrno>
#include <memory>

namespace {

using PlatformFile::OwnFile;

// An open handle, closed (and so unlocked) when it goes.
struct Handle {
    OwnFile file;
    explicit Handle(OwnFile f) : file(std::move(f)) {}
    ~Handle()
    {
        if (file.ok())
            PlatformFile::closeHandle(file.handle);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    int fd() const { return file.handle; }
};

// The end of the log as the next append needs it: its last entry, and what follows that
// entry without a line end (a write that a crash cut short).
struct Tail {
    QByteArray lastLine;
    QByteArray torn;
    bool lastHasNoEnd = false;  // the last entry is whole but its line end is missing
    bool readable = true;
};

bool isEntry(const QByteArray &line)
{
    const QJsonObject o = QJsonDocument::fromJson(line).object();
    return o.value(QLatin1String("seq")).isDouble() && o.value(QLatin1String("prev")).isString();
}

// Backwards in steps until the start of the last whole line is in view. The steps are kept
// apart and joined once: the cost is linear in the length of the last line, however long.
Tail readTail(int fd)
{
    Tail tail;
    const qint64 size = PlatformFile::sizeOfHandle(fd);
    if (size < 0) {
        tail.readable = false;
        return tail;
    }
    std::vector<QByteArray> chunks;  // last first
    qint64 from = size;
    qint64 lineEnds = 0;  // seen so far, from the end
    qint64 lastEnd = -1, start = -1;  // absolute offsets
    while (from > 0 && start < 0) {
        const qint64 step = std::min<qint64>(from, 65536);
        from -= step;
        QByteArray chunk(step, Qt::Uninitialized);
        if (PlatformFile::readAt(fd, chunk.data(), step, from) != step) {
            tail.readable = false;
            return tail;
        }
        for (qint64 i = step - 1; i >= 0 && start < 0; --i) {
            if (chunk[i] != '\n')
                continue;
            if (++lineEnds == 1)
                lastEnd = from + i;
            else
                start = from + i + 1;
        }
        chunks.push_back(std::move(chunk));
    }
    if (start < 0)
        start = 0;
    QByteArray bytes;
    bytes.reserve(size - from);
    for (auto it = chunks.rbegin(); it != chunks.rend(); ++it)
        bytes += *it;
    const qint64 base = from;
    if (lastEnd < 0) {
        tail.torn = bytes;  // not one whole line in the log
    } else {
        tail.lastLine = bytes.mid(start - base, lastEnd - start);
        tail.torn = bytes.mid(lastEnd + 1 - base);
    }
    // A whole entry whose line end is missing is the last entry: the next one goes on from it.
    if (!tail.torn.isEmpty() && isEntry(tail.torn)) {
        tail.lastLine = tail.torn;
        tail.torn.clear();
        tail.lastHasNoEnd = true;
    }
    return tail;
}

// The next sequence number after `lastLine`; a line that does not say (damaged) counts the
// log's line ends instead, so the numbers still rise.
qint64 nextSequence(int fd, const Tail &tail)
{
    if (PlatformFile::sizeOfHandle(fd) == 0)
        return 1;
    const QJsonObject last = QJsonDocument::fromJson(tail.lastLine).object();
    if (last.value(QLatin1String("seq")).isDouble())
        return qint64(last.value(QLatin1String("seq")).toDouble()) + 1;
    qint64 lines = 0;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0;;) {
        const qint64 n = PlatformFile::readAt(fd, buffer.data(), buffer.size(), at);
        if (n <= 0)
            break;
        lines += QByteArrayView(buffer.constData(), n).count('\n');
        at += n;
    }
    return lines + 1;
}

QString shown(const QString &path) { return QDir::toNativeSeparators(path); }

// An entry's line: compact JSON, with the bidi and C1 control characters that JSON lets stand
// as they are written as \u escapes, so the log keeps the real name (History reopens it) and
// no display of the raw line reads backwards.
QByteArray jsonLine(const QJsonObject &entry)
{
    const QByteArray json = QJsonDocument(entry).toJson(QJsonDocument::Compact);
    QByteArray out;
    out.reserve(json.size());
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto b = static_cast<unsigned char>(json[i]);
        const auto next = [&](qsizetype k) { return i + k < json.size() ? static_cast<unsigned char>(json[i + k]) : 0; };
        unsigned code = 0;
        qsizetype length = 0;
        if (b == 0xC2 && next(1) >= 0x80 && next(1) < 0xA0) {
            code = next(1);
            length = 2;
        } else if (b == 0xE2 && next(1) == 0x80 && (next(2) == 0x8E || next(2) == 0x8F || (next(2) >= 0xAA && next(2) <= 0xAE))) {
            code = 0x2000 + (next(2) - 0x80);
            length = 3;
        } else if (b == 0xE2 && next(1) == 0x81 && next(2) >= 0xA6 && next(2) <= 0xA9) {
            code = 0x2040 + (next(2) - 0x80);
            length = 3;
        }
        if (length == 0) {
            out += char(b);
            continue;
        }
        out += QByteArray("\\u") + QByteArray::number(code, 16).rightJustified(4, '0');
        i += length - 1;
    }
    return out;
}

} // namespace

ComputationLog::ComputationLog(const QString &path) : m_path(path)
{
    // Whatever else the program writes, it never writes over its log.
    WholeFile::protectFromWrites(m_path, QStringLiteral("the computation log"));
    WholeFile::protectFromWrites(m_path + QStringLiteral(".lock"), QStringLiteral("the computation log's lock"));
}

QString ComputationLog::defaultPath(const QStringList &arguments)
{
    QString folder = vez::ProgramFolder::homeArgument(arguments);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VEZ_HOME");
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir::toNativeSeparators(QDir(folder).absoluteFilePath(fileName));
}

QString ComputationLog::userName() { return accountName(); }

QString ComputationLog::hostName() { return QSysInfo::machineHostName(); }

QString ComputationLog::lineHash(const QByteArray &line)
{
    return Sha256::hexOf(line);
}

ComputationLog::Appended ComputationLog::append(const QJsonObject &fields) const
{
    return appendAll({fields}).front();
}

namespace {

// Entries that could not wait for the log's lock, kept in the user's private state folder
// until the next append: read and cleared under their own lock, so an entry parked while they
// are taken goes into a new file instead of being cut away.
struct Pending {
    std::unique_ptr<Handle> file;
    std::vector<QJsonObject> entries;
};

Pending takePending(const QString &path)
{
    Pending p;
    if (!QFileInfo::exists(path))
        return p;
    p.file = std::make_unique<Handle>(PlatformFile::openOwnFile(path, true, PlatformFile::Create::Never));
    if (!p.file->file.ok() || !PlatformFile::lockHandle(p.file->fd(), ComputationLog::lockWaitMs())) {
        p.file.reset();
        return p;
    }
    const qint64 size = PlatformFile::sizeOfHandle(p.file->fd());
    QByteArray bytes(std::max<qint64>(size, 0), Qt::Uninitialized);
    if (PlatformFile::readAt(p.file->fd(), bytes.data(), bytes.size(), 0) != bytes.size()) {
        p.file.reset();
        return p;
    }
    for (const QByteArray &line : bytes.split('\n'))
        if (const QJsonDocument doc = QJsonDocument::fromJson(line); doc.isObject())
            p.entries.push_back(doc.object());
    return p;
}

void clearPending(Pending &p, const QString &path)
{
    if (!p.file)
        return;
    QFile::remove(path);
    PlatformFile::truncateHandle(p.file->fd());
    p.file.reset();
}

// Parks `entries` in the pending file; empty, or why that failed.
QString park(const QString &path, const std::vector<QJsonObject> &entries)
{
    if (!QDir().mkpath(QFileInfo(QFileInfo(path).absolutePath()).absolutePath())
        || !PlatformFile::makePrivateFolder(QFileInfo(path).absolutePath()))
        return QStringLiteral("the folder %1 is not the user's private folder").arg(shown(QFileInfo(path).absolutePath()));
    QByteArray bytes;
    for (const QJsonObject &e : entries)
        bytes += jsonLine(e) + '\n';
    for (int attempt = 0; attempt < 3; ++attempt) {
        Handle file(PlatformFile::openOwnFile(path, true, PlatformFile::Create::MustBeNew));
        if (!file.file.ok() && file.file.error == EEXIST)
            file.file = PlatformFile::openOwnFile(path, true, PlatformFile::Create::Never);
        if (!file.file.ok())
            return file.file.problem;
        if (!PlatformFile::lockHandle(file.fd(), ComputationLog::lockWaitMs()))
            return QStringLiteral("its lock is held");
        if (!PlatformFile::stillLinked(file.fd()))
            continue;  // taken into the log meanwhile: a new file
        if (!PlatformFile::writeWhole(file.fd(), bytes.constData(), bytes.size()) || !PlatformFile::syncToDisk(file.fd()))
            return PlatformFile::errorText(PlatformFile::lastError());
        return QString();
    }
    return QStringLiteral("it kept being taken");
}

} // namespace

namespace {
std::atomic<int> lockWait{ComputationLog::kLockWaitMs};
}

int ComputationLog::lockWaitMs() { return lockWait.load(); }

void ComputationLog::setLockWaitForTests(int ms) { lockWait = ms; }

QString ComputationLog::pendingPath() const
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || QDir::isRelativePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString log = QFileInfo(m_path).absoluteFilePath();
    return QDir(state).filePath(QStringLiteral("kalorix-ii/pending-") + Sha256::hexOf(log.toUtf8()).left(16)
                                + QStringLiteral(".jsonl"));
}

std::vector<ComputationLog::Appended> ComputationLog::appendAll(const std::vector<QJsonObject> &entries) const
{
    std::vector<Appended> out(entries.size());
    const auto fail = [&](const QString &why) {
        for (Appended &a : out) {
            a = Appended();
            a.warning = QStringLiteral("The computation log %1 could not be written: %2").arg(shown(m_path), why);
        }
        return out;
    };
    if (entries.empty())
        return out;
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("its folder cannot be created"));

    // Who, when, where: as of the computation, even when the entry has to wait.
    const QDateTime now = QDateTime::currentDateTime();
    std::vector<QJsonObject> stamped;
    for (QJsonObject entry : entries) {
        entry.insert(QStringLiteral("time"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
        entry.insert(QStringLiteral("user"), userName());
        entry.insert(QStringLiteral("host"), hostName());
        entry.insert(QStringLiteral("program"), QStringLiteral("KALORIX II"));
        entry.insert(QStringLiteral("version"), QStringLiteral("2.0"));
        stamped.push_back(entry);
    }

    // The kernel's lock on a file beside the log (never in the shared temporary folder): a
    // process's end releases it, and a file put there by someone else holds nothing.
    const Handle lock(PlatformFile::openOwnFile(m_path + QStringLiteral(".lock"), false, PlatformFile::Create::IfMissing));
    if (!lock.file.ok())
        return fail(QStringLiteral("its lock file %1: %2").arg(shown(m_path + QStringLiteral(".lock")), lock.file.problem));
    if (!PlatformFile::lockHandle(lock.fd(), lockWaitMs())) {
        const QString pending = pendingPath();
        if (const QString why = park(pending, stamped); !why.isEmpty())
            return fail(QStringLiteral("another program holds its lock, and the entry could not wait in %1: %2")
                            .arg(shown(pending), why));
        return fail(QStringLiteral("another program holds its lock; the entry waits in %1 and goes into the log "
                                   "with the next computation")
                        .arg(shown(pending)));
    }

    const Handle file(PlatformFile::openOwnFile(m_path, true, PlatformFile::Create::IfMissing));
    if (!file.file.ok())
        return fail(file.file.problem);
    const Tail tail = readTail(file.fd());
    if (!tail.readable)
        return fail(PlatformFile::errorText(PlatformFile::lastError()));

    const QString pendingFile = pendingPath();
    Pending pending = takePending(pendingFile);
    std::vector<QJsonObject> all = pending.entries;
    const size_t own = all.size();
    all.insert(all.end(), stamped.begin(), stamped.end());

    qint64 sequence = nextSequence(file.fd(), tail);
    QString prev = tail.lastLine.isEmpty() ? noPrevious : lineHash(tail.lastLine);
    // A last entry whose line end is missing is whole: its line is ended first.
    QByteArray bytes = tail.lastHasNoEnd ? QByteArray("\n") : QByteArray();
    for (size_t i = 0; i < all.size(); ++i) {
        QJsonObject entry = all[i];
        entry.insert(QStringLiteral("seq"), double(sequence));
        entry.insert(QStringLiteral("prev"), prev);
        entry.remove(QStringLiteral("torn"));
        if (i == 0 && !tail.torn.isEmpty()) {
            // A write cut short by a crash: it stays as it is, on a line of its own, and this
            // line names it, so that the check can tell it from a line put in by hand.
            entry.insert(QStringLiteral("torn"), lineHash(tail.torn));
            bytes += '\n';
        }
        const QByteArray line = jsonLine(entry);
        bytes += line + '\n';
        prev = lineHash(line);
        if (i >= own) {
            const QDateTime time = QDateTime::fromString(entry.value(QLatin1String("time")).toString(), Qt::ISODate);
            out[i - own] = Appended{true, sequence, prev, time.isValid() ? time : now, QString(), QString()};
        }
        ++sequence;
    }
    // One write of the whole lines: the log is opened for appending, so they land at its end.
    if (!PlatformFile::writeWhole(file.fd(), bytes.constData(), bytes.size()))
        return fail(PlatformFile::errorText(PlatformFile::lastError()));
    if (!PlatformFile::syncToDisk(file.fd()))
        return fail(PlatformFile::errorText(PlatformFile::lastError()));
    clearPending(pending, pendingFile);
    if (const qint64 longest = std::max(tail.lastLine.size(), tail.torn.size()); longest > kLongestOwnLine)
        for (Appended &a : out)
            a.notice = QStringLiteral("The computation log %1 ends in a line of %2 bytes, which this program never "
                                      "writes (its lines stay under 64 KB): another program wrote to the log")
                           .arg(shown(m_path))
                           .arg(longest);
    return out;
}
