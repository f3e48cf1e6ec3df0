#include "records/inputfacts.h"

#include "fileio/filenames.h"
#include "fileio/sha256.h"
#include "fileio/platformfile.h"
#include "fileio/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

InputFacts InputFacts::of(const QString &path)
{
    InputFacts f;
    const QFileInfo info(path);
    f.path = QDir::toNativeSeparators(FileNames::absolute(path));
    f.size = info.size();
    f.modified = info.lastModified();
    // The bytes the computation read, when it read them whole: the file may have changed since.
    if (const std::optional<WholeFile::Fingerprint> read = WholeFile::lastRead(path)) {
        f.size = read->size;
        f.sha256 = read->sha256;
        return f;
    }
    return onDisk(path);
}

InputFacts InputFacts::onDisk(const QString &path)
{
    InputFacts f;
    const QFileInfo info(path);
    f.path = QDir::toNativeSeparators(FileNames::absolute(path));
    f.size = info.size();
    f.modified = info.lastModified();
    // Only a regular file has content to hash: a FIFO or a device would block or never end.
    if (PlatformFile::kindOf(path) != PlatformFile::Kind::Regular)
        return f;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    Sha256 hash;
    // An unreadable piece leaves no hash, never the hash of part of the file.
    QByteArray buffer(qsizetype(std::clamp<qint64>(f.size + 1, 4096, 1 << 20)), Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return f;
        if (n == 0)
            break;
        hash.add(QByteArrayView(buffer.constData(), n));
    }
    f.sha256 = hash.hex();
    return f;
}

QJsonObject InputFacts::json() const
{
    // A name that is no UTF-8 has no JSON text: its odd bytes are written as \xE9.
    return QJsonObject{{QStringLiteral("path"), FileNames::shown(path)},
                       {QStringLiteral("size"), double(size)},
                       {QStringLiteral("modified"), modified.toOffsetFromUtc(modified.offsetFromUtc()).toString(Qt::ISODate)},
                       {QStringLiteral("sha256"), sha256}};
}
