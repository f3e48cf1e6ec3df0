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
    return appendAll({fields}).front();
}

std::vector<ComputationLog::Appended> ComputationLog::appendAll(const std::vector<QJsonObject> &entries) const
{
    std::vector<Appended> out(entries.size());
    const auto fail = [&](const QString &why) {
        for (Appended &a : out) {
            a = Appended();
            a.warning = QStringLiteral("The computation log %1 could not be written: %2").arg(QDir::toNativeSeparators(m_path), why);
        }
        return out;
    };
    if (entries.empty())
        return out;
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

    qint64 sequence = nextSequence(file, tail.lastLine);
    QString prev = tail.lastLine.isEmpty() ? noPrevious : lineHash(tail.lastLine);
    const QDateTime now = QDateTime::currentDateTime();
    const QString time = now.toOffsetFromUtc(now.offsetFromUtc()).toString(Qt::ISODate);
    QByteArray bytes;
    for (size_t i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i];
        entry.insert(QStringLiteral("seq"), double(sequence));
        entry.insert(QStringLiteral("time"), time);
        entry.insert(QStringLiteral("user"), userName());
        entry.insert(QStringLiteral("host"), hostName());
        entry.insert(QStringLiteral("program"), QStringLiteral("KALORIX II"));
        entry.insert(QStringLiteral("version"), QStringLiteral("2.0"));
        entry.insert(QStringLiteral("prev"), prev);
        if (i == 0 && !tail.torn.isEmpty()) {
            // A write cut short by a crash: it stays as it is, on a line of its own, and this
            // line names it, so that the check can tell it from a line put in by hand.
            entry.insert(QStringLiteral("torn"), lineHash(tail.torn));
            bytes += '\n';
        }
        const QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact);
        bytes += line + '\n';
        prev = lineHash(line);
        out[i] = Appended{true, sequence++, prev, now, QString()};
    }
    // One write of the whole lines: the log is opened for appending, so they land at its end.
    if (file.write(bytes) != bytes.size() || !file.flush())
        return fail(reason(file));
    if (!PlatformFile::syncToDisk(file.handle()))
        return fail(QString::fromLocal8Bit(std::strerror(PlatformFile::lastError())));
    return out;
}
