#include "records/computationlog.h"

#include "records/accountname.h"
#include "records/sha256.h"
#include "source/platformfile.h"
#include "source/programfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QLockFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <cstring>

namespace {

// The end of the log as the next append needs it: its last whole line, and what follows that
// line without a line end (a write that a crash cut short).
struct Tail {
    QByteArray lastLine;
    QByteArray torn;
    bool readable = true;
};

Tail readTail(QFile &file)
{
    Tail tail;
    const qint64 size = file.size();
    qint64 from = size;
    QByteArray bytes;
    // Backwards in steps until the start of the last whole line is in view.
    for (;;) {
        const qint64 step = std::min<qint64>(from, 65536);
        from -= step;
        if (!file.seek(from)) {
            tail.readable = false;
            return tail;
        }
        const QByteArray chunk = file.read(step);
        if (chunk.size() != step) {
            tail.readable = false;
            return tail;
        }
        bytes.prepend(chunk);
        const qsizetype lastEnd = bytes.lastIndexOf('\n');
        if (lastEnd >= 0) {
            const qsizetype start = lastEnd > 0 ? bytes.lastIndexOf('\n', lastEnd - 1) + 1 : 0;
            if (start > 0 || from == 0) {
                tail.torn = bytes.mid(lastEnd + 1);
                tail.lastLine = bytes.mid(start, lastEnd - start);
                return tail;
            }
        } else if (from == 0) {
            tail.torn = bytes;  // not one whole line in the log
            return tail;
        }
    }
}

// The next sequence number after `lastLine`; a line that does not say (damaged) counts the
// log's line ends instead, so the numbers still rise.
qint64 nextSequence(QFile &file, const QByteArray &lastLine)
{
    if (lastLine.isEmpty() && file.size() == 0)
        return 1;
    const QJsonObject last = QJsonDocument::fromJson(lastLine).object();
    if (last.value(QLatin1String("seq")).isDouble())
        return qint64(last.value(QLatin1String("seq")).toDouble()) + 1;
    file.seek(0);
    qint64 lines = 0;
    while (!file.atEnd())
        lines += file.read(1 << 20).count('\n');
    return lines + 1;
}

QString reason(const QFileDevice &file)
{
    return file.errorString().isEmpty() ? QStringLiteral("unknown error") : file.errorString();
}

} // namespace

ComputationLog::ComputationLog(const QString &path) : m_path(path) {}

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
    Appended out;
    const auto fail = [&](const QString &why) {
        out.ok = false;
        out.warning = QStringLiteral("The computation log %1 could not be written: %2").arg(QDir::toNativeSeparators(m_path), why);
        return out;
    };
    const QFileInfo info(m_path);
    if (!QDir().mkpath(info.absolutePath()))
        return fail(QStringLiteral("its folder cannot be created"));

    // Beside the log, never in the shared temporary folder, where another account could hold it.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs))
        return fail(lock.error() == QLockFile::LockFailedError
                        ? QStringLiteral("another program holds its lock")
                        : QStringLiteral("its lock file cannot be created"));

    QFile file(m_path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return fail(reason(file));
    const Tail tail = readTail(file);
    if (!tail.readable)
        return fail(reason(file));

    QJsonObject entry = fields;
    out.sequence = nextSequence(file, tail.lastLine);
    entry.insert(QStringLiteral("seq"), double(out.sequence));
    const QDateTime now = QDateTime::currentDateTime();
    entry.insert(QStringLiteral("time"), now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate));
    entry.insert(QStringLiteral("user"), userName());
    entry.insert(QStringLiteral("host"), hostName());
    entry.insert(QStringLiteral("program"), QStringLiteral("KALORIX II"));
    entry.insert(QStringLiteral("version"), QStringLiteral("2.0"));
    entry.insert(QStringLiteral("prev"), tail.lastLine.isEmpty() ? noPrevious : lineHash(tail.lastLine));
    QByteArray bytes;
    if (!tail.torn.isEmpty()) {
        // A write cut short by a crash: it stays as it is, on a line of its own, and this line
        // names it, so that the check can tell it from a line put in by hand.
        entry.insert(QStringLiteral("torn"), lineHash(tail.torn));
        bytes += '\n';
    }
    const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact);
    bytes += line + '\n';
    // One write of the whole line: the log is opened for appending, so it lands at the end.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(reason(file));
    if (!PlatformFile::syncToDisk(file.handle()))
        return fail(QString::fromLocal8Bit(std::strerror(PlatformFile::lastError())));
    out.ok = true;
    out.sha256 = lineHash(line);
    out.time = now;
    return out;
}
