#include "records/inputfacts.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

InputFacts InputFacts::of(const QString &path)
{
    InputFacts f;
    const QFileInfo info(path);
    f.path = QDir::toNativeSeparators(info.absoluteFilePath());
    f.size = info.size();
    f.modified = info.lastModified();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return f;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData(QIODevice*) stops quietly at a read error; an unreadable piece must leave no hash.
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = file.read(buffer.data(), buffer.size());
        if (n < 0)
            return f;
        if (n == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), n));
    }
    f.sha256 = QString::fromLatin1(hash.result().toHex());
    return f;
}

QJsonObject InputFacts::json() const
{
    return QJsonObject{{QStringLiteral("path"), path},
                       {QStringLiteral("size"), double(size)},
                       {QStringLiteral("modified"), modified.toOffsetFromUtc(modified.offsetFromUtc()).toString(Qt::ISODate)},
                       {QStringLiteral("sha256"), sha256}};
}
