#pragma once
// Checks the chain of a computation log: every line an entry whose "prev" is the SHA-256 of the
// entry before it and whose sequence number follows that entry's. What the check can show: an
// edited, inserted or removed line inside the log. What it cannot: a chain written anew from
// some line on, or last lines cut off; those show only against an anchor printed in a report.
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

    bool intact() const { return brokenLine == 0 && tornLine == 0; }
    // "intact, N entries, first ..., last ...", or the break, or the torn last line (the notes
    // are said apart).
    QString text() const;
};

// Checks the log's content (the whole file).
LogCheck checkLog(const QByteArray &content);
