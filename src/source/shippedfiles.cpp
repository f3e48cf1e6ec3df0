/*
 * Locates shipped files either beside the executable or in a data folder reached from the
 * executable's folder by the VEZ_SHIPPED_FROM_BIN relative path. A copy counts as installed when
 * the marker file is missing beside the executable but present in that folder. find prefers
 * beside, then installed, and falls back to the beside path.
 */
#include "source/shippedfiles.h"

#include <QDir>
#include <QFileInfo>

#ifndef VEZ_SHIPPED_FROM_BIN
// A build can define its own relative path; this one is the default.
#define VEZ_SHIPPED_FROM_BIN "../share/kalorix2"
#endif

namespace vez {

namespace {

// Any one of the files tells the layouts apart; the help file ships with every copy.
const char *const kMarkerFile = "VEZ.hlp";

QString native(const QString &path) { return QDir::toNativeSeparators(QDir::cleanPath(path)); }

} // namespace

QString ShippedFiles::installedFolder(const QString &executableFolder)
{
    return native(QDir(executableFolder).absoluteFilePath(QStringLiteral(VEZ_SHIPPED_FROM_BIN)));
}

bool ShippedFiles::isInstalledLayout(const QString &executableFolder)
{
    const QString name = QString::fromLatin1(kMarkerFile);
    return !QFileInfo::exists(QDir(executableFolder).filePath(name))
           && QFileInfo::exists(QDir(installedFolder(executableFolder)).filePath(name));
}

QString ShippedFiles::find(const QString &name, const QString &executableFolder)
{
    const QString beside = native(QDir(executableFolder).absoluteFilePath(name));
    if (QFileInfo::exists(beside))
        return beside;
    const QString installed = native(QDir(installedFolder(executableFolder)).filePath(name));
    return QFileInfo::exists(installed) ? installed : beside;
}

} // namespace vez
