#include "records/logcheck.h"

#include "records/computationlog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <optional>

namespace {

std::optional<QJsonObject> entryOf(const QByteArray &line)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString described(const QJsonObject &entry)
{
    return QStringLiteral("#%1 at %2")
        .arg(qint64(entry.value(QLatin1String("seq")).toDouble()))
        .arg(entry.value(QLatin1String("time")).toString());
}

QString summary(const LogCheck &c)
{
    if (c.entries == 0)
        return QStringLiteral("intact, 0 entries");
    return QStringLiteral("intact, %1 %2, first %3, last %4")
        .arg(c.entries)
        .arg(c.entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), c.first, c.last);
}

} // namespace

QString LogCheck::text() const
{
    if (brokenLine != 0)
        return QStringLiteral("broken at line %1: %2").arg(brokenLine).arg(problem);
    if (tornLine != 0)
        return QStringLiteral("torn last line %1 (a write that did not finish; not an entry); the lines before it: %2")
                       .arg(tornLine)
                       .arg(summary(*this));
    return summary(*this);
}

LogCheck checkLog(const QByteArray &content)
{
    LogCheck c;
    QList<QByteArray> lines = content.split('\n');
    // The piece after the last line end: nothing in a whole log, a torn write after a crash.
    const QByteArray rest = lines.takeLast();
    QString expectedPrev = ComputationLog::noPrevious;
    qint64 expectedSeq = 1;
    qint64 lastEntryLine = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint64 number = i + 1;
        const std::optional<QJsonObject> entry = entryOf(lines[i]);
        if (!entry) {
            // A write cut short that the next append recorded: left out of the chain, said.
            const std::optional<QJsonObject> next = i + 1 < lines.size() ? entryOf(lines[i + 1]) : std::nullopt;
            if (next && next->value(QLatin1String("torn")).toString() == ComputationLog::lineHash(lines[i])) {
                c.notes << QStringLiteral("line %1: a write that did not finish, recorded by the entry after it").arg(number);
                continue;
            }
            c.brokenLine = number;
            c.problem = QStringLiteral("not a log entry");
            return c;
        }
        if (entry->value(QLatin1String("prev")).toString() != expectedPrev) {
            c.brokenLine = number;
            c.problem = lastEntryLine == 0
                            ? QStringLiteral("the log does not start here: a line before it was removed")
                            : QStringLiteral("it does not follow line %1 (\"prev\" is not that line's SHA-256): line %1 "
                                             "was edited, or a line was removed or inserted between them")
                                  .arg(lastEntryLine);
            return c;
        }
        const qint64 seq = qint64(entry->value(QLatin1String("seq")).toDouble(-1));
        if (seq != expectedSeq) {
            c.brokenLine = number;
            c.problem = QStringLiteral("sequence number %1 where %2 was expected").arg(seq).arg(expectedSeq);
            return c;
        }
        if (c.entries == 0)
            c.first = described(*entry);
        c.last = described(*entry);
        ++c.entries;
        ++expectedSeq;
        expectedPrev = ComputationLog::lineHash(lines[i]);
        lastEntryLine = number;
    }
    if (!rest.isEmpty())
        c.tornLine = lines.size() + 1;
    return c;
}
