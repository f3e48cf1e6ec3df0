#pragma once
// The computation log: every computation appends one JSON line (sequence number, time, user,
// host, program, input, settings, results or the stop) that carries the SHA-256 of the line
// before it. An edited, inserted or removed line inside the log breaks that chain; a rewritten
// chain or cut-off last lines show only against an anchor (sequence number and hash of a line)
// printed elsewhere, in a report.
//
// Appends hold the kernel's exclusive lock on the log's lock file while they read the last line
// and write theirs, so the window, several vezcalc runs and a summary never fork the chain; each
// append is one whole line followed by a sync to disk. The log and its lock are the user's alone
// (0600; 0660 in a folder setgid to a group) and are not reached through another account's
// link. An append that cannot have the lock within its wait parks its entries in a pending file
// in the user's private state folder; the next append writes them first. A log that cannot be
// written never stops a computation: the append says why, and the caller shows that as a warning.
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <vector>

class ComputationLog {
public:
    explicit ComputationLog(const QString &path);

    // The log of the program folder when `--home DIR` or VEZ_HOME names one, else of the
    // per-user application data folder.
    static QString defaultPath(const QStringList &arguments);
    static inline const QString fileName = QStringLiteral("VEZ_Log.jsonl");

    const QString &path() const { return m_path; }

    struct Appended {
        bool ok = false;
        qint64 sequence = 0;   // of the line written
        QString sha256;        // of the line written (hex), the anchor a report prints
        QDateTime time;        // the line's "time": when the computation was logged
        QString warning;       // when not ok: names the log file and the reason
        QString notice;        // when ok: what is wrong with the log all the same (a foreign last line)
    };
    // Appends `fields` with "seq", "time", "user", "host", "program", "version" and "prev"
    // added (fields of those names are replaced). Never throws.
    Appended append(const QJsonObject &fields) const;
    // Appends one line per entry, in order, under one lock, in one write and one sync (a
    // summary of a year of day files would otherwise wait for the disk once per file).
    std::vector<Appended> appendAll(const std::vector<QJsonObject> &entries) const;

    // The fields every line carries about who ran what, where: user and host.
    static QString userName();
    static QString hostName();

    // The hex SHA-256 of a line's bytes (without its line end): what the next line's "prev" holds.
    static QString lineHash(const QByteArray &line);
    // "prev" of the first line.
    static inline const QString noPrevious = QString(64, QLatin1Char('0'));

    // Where entries wait that could not have the log's lock ($XDG_STATE_HOME/kalorix-ii).
    QString pendingPath() const;

    // Every line this program writes stays under this length (cells and names are quoted short);
    // a longer last line was put there by something else, and an append says so.
    static constexpr qint64 kLongestOwnLine = 64 * 1024;

    // How long an append waits for another writer before its entries wait in the pending file.
    static constexpr int kLockWaitMs = 10000;
    static int lockWaitMs();
    // Tests shorten the wait; nothing else changes it.
    static void setLockWaitForTests(int ms);

private:
    QString m_path;
};
