// What a reader's tools make of a PDF the program wrote: its text (pdftotext) and its pages as
// pictures (pdftoppm), for the tests of the reports.
#pragma once

#include <QImage>
#include <QRegularExpression>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace pdftest {

// The text but for what differs between two reports of one computation: when it was computed
// and its entry in the log.
inline QString withoutTimeAndAnchor(QString text)
{
    text.replace(QRegularExpression("Computed \\S+ \\S+ \\([^)]*\\)"), "Computed -");
    text.replace(QRegularExpression("Entry #\\d+ SHA-256 [0-9a-f]{64}"), "Entry -");
    return text;
}

// The text of the whole PDF, or of page `page` (from 1), white space run together.
inline QString pdfText(const QString &pdf, int page = 0)
{
    QProcess p;
    QStringList args;
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    p.start(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Page `page` drawn at 50 dpi in grey.
inline QImage pdfPage(const QString &pdf, int page)
{
    QProcess p;
    const QString n = QString::number(page);
    p.start(QStringLiteral("pdftoppm"), {"-f", n, "-l", n, "-r", "50", "-gray", pdf});
    p.waitForFinished(30000);
    return QImage::fromData(p.readAllStandardOutput(), "PGM");
}

// The page that shows a text, from 1; 0 where none does.
inline int pageWith(const QString &pdf, const QString &text)
{
    for (int page = 1; page < 20; ++page) {
        const QString t = pdfText(pdf, page);
        if (t.isEmpty())
            return 0;
        if (t.contains(text))
            return page;
    }
    return 0;
}

// Pixels darker than white in each fifth of the band of rows top .. bottom (fractions of the page).
inline QList<int> inkAcross(const QImage &page, double top, double bottom)
{
    QList<int> fifths(5, 0);
    for (int y = int(top * page.height()); y < int(bottom * page.height()); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200)
                ++fifths[std::min(4, x * 5 / page.width())];
    return fifths;
}

} // namespace pdftest
