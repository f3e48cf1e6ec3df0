/*
 * Converts file names between raw bytes and QString: well-formed UTF-8 stretches decode normally,
 * and each stray byte becomes U+DC00 plus its value, which toBytes turns back into that byte.
 * shown renders those kept bytes as hex for display. On POSIX, listing, opening and access checks
 * go through these bytes rather than Qt's encoding of names; on Windows, Qt's UTF-16 calls are
 * used as they are.
 */
#include "fileio/filenames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace FileNames {

namespace {

constexpr char16_t kKeptByte = 0xDC00;

bool isKeptByte(const QString &s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    // Only U+DC80..U+DCFF count, since bytes below 0x80 are always valid UTF-8 and never kept; a
    // low surrogate right after a high one is half of a real character, not a kept byte.
    return c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF && (i == 0 || !s[i - 1].isHighSurrogate());
}

// The length of the well-formed UTF-8 character at `i`, 0 when the byte starts none.
int characterLength(QByteArrayView b, qsizetype i)
{
    // Past the end reads 0, which fails every continuation test, so a character cut off by the end
    // is rejected.
    const auto at = [&](qsizetype k) { return i + k < b.size() ? static_cast<unsigned char>(b[i + k]) : 0u; };
    const auto cont = [&](qsizetype k) { return (at(k) & 0xC0) == 0x80; };
    const unsigned c = at(0);
    if (c < 0x80)
        return 1;
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        // E0 needs a second byte A0..BF and ED needs 80..9F; e.g. ED A0 80, a surrogate, gives 0
        // here, and each of its three bytes is then kept one by one.
        const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlong, no surrogate
        return at(1) >= lo && at(1) <= hi && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        // F0 needs 90..BF to rule out overlong forms; F4 allows only 80..8F, so no code point
        // passes U+10FFFF.
        const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return at(1) >= lo && at(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

} // namespace

bool hasKeptBytes(const QString &name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (isKeptByte(name, i))
            return true;
    return false;
}

QString fromBytes(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    qsizetype run = 0;  // start of the well-formed stretch not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        // Valid characters are only skipped here; the whole stretch is decoded at the next stray
        // byte or at the end.
        if (const int n = characterLength(bytes, i); n > 0) {
            i += n;
            continue;
        }
        out += QString::fromUtf8(bytes.sliced(run, i - run));
        // E.g. "n\xE9.csv": E9 is followed by '.', no continuation byte, so "n" is flushed and
        // U+DCE9 appended; ".csv" is decoded at the end.
        out += QChar(char16_t(kKeptByte + static_cast<unsigned char>(bytes[i])));
        run = ++i;
    }
    out += QString::fromUtf8(bytes.sliced(run));
    return out;
}

QByteArray toBytes(const QString &name)
{
    // A name with no kept bytes uses Qt's own encoding of file names.
    if (!hasKeptBytes(name))
        return QFile::encodeName(name);
    QByteArray out;
    qsizetype run = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        if (!isKeptByte(name, i))
            continue;
        out += name.sliced(run, i - run).toUtf8();
        // Subtracting kKeptByte gives the original byte back: U+DCE9 becomes 0xE9.
        out += char(name[i].unicode() - kKeptByte);
        run = i + 1;
    }
    out += name.sliced(run).toUtf8();
    return out;
}

QString shown(const QString &name)
{
    if (!hasKeptBytes(name))
        return name;
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i)
        out += isKeptByte(name, i) ? QStringLiteral("\\x") + QString::number(name[i].unicode() - kKeptByte, 16).toUpper()
                                   : QString(name[i]);
    return out;
}

QString absolute(const QString &path)
{
    // A relative path is joined to the current folder as text, so kept bytes pass through
    // untouched.
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path);
}

#ifdef _WIN32

QStringList filesIn(const QString &folder)
{
    // Names are UTF-16 there: Qt lists them whole.
    return QDir(folder).entryList(QDir::Files, QDir::NoSort);
}

int openForReading(const QString &) { return -1; }

bool isReadable(const QString &path) { return QFileInfo(path).isReadable(); }

#else

QStringList filesIn(const QString &folder)
{
    QStringList out;
    const QByteArray path = toBytes(folder);
    DIR *dir = ::opendir(path.constData());
    if (!dir)
        return out;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        // Skips ".", ".." and every hidden name.
        if (name.startsWith('.'))
            continue;
        // A file, or a link to anything but a folder (a link to a device is listed, and its read
        // refuses it by name); a FIFO or a device itself is no file of the folder.
        const QByteArray full = path + '/' + name;
        // lstat sees the entry itself; stat follows a link to check that its target is no folder,
        // and a broken link fails stat and is skipped.
        struct stat own, target;
        if (::lstat(full.constData(), &own) == 0
            && (S_ISREG(own.st_mode) || (S_ISLNK(own.st_mode) && ::stat(full.constData(), &target) == 0 && !S_ISDIR(target.st_mode))))
            out << fromBytes(name);
    }
    ::closedir(dir);
    return out;
}

// O_CLOEXEC keeps the handle out of child processes.
int openForReading(const QString &path) { return ::open(toBytes(path).constData(), O_RDONLY | O_CLOEXEC); }

bool isReadable(const QString &path) { return ::access(toBytes(path).constData(), R_OK) == 0; }

#endif

} // namespace FileNames
