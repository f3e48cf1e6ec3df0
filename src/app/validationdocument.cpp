/*
 * Builds a small HTML page that links to the validation report PDF in the program's folder, states
 * when it was made and carries the product's notice and company link, then writes it out.
 * reportHref() gives the link's address, generalDate() can give the time of creation, lines()
 * gives the page line by line and write() joins them with CR LF and writes them as UTF-8.
 */
#include "app/validationdocument.h"

#include "report/validationreport.h"
#include "engine/makerinfo.h"
#include "fileio/wholefile.h"

#include <QDir>
#include <QUrl>

namespace ValidationDocument {

QString reportHref(const QString &programFolder)
{
    // The report is taken from the program folder, by its absolute path.
    const QString report = QDir(programFolder).absoluteFilePath(ValidationReport::pdfName);
    // Every character a link cannot hold as it is gets encoded (a backslash, a line break, "%",
    // "#", "?" ...); blanks go back to blanks, as the link of a plain folder always had them.
    const QString url = QString::fromLatin1(QUrl::fromLocalFile(report).toEncoded());
    // Only "%20" is turned back, so other escapes stay; the result is then escaped for the
    // attribute, so a "&" in a folder name becomes "&amp;".
    return QString(url).replace(QStringLiteral("%20"), QStringLiteral(" ")).toHtmlEscaped();
}

QString generalDate(const QDateTime &when, const QLocale &locale)
{
    // When the short time format has no seconds, every "mm" becomes "mm:ss", so "HH:mm" gives
    // "HH:mm:ss"; a format that already has an "s" stays as it is.
    QString timeFormat = locale.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    // The date in the locale's short format and the time, joined by one blank.
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ') + locale.toString(when.time(), timeFormat);
}

QStringList lines(const QString &programFolder, const QString &createdAt)
{
    // The URL and the notice come from constants but are escaped all the same, since they go into
    // the page's text and the attribute.
    const QString companyUrl = QString::fromLatin1(maker::kCompanyUrl).toHtmlEscaped();
    const QString notice = (QString::fromUtf8(maker::kProductVersionLine) + QStringLiteral(". ")
                            + QString::fromUtf8(maker::kRightsNotice))
                               .toHtmlEscaped();
    // Each entry is one line of the file, in the order given.
    QStringList l = {
        QStringLiteral("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\""),
        QStringLiteral("\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">"),
        QStringLiteral("<html>"),
        QStringLiteral("<head>"),
        QStringLiteral("<meta http-equiv=\"Content-Language\" Content=\"en-us\" />"),
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />"),
        QStringLiteral("<title>KALORIX II - Validation Document</title>"),
        QStringLiteral("<style type=\"text/css\">"),
        QStringLiteral("a, a:hover, a:visited {"),
        QStringLiteral("  color: #2A4A8C;"),
        QStringLiteral("  text-decoration: underline;"),
        QStringLiteral("}"),
        QStringLiteral("p {"),
        QStringLiteral("  font-family: verdana, arial, tahoma, sans-serif;"),
        QStringLiteral("  font-size: 10pt;"),
        QStringLiteral("}"),
        QStringLiteral("h1 {"),
        QStringLiteral("  font-family: arial, verdana, tahoma, sans-serif;"),
        QStringLiteral("  font-size: 20pt;"),
        QStringLiteral("  letter-spacing: 2pt;"),
        QStringLiteral("  color: #C01616;"),
        QStringLiteral("  margin-bottom: 2px;"),
        QStringLiteral("  padding-top: 0;"),
        QStringLiteral("  border-bottom-style: solid;"),
        QStringLiteral("  border-bottom-width: 0.1em;"),
        QStringLiteral("  border-bottom-color: #EDEDED;"),
        QStringLiteral("}"),
        QStringLiteral("h2 {"),
        QStringLiteral("  font-family: verdana, arial, tahoma, sans-serif;"),
        QStringLiteral("  font-size: 10pt;"),
        QStringLiteral("  margin-top: 5px;"),
        QStringLiteral("}"),
        QStringLiteral(".center {"),
        QStringLiteral("  text-align: center;"),
        QStringLiteral("}"),
        QStringLiteral(".vga {"),
        QStringLiteral("  width: 800px;"),
        QStringLiteral("}"),
        QStringLiteral("</style>"),
        QStringLiteral("</head>"),
        QStringLiteral("<body>"),
        QStringLiteral("<table align=\"center\" class=\"vga\">"),
        QStringLiteral("<tr>"),
        QStringLiteral("<td>"),
        QStringLiteral("<h1 class=\"center\">KALORIX II - Validation Document</h1>"),
        QStringLiteral("<br />"),
        QStringLiteral("<p><b>Click link to view the information in PDF format: </b>"),
        QStringLiteral("<a href=\"") + reportHref(programFolder) + QStringLiteral("\">KALORIX II - Validation Document</a>"),
        QStringLiteral("<br />"),
        QStringLiteral("<br />"),
        QStringLiteral("<br />"),
        QStringLiteral("<i>"),
        QStringLiteral("This HTML file was created by KALORIX II on ") + createdAt.toHtmlEscaped() + QStringLiteral("."),
        QStringLiteral("<br />"),
        notice,
        QStringLiteral("</i>"),
        QStringLiteral("<a href=\"") + companyUrl + QStringLiteral("\">") + companyUrl + QStringLiteral("</a>"),
        QStringLiteral("</p>"),
        QStringLiteral("</td>"),
        QStringLiteral("</tr>"),
        QStringLiteral("</table>"),
        QStringLiteral("</body>"),
        QStringLiteral("</html>"),
    };
    return l;
}

void write(const QString &path, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    WholeFile::write(path, std::string_view(bytes.constData(), size_t(bytes.size())));
}

} // namespace ValidationDocument
