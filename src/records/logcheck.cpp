/*
 * Checks a log's raw bytes as a hash chain and stops at the first line that breaks it. checkLog
 * splits the content at line ends and sets aside a trailing piece that is no entry as a torn
 * write. Each remaining line must be a JSON object whose "prev" is the previous entry line's hash
 * and whose "seq" is one higher; a cut-short write passes only when the next entry's "torn" names
 * its hash. The check keeps the first and last entry, the last hash and any anchor mismatch for
 * text() and lastEntryCaveat.
 */
#include "records/logcheck.h"

#include "records/computationlog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <optional>

namespace {

// Blank lines, invalid JSON and JSON that is not an object all give no entry, so each counts as
// broken or torn.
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

// The second arg call fills %2, %3 and %4 from its three strings; one entry reads "intact, 1
// entry, first #1 at T, last #1 at T".
QString summary(const LogCheck &c)
{
    if (c.entries == 0)
        return QStringLiteral("intact, 0 entries");
    return QStringLiteral("intact, %1 %2, first %3, last %4")
        .arg(c.entries)
        .arg(c.entries == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), c.first, c.last);
}

} // namespace

// A break outranks everything, so an anchor mismatch shows only while the chain holds; the notes
// never appear in this text.
QString LogCheck::text() const
{
    if (!anchorProblem.isEmpty() && brokenLine == 0)
        return QStringLiteral("does not match the anchor: ") + anchorProblem;
    if (brokenLine != 0)
        return QStringLiteral("broken at line %1: %2").arg(brokenLine).arg(problem);
    if (tornLine != 0)
        return QStringLiteral("torn last line %1 (a write that did not finish; not an entry); the lines before it: %2")
                       .arg(tornLine)
                       .arg(summary(*this));
    return summary(*this);
}

// colon > 0 refuses a missing or leading colon, and the hash is lowered first, so upper-case hex
// passes; the fields are written even on failure, so only the return value says they hold an
// anchor.
bool LogAnchor::parse(const QString &text, LogAnchor &anchor)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    anchor.sequence = text.left(colon).toLongLong(&ok);
    anchor.sha256 = text.mid(colon + 1).toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    return colon > 0 && ok && anchor.sequence > 0 && hex.match(anchor.sha256).hasMatch();
}

QString lastEntryCaveat(const LogCheck &check)
{
    const QString last = check.lastSequence > 0
                             ? QStringLiteral("the last entry (#%1, SHA-256 %2)").arg(check.lastSequence).arg(check.lastSha256)
                             : QStringLiteral("the last entry");
    return QStringLiteral("%1 and lines cut off at the end can only be checked against a hash kept elsewhere "
                          "(a report's anchor: --verify-log --expect SEQ:SHA256)")
        .arg(last);
}

LogCheck checkLog(const QByteArray &content, const LogAnchor *anchor)
{
    LogCheck c;
    // A log ending in a line end leaves an empty last piece, so "a\nb\n" splits into a, b and an
    // empty rest; empty content checks as zero entries.
    QList<QByteArray> lines = content.split('\n');
    // The piece after the last line end: nothing in a whole log, a torn write after a crash,
    // or a whole last entry whose line end is missing (checked as the entry it is).
    QByteArray rest = lines.takeLast();
    if (const std::optional<QJsonObject> last = entryOf(rest); last && last->contains(QLatin1String("seq"))) {
        lines.append(rest);
        rest.clear();
    }
    bool anchorSeen = false;
    QString expectedPrev = ComputationLog::noPrevious;
    qint64 expectedSeq = 1;
    qint64 lastEntryLine = 0;
    qint64 tornBefore = 0;  // the line whose entry names the torn write before it
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const qint64 number = i + 1;
        const std::optional<QJsonObject> entry = entryOf(lines[i]);
        if (!entry) {
            // A write cut short that the next append recorded: the start of an entry (every
            // write of the log begins one), named by the entry right after it, whose line the
            // chain goes on from.
            const std::optional<QJsonObject> next = i + 1 < lines.size() ? entryOf(lines[i + 1]) : std::nullopt;
            // expectedPrev stays at the entry before the torn line, so the next entry must chain
            // past it, and tornBefore makes that next line the only one allowed a "torn" mark.
            if (lines[i].startsWith('{') && next
                && next->value(QLatin1String("torn")).toString() == ComputationLog::lineHash(lines[i])) {
                c.notes << QStringLiteral("line %1: a write that did not finish, recorded by the entry after it").arg(number);
                tornBefore = number + 1;
                continue;
            }
            c.brokenLine = number;
            c.problem = QStringLiteral("not a log entry");
            return c;
        }
        // The torn mark is part of the chain: one that names no unfinished write right before
        // its entry was put there by hand.
        if (entry->contains(QLatin1String("torn")) && tornBefore != number) {
            c.brokenLine = number;
            c.problem = QStringLiteral("its \"torn\" mark names no unfinished write on the line before it");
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
        // A missing or non-numeric "seq" reads as -1, which never matches; seqs 1, 2, 4 break at
        // the third entry with "4 where 3 was expected".
        const qint64 seq = qint64(entry->value(QLatin1String("seq")).toDouble(-1));
        if (seq != expectedSeq) {
            c.brokenLine = number;
            c.problem = QStringLiteral("sequence number %1 where %2 was expected").arg(seq).arg(expectedSeq);
            return c;
        }
        if (c.entries == 0)
            c.first = described(*entry);
        c.last = described(*entry);
        c.lastSequence = seq;
        c.lastSha256 = ComputationLog::lineHash(lines[i]);
        // A mismatch is kept but the walk goes on, so a later break still outranks it in text().
        if (anchor && anchor->sequence == seq) {
            anchorSeen = true;
            if (anchor->sha256 != c.lastSha256)
                c.anchorProblem = QStringLiteral("entry #%1 (line %2) has SHA-256 %3, not %4: it was changed after "
                                                 "the anchor was taken")
                                      .arg(seq).arg(number).arg(c.lastSha256, anchor->sha256);
        }
        ++c.entries;
        ++expectedSeq;
        expectedPrev = ComputationLog::lineHash(lines[i]);
        lastEntryLine = number;
    }
    // Reached only with no break: the torn remainder is numbered as the line after every complete
    // one.
    if (!rest.isEmpty())
        c.tornLine = lines.size() + 1;
    // With no break the entries run 1 to lastSequence without gaps, so an unseen anchor always
    // names a higher number than the last entry.
    if (anchor && !anchorSeen)
        c.anchorProblem = QStringLiteral("the log has no entry #%1 (its last is #%2): lines were cut off at its end")
                              .arg(anchor->sequence)
                              .arg(c.lastSequence);
    return c;
}
