#pragma once
// What identifies an input file in a record: its full path, size, modification time and the
// SHA-256 of the content the computation read.
#include <QDateTime>
#include <QJsonObject>
#include <QString>

struct InputFacts {
    QString path;        // absolute, native separators
    qint64 size = -1;
    QDateTime modified;
    QString sha256;      // hex; empty when the file could not be read whole or is no regular file

    // Size and hash of the bytes this process last read whole from the file (WholeFile), so a
    // record names what was computed; a file not read that way is read once, in pieces.
    static InputFacts of(const QString &path);
    // Size and hash of the file as it is now, read in pieces (History's check that it is unchanged).
    static InputFacts onDisk(const QString &path);
    // {"path", "size", "modified", "sha256"} for the log.
    QJsonObject json() const;
};
