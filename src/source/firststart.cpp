/*
 * Chooses the data folder of a first start and fills it when it is new. An installed copy, or any
 * copy once the default home folder exists, gets that home folder, and provideExamples creates it
 * with copies of the installed examples. Any other copy takes the first examples folder near the
 * executable that holds a CSV file, else the home folder.
 */
#include "source/firststart.h"

#include "source/programfolder.h"
#include "source/shippedfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace vez {

bool FirstStart::provideExamples(const QString &dataFolder, const QString &executableFolder)
{
    if (!ShippedFiles::isInstalledLayout(executableFolder) || QFileInfo::exists(dataFolder))
        return false;
    const QDir examples(QDir(ShippedFiles::installedFolder(executableFolder)).filePath(QStringLiteral("examples")));
    if (!examples.exists() || !QDir().mkpath(dataFolder))
        return false;
    const QDir target(dataFolder);
    for (const QFileInfo &file : examples.entryInfoList(QDir::Files, QDir::Name)) {
        const QString copy = target.filePath(file.fileName());
        // The shipped files are read-only; the user's copies are the user's to change.
        if (QFile::copy(file.absoluteFilePath(), copy))
            QFile::setPermissions(copy, QFile::permissions(copy) | QFileDevice::WriteOwner);
    }
    return true;
}

QString FirstStart::dataFolder(const QString &executableFolder)
{
    const QString home = ProgramFolder::defaultDataFolder();
    if (ShippedFiles::isInstalledLayout(executableFolder) || QFileInfo::exists(home)) {
        provideExamples(home, executableFolder);
        return home;
    }
    // Two levels up is tried before one level up and before beside the executable. The first
    // folder with a *.csv file wins, and its path ends in a separator like the home folder's.
    for (const char *up : {"../../examples", "../examples", "examples"}) {
        const QDir examples(QDir(executableFolder).filePath(QString::fromLatin1(up)));
        if (examples.exists() && !examples.entryList({QStringLiteral("*.csv")}, QDir::Files).isEmpty())
            return QDir::toNativeSeparators(examples.canonicalPath() + QLatin1Char('/'));
    }
    return home;
}

} // namespace vez
