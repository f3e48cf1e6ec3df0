#include "source/sourcefiles.h"

#include "fileio/filenames.h"

#include <QDir>
#include <algorithm>

namespace vez {

QStringList SourceFiles::list(const QString &dataFolder, const QString &pattern, bool leaveOutResultFile)
{
    if (dataFolder.trimmed().isEmpty())
        return {};
    // Every file whatever its name's encoding; the patterns ignore case, and hidden files stay
    // out, as they stay out of a folder search on the desktop.
    QStringList filters{pattern};
    if (pattern.compare(QLatin1String("*.csv"), Qt::CaseInsensitive) == 0)
        filters << QStringLiteral("*.xlsx");
    QStringList names;
    for (const QString &name : FileNames::filesIn(dataFolder))
        if (QDir::match(filters, FileNames::shown(name)))  // the matcher takes no kept byte
            names << name;
    if (leaveOutResultFile)
        names.removeAll(QStringLiteral("VEZ_Result.csv"));
    std::sort(names.begin(), names.end(), lessThan);
    return names;
}

bool SourceFiles::isCsvName(const QString &fileName)
{
    const QString name = fileName.toLower();
    return name.contains(QStringLiteral(".csv")) || name.contains(QStringLiteral(".xls"));
}

bool SourceFiles::isSpreadsheetName(const QString &fileName)
{
    const QString name = fileName.trimmed().toLower();
    return name.endsWith(QLatin1String(".csv")) || name.endsWith(QLatin1String(".xlsx"));
}

bool SourceFiles::lessThan(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

} // namespace vez
