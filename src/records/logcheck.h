#pragma once
// Checks the chain of a computation log: every line an entry whose "prev" is the SHA-256 of the
// entry before it and whose sequence number follows that entry's. What the check can show: an
// edited, inserted or removed line inside the log. What it cannot: an edited last line, a chain
// written anew from some line on, or last lines cut off; those show only against an anchor (an
// entry's sequence number and hash) kept elsewhere, as a report prints it.
#include <QByteArray>
#include <QString>
#include <QStringList>

struct LogCheck {
    qint64 entries = 0;          // whole entries checked (before the break, if any)
    QString first, last;         // "#1 at 2026-12-13T09:30:00Z" of the first and last entry
    qint64 brokenLine = 0;       // 1-based line where the chain breaks; 0 none
    QString problem;             // why that line breaks it
    qint64 tornLine = 0;         // a last line without its line end (a write cut short); 0 none
    QStringList notes;           // torn writes inside the log that the next entry names
    qint64 lastSequence = 0;     // of the last entry checked
    QString lastSha256;          // hex SHA-256 of its line: compared with an anchor kept elsewhere
    QString anchorProblem;       // the anchor given (--expect) does not match the log; empty when it does

    bool intact() const { return brokenLine == 0 && tornLine == 0 && anchorProblem.isEmpty(); }
    // "intact, N entries, first ..., last ...", or the break, or the torn last line (the notes
    // are said apart).
    QString text() const;
};

// An entry's sequence number and the SHA-256 of its line, as a report prints them.
struct LogAnchor {
    qint64 sequence = 0;
    QString sha256;
    // "SEQ:SHA256"; false for anything else.
    static bool parse(const QString &text, LogAnchor &anchor);
};

// Checks the log's content (the whole file), and that the entry of `anchor` is there unchanged
// when one is given.
LogCheck checkLog(const QByteArray &content, const LogAnchor *anchor = nullptr);

// The line that says what the chain alone cannot show: "the last entry (#N, SHA-256 ...) and
// lines cut off at the end can only be checked against a hash kept elsewhere ...".
QString lastEntryCaveat(const LogCheck &check);
