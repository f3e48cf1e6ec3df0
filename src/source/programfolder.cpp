#include "source/programfolder.h"

#include "engine/vezerror.h"
#include "fileio/fileerrors.h"
#include "source/shippedfiles.h"
#include "fileio/wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace vez {

namespace {

QString nativeFolder(const QString &path)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(path).absolutePath()));
}

// A folder we may create files in (the executable's folder of an installed copy is not).
bool writableFolder(const QString &path)
{
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

} // namespace

ProgramFolder::ProgramFolder(const QString &path) : m_path(nativeFolder(path)) {}

QString ProgramFolder::homeArgument(const QStringList &arguments)
{
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--home") && i + 1 < arguments.size())
            return arguments[i + 1];
        if (a.startsWith(QLatin1String("--home=")))
            return a.mid(7);
    }
    return {};
}

ProgramFolder ProgramFolder::resolve(const QStringList &arguments, const QString &executableFolder)
{
    QString folder = homeArgument(arguments);
    if (folder.isEmpty())
        folder = qEnvironmentVariable("VEZ_HOME");
    // An installed copy keeps its settings per user even where its folder happens to be
    // writable (an administrator's start must not write into the system's program folder).
    if (folder.isEmpty())
        folder = writableFolder(executableFolder) && !ShippedFiles::isInstalledLayout(executableFolder)
                     ? executableFolder
                     : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty()) // no application data location on this system
        folder = executableFolder;
    QDir().mkpath(folder);
    return ProgramFolder(folder);
}

QString ProgramFolder::defaultDataFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("c:\\VEZ\\");
#else
    return QDir::toNativeSeparators(QDir::homePath() + QStringLiteral("/VEZ/"));
#endif
}

QString ProgramFolder::filePath(const QString &name) const
{
    if (m_path.endsWith(QDir::separator()))
        return m_path + name;
    return m_path + QDir::separator() + name;
}

bool ProgramFolder::settingsFileExists() const
{
    return QFileInfo(settingsFilePath()).isFile();
}

QString ProgramFolder::readDataFolder() const
{
    // Only the first line is read, and only so far: the file holds one folder path, and a
    // huge file (a damaged or foreign one) must not hold up the start.
    QFile file(settingsFilePath());
    if (!file.open(QIODevice::ReadOnly)) {
        if (!QFileInfo::exists(file.fileName()))
            throw fileError(file);
        return {};  // there, but not readable
    }
    const QByteArray bytes = file.read(kMaxSettingsLine + 1);
    if (file.error() != QFileDevice::NoError)
        return {};
    if (bytes.isEmpty())
        throw VezError(ErrPathFileAccess, "VEZ.dta is empty");
    qsizetype end = 0;
    while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
        ++end;
    if (end > kMaxSettingsLine)
        return {};  // no line end within a sane length: no folder
    return QString::fromLocal8Bit(bytes.left(end));
}

void ProgramFolder::writeDataFolder(const QString &dataFolder) const
{
    WholeFile::write(settingsFilePath(), (dataFolder.toLocal8Bit() + "\r\n").toStdString());
}

} // namespace vez
