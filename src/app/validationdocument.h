#pragma once
// The validation document KalorixII.htm: a small page in the program's folder that links to
// the validation report beside it. Rewritten on every request.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace ValidationDocument {

inline const QString fileName = QStringLiteral("KalorixII.htm");

// The report's address for the link: a file:// URL of its absolute path, encoded as URLs are
// (blanks stay as they are), then escaped for an HTML attribute.
QString reportHref(const QString &programFolder);

// The date and time in the locale's short date and its time of day with seconds.
QString generalDate(const QDateTime &when, const QLocale &locale = QLocale::system());

// The 63 lines of the page, without line ends.
QStringList lines(const QString &programFolder, const QString &createdAt);

// Writes the lines, each with CR LF, as UTF-8, through a temporary file and a rename, so a
// failed write leaves the old document (or none). Throws vez::VezError (70, 76, 75).
void write(const QString &path, const QStringList &lines);

} // namespace ValidationDocument
