#include "report/recordreport.h"

#include "source/wholefile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QTextDocument>
#include <QTimeZone>

namespace RecordReport {

namespace {

QString e(const QString &s) { return s.toHtmlEscaped(); }

QString row(const QString &label, const QString &value)
{
    return QStringLiteral("<tr><td width=\"28%\"><b>%1</b></td><td>%2</td></tr>").arg(e(label), value);
}

QString mono(const QString &s) { return QStringLiteral("<span style=\"font-family: monospace;\">%1</span>").arg(e(s)); }

QString when(const QDateTime &t)
{
    const int offset = t.offsetFromUtc();
    const QString zone = QStringLiteral("UTC%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(qAbs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(qAbs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    QString name = t.timeZoneAbbreviation();
    if (t.timeSpec() == Qt::LocalTime)
        name = QString::fromLatin1(QTimeZone::systemTimeZoneId());
    return t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" (") + zone
           + (name.isEmpty() ? QString() : QStringLiteral(", ") + name) + QLatin1Char(')');
}

QString table(const QStringList &header, const std::vector<QStringList> &rows)
{
    QString h = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><tr>");
    for (const QString &f : header)
        h += QStringLiteral("<th>%1</th>").arg(e(f));
    h += QStringLiteral("</tr>");
    for (const QStringList &r : rows) {
        h += QStringLiteral("<tr>");
        for (const QString &f : r)
            h += QStringLiteral("<td>%1</td>").arg(e(f));
        h += QStringLiteral("</tr>");
    }
    return h + QStringLiteral("</table>");
}

QString computationPart(const Facts &f)
{
    QString h = QStringLiteral("<h2>Computation</h2><table cellpadding=\"2\" width=\"100%\">");
    h += row(QStringLiteral("Program"), e(f.program + QStringLiteral(", version ") + f.version));
    h += row(QStringLiteral("Computed"), e(when(f.computed)));
    h += row(QStringLiteral("User"), e(f.user));
    h += row(QStringLiteral("Computer"), e(f.host));
    h += QStringLiteral("</table><h2>Settings</h2><table cellpadding=\"2\" width=\"100%\">");
    for (const auto &[name, value] : f.settings)
        h += row(name, e(value));
    return h + QStringLiteral("</table>");
}

QString inputPart(const FileRecord &r)
{
    QString h = QStringLiteral("<h2>Input file</h2><table cellpadding=\"2\" width=\"100%\">");
    h += row(QStringLiteral("Path"), e(r.input.path));
    h += row(QStringLiteral("Size"), e(QStringLiteral("%1 bytes").arg(r.input.size)));
    h += row(QStringLiteral("Modified"), e(when(r.input.modified)));
    h += row(QStringLiteral("SHA-256"), mono(r.input.sha256.isEmpty() ? QStringLiteral("(the file could not be read whole)")
                                                                      : r.input.sha256));
    return h + QStringLiteral("</table>");
}

QString resultsPart(const FileRecord &r)
{
    if (!r.stop.isEmpty())
        return QStringLiteral("<h2>Result</h2><p>The computation stopped:</p><p>%1</p>")
            .arg(e(r.stop).replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
    QString h;
    if (!r.header.isEmpty())
        h += QStringLiteral("<h2>Result table</h2><p>As the result file holds it.</p>") + table(r.header, r.rows);
    h += QStringLiteral("<h2>Series</h2>");
    std::vector<QStringList> lines;
    for (const Series &s : r.series)
        lines.push_back({s.name, QString::number(s.readings), s.minC, s.maxC, s.meanC, s.vezC, s.vezF});
    h += table({QStringLiteral("Series"), QStringLiteral("Readings"), QStringLiteral("Min (\u00B0C)"),
                QStringLiteral("Max (\u00B0C)"), QStringLiteral("Mean (\u00B0C)"), QStringLiteral("VEZ (\u00B0C)"),
                QStringLiteral("VEZ (\u00B0F)")},
               lines);
    return h;
}

// The front table of a report over many files: a line per file and series.
QString frontTable(const Facts &f)
{
    std::vector<QStringList> lines;
    for (const FileRecord &r : f.files) {
        const QString name = QFileInfo(r.input.path).fileName();
        if (!r.stop.isEmpty())
            lines.push_back({name, QStringLiteral("stopped: ") + r.stop.section(QLatin1Char('\n'), 0, 0), QString(), QString()});
        for (const Series &s : r.series)
            lines.push_back({name, s.name, s.vezC, s.minC + QStringLiteral(" to ") + s.maxC});
    }
    return QStringLiteral("<h2>Files</h2>")
           + table({QStringLiteral("File"), QStringLiteral("Series"), QStringLiteral("VEZ (\u00B0C)"),
                    QStringLiteral("Range (\u00B0C)")},
                   lines);
}

QString validationPart(const Facts &f)
{
    QString h = QStringLiteral("<h2>Validation</h2><p>The reference cases of the validation report, computed by this "
                               "copy when this report was made:</p>");
    // A paragraph each: a page only draws the paragraphs it shows, where a line of a longer
    // paragraph would sit, clipped but still in the text, on the page before or after too.
    for (const ValidationReport::Outcome &o : f.validation)
        h += QStringLiteral("<p style=\"margin: 0;\">%1 %2: expected %3, computed %4</p>")
                 .arg(o.pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"), e(o.name), e(o.expected), e(o.computed));
    return h + QStringLiteral("<p><b>%1</b></p>").arg(e(ValidationReport::verdictLine(f.validation)));
}

QString logPart(const Facts &f, const FileRecord &r)
{
    QString h = QStringLiteral("<h2>Computation log</h2><table cellpadding=\"2\" width=\"100%\">");
    h += row(QStringLiteral("Log file"), e(f.logFile));
    if (r.logSequence > 0) {
        h += row(QStringLiteral("Entry"), e(QStringLiteral("#%1").arg(r.logSequence)));
        h += row(QStringLiteral("SHA-256"), mono(r.logSha256));
        h += QStringLiteral("</table><p>The log checks each entry against the one before it; this entry and its hash "
                            "tie the log to this page.</p>");
    } else {
        h += row(QStringLiteral("Entry"), e(QStringLiteral("not logged: ") + r.logWarning));
        h += QStringLiteral("</table>");
    }
    return h;
}

QString signaturePart()
{
    const QString line = QStringLiteral("<tr><td width=\"20%\"><b>%1</b></td><td width=\"46%\">"
                                        "______________________________</td><td width=\"8%\"><b>Date</b></td>"
                                        "<td>________________</td></tr>");
    return QStringLiteral("<h2>Signatures</h2><table cellpadding=\"8\" width=\"100%\">")
           + line.arg(QStringLiteral("Performed by")) + line.arg(QStringLiteral("Reviewed by")) + QStringLiteral("</table>");
}

// A paragraph split over two pages is drawn whole on both, the part outside the page clipped
// away but still in the PDF's text, where a reader's tool finds it twice. So a paragraph that
// would be split (outside the tables) starts a new page instead.
void keepParagraphsWhole(QTextDocument &doc, qreal pageHeight)
{
    for (int pass = 0; pass < 100; ++pass) {
        bool moved = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
            const QRectF r = doc.documentLayout()->blockBoundingRect(b);
            const bool split = int(r.top() / pageHeight) != int((r.bottom() - 1) / pageHeight);
            if (!split || r.height() >= pageHeight || b.layout()->lineCount() < 2 || QTextCursor(b).currentTable())
                continue;
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(b).mergeBlockFormat(format);
            moved = true;
        }
        if (!moved)
            return;
    }
}

} // namespace

QString html(const Facts &f)
{
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif; "
                               "font-size: 9pt;\">");
    h += QStringLiteral("<h1>%1 - Report of Record</h1>").arg(e(f.program));
    h += computationPart(f);
    if (f.files.size() == 1) {
        h += inputPart(f.files.front()) + resultsPart(f.files.front()) + validationPart(f) + logPart(f, f.files.front());
    } else {
        h += frontTable(f) + validationPart(f);
        for (size_t i = 0; i < f.files.size(); ++i) {
            h += QStringLiteral("<h1 style=\"page-break-before: always;\">File %1 of %2: %3</h1>")
                     .arg(i + 1)
                     .arg(f.files.size())
                     .arg(e(QFileInfo(f.files[i].input.path).fileName()));
            h += inputPart(f.files[i]) + resultsPart(f.files[i]) + logPart(f, f.files[i]);
        }
    }
    h += signaturePart();
    h += QStringLiteral("<p><i>Archival form: written as PDF/A-1b by the PDF writer of Qt, fonts embedded, no "
                        "transparency; claimed, not checked with a PDF/A validator.</i></p>");
    return h + QStringLiteral("</body></html>");
}

QByteArray pdf(const Facts &f)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(QPagedPaintDevice::PdfVersion_A1b);
        writer.setTitle(f.program + QStringLiteral(" - Report of Record"));
        writer.setCreator(f.program + QStringLiteral(" ") + f.version);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        const QRectF area = writer.pageLayout().paintRectPixels(writer.resolution());
        const qreal footer = writer.resolution() * 0.3;  // a line of small text and some room
        QTextDocument doc;
        doc.documentLayout()->setPaintDevice(&writer);
        // Without ligatures: "fi" drawn as one glyph comes out of the PDF as one character, and
        // a search of the text for "file" would miss it.
        QFont plain = doc.defaultFont();
        plain.setStyleStrategy(QFont::PreferNoShaping);
        doc.setDefaultFont(plain);
        doc.setHtml(html(f));
        const QSizeF body(area.width(), area.height() - footer);
        doc.setPageSize(body);
        keepParagraphsWhole(doc, body.height());
        const int pages = doc.pageCount();
        QPainter painter(&writer);
        QFont small = painter.font();
        small.setPointSizeF(8);
        for (int page = 0; page < pages; ++page) {
            if (page > 0)
                writer.newPage();
            painter.save();
            painter.translate(0, -page * body.height());
            doc.drawContents(&painter, QRectF(QPointF(0, page * body.height()), body));
            painter.restore();
            painter.setFont(small);
            painter.drawText(QRectF(0, body.height(), body.width(), footer), Qt::AlignRight | Qt::AlignBottom,
                             QStringLiteral("Page %1 of %2").arg(page + 1).arg(pages));
        }
    }
    buffer.close();
    return bytes;
}

QByteArray write(const QString &path, const Facts &facts)
{
    const QByteArray bytes = pdf(facts);
    WholeFile::write(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    return bytes;
}

} // namespace RecordReport
