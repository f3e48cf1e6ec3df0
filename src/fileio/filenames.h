#pragma once
// File names are bytes. A name on the disk need not be UTF-8 (a Latin-1 "n\xE9.csv" copied from
// an old logger PC): such a name is still listed, read and named, never dropped or turned into
// another file's name. In a QString each byte that is not part of a UTF-8 character is kept as
// U+DC80..U+DCFF (a lone surrogate, which no decoded name holds), so the bytes come back whole;
// where a person reads the name, that byte is shown as "\xE9".
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>

namespace FileNames {

// The name of these bytes (UTF-8 where they are, each other byte kept as U+DC80 + its value).
QString fromBytes(QByteArrayView bytes);
inline QString fromBytes(const std::string &bytes) { return fromBytes(QByteArrayView(bytes.data(), qsizetype(bytes.size()))); }
// The bytes of a name, as the system takes them.
QByteArray toBytes(const QString &name);
// True when the name keeps a byte that is no UTF-8 (Qt's own calls cannot open it).
bool hasKeptBytes(const QString &name);
// The name with its kept bytes written as "\xE9" (upper-case hex), everything else as it is.
QString shown(const QString &name);

// The names of the files in `folder` (and of links to anything but a folder; no hidden files),
// whatever their encoding; empty when the folder cannot be read.
QStringList filesIn(const QString &folder);

// The absolute path of `path`, worked out on the text alone (QFileInfo would re-encode the name).
QString absolute(const QString &path);
// True when the file `path` may be read by this user.
bool isReadable(const QString &path);
// Opens `path` for reading by its bytes; the handle, or -1 (errno says why).
int openForReading(const QString &path);

} // namespace FileNames
