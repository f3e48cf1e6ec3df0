#include "report/recordreport.h"

#include "graphview/qtcanvas.h"
#include "engine/showntext.h"
#include "report/graphlayout.h"
#include "report/pdfarchive.h"
#include "fileio/filenames.h"
#include "source/systemlocale.h"
#include "fileio/sha256.h"
#include "fileio/wholefile.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextTable>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <QTimeZone>
#include <cmath>

namespace RecordReport {

namespace {

// The page and its text area, in millimetres and at the writer's resolution: the graphs are
// drawn to the text's width at that resolution.
constexpr double kPageMarginMm = 15;
constexpr int kDpi = 300;
QSize graphPixels()
{
    const double textMm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter).width() - 2 * kPageMarginMm;
    // Inside the text document's own margin of a few pixels on either side.
    const int width = int(std::floor(textMm / 25.4 * kDpi)) - 12;
    return QSize(width, int(std::lround(width * 350.0 / 640.0)));
}

// The graphs stand in the text as objects the text's layout places like a large letter; each
// draws its canvas where the layout put it, as the canvas's own vector drawing.
constexpr int kGraphObject = QTextFormat::UserObject + 1;
constexpr int kGraphIndex = QTextFormat::UserProperty + 1;

class GraphObjects : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    std::vector<std::shared_ptr<const QtCanvas>> canvases;

    QSizeF intrinsicSize(QTextDocument *, int, const QTextFormat &format) override
    {
        const QtCanvas *c = canvasOf(format);
        return c ? QSizeF(c->size()) : QSizeF();
    }
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int, const QTextFormat &format) override
    {
        const QtCanvas *c = canvasOf(format);
        if (!c)
            return;
        painter->save();
        painter->translate(rect.topLeft());
        c->paint(*painter);
        painter->restore();
    }

private:
    const QtCanvas *canvasOf(const QTextFormat &format) const
    {
        const int i = format.intProperty(kGraphIndex);
        return i >= 0 && size_t(i) < canvases.size() ? canvases[size_t(i)].get() : nullptr;
    }
};

// The text that marks where graph i goes until the object takes its place.
QString graphMark(size_t i) { return QStringLiteral("\uE000graph %1\uE000").arg(i); }

// The program's own texts write the degree as "º" (U+00BA), the sign its window has always
// shown; the report, a document to be read and searched, has the one true degree sign.
// What the archival form is and how far this build checks it (tests/report/pdfa_check.py).
const QString kArchivalStart = QStringLiteral("Archival form:");
const QString archivalNote =
    kArchivalStart
    + QStringLiteral(" PDF/A-1b; this build's tests check: qpdf --check passes, every font embedded, each subset "
                     "font's /BaseFont tagged as its /FontName, XMP metadata agreeing with the document information, "
                     "the PDF/A-1b identification, the sRGB output intent, no transparency, no encryption; not "
                     "validated by a full PDF/A validator.");

QString e(const QString &s) { return s.toHtmlEscaped().replace(QChar(0x00BA), QChar(0x00B0)); }

// A file's name or path as a reader must see it: a bidi control would turn "cod.csv" into
// "vsc.doc", a control character would hide; both are shown as escapes. A name's own bytes
// (one that is no UTF-8 keeps them), escaped where they are controls or none; its characters
// are its own (no degree sign changed).
QString name(const QString &s)
{
    return QString::fromStdString(vez::escapedText(FileNames::toBytes(s).toStdString())).toHtmlEscaped();
}

// The figures the program works out in the point form ("21.7"), written as the result file
// writes its numbers: with the regional decimal sign, so a report holds one. Only a point
// between two digits is a decimal sign.
QString regional(QString s)
{
    const QString decimal = QString::fromStdString(SystemLocale::numbers().decimal);
    if (decimal == QStringLiteral("."))
        return s;
    for (qsizetype i = s.size() - 2; i > 0; --i)
        if (s[i] == QLatin1Char('.') && s[i - 1].isDigit() && s[i + 1].isDigit())
            s.replace(i, 1, decimal);
    return s;
}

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

// The header row stands again on top of every page the table runs on.
QString table(const QStringList &header, const std::vector<QStringList> &rows)
{
    QString h = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>");
    for (const QString &f : header)
        h += QStringLiteral("<th>%1</th>").arg(e(f));
    h += QStringLiteral("</tr></thead>");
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
        h += row(name, e(regional(value)));
    return h + QStringLiteral("</table>");
}

QString inputPart(const FileRecord &r)
{
    QString h = QStringLiteral("<h2>Input file</h2><table cellpadding=\"2\" width=\"100%\">");
    h += row(QStringLiteral("Path"), name(r.input.path));
    h += row(QStringLiteral("Size"), e(QStringLiteral("%1 bytes").arg(r.input.size)));
    h += row(QStringLiteral("Modified"), e(when(r.input.modified)));
    h += row(QStringLiteral("SHA-256"), mono(r.input.sha256.isEmpty() ? QStringLiteral("(the file could not be read whole)")
                                                                      : r.input.sha256));
    h += QStringLiteral("</table>");
    if (!r.format.empty()) {
        h += QStringLiteral("<h2>Format found</h2><table cellpadding=\"2\" width=\"100%\">");
        for (const auto &[name, value] : r.format)
            h += row(name, e(value));
        h += QStringLiteral("</table>");
    }
    return h;
}

// A line per figure and a column per probe, four probes to a table so that it fits the page.
QString timePart(const FileRecord &r)
{
    if (!r.time) {
        return r.timeNote.isEmpty() ? QString()
                                    : QStringLiteral("<h2>Time analysis</h2><p>No time analysis: %1</p>").arg(e(r.timeNote));
    }
    const TimeAnalysis &t = *r.time;
    QString h = QStringLiteral("<h2>Time analysis</h2><p>Over the file's own time stamps, in the time zone %1.</p>")
                    .arg(e(t.zone));
    constexpr size_t perTable = 4;
    for (size_t from = 0; from < t.probes.size(); from += perTable) {
        const size_t to = std::min(t.probes.size(), from + perTable);
        QStringList header{QStringLiteral("Probe")};
        for (size_t p = from; p < to; ++p)
            header << t.probes[p].first;
        std::vector<QStringList> rows;
        for (qsizetype f = 0; f < t.fields.size(); ++f) {
            QStringList line{t.fields[f]};
            for (size_t p = from; p < to; ++p)
                line << regional(t.probes[p].second.value(f));
            rows.push_back(line);
        }
        h += table(header, rows) + QStringLiteral("<p></p>");
    }
    return h;
}

// The graphs, each under its title, from a new page; `first` numbers them across the report.
QString graphPart(const FileRecord &r, size_t &next)
{
    QString h;
    for (size_t i = 0; i < r.graphs.size(); ++i) {
        const Graph &g = r.graphs[i];
        h += QStringLiteral("<h2%1>%2</h2><p>%3</p>")
                 .arg(i == 0 && g.canvas ? QStringLiteral(" style=\"page-break-before: always;\"") : QString(), e(g.title),
                      g.canvas ? graphMark(next++) : e(g.note));
    }
    return h;
}

QString resultsPart(const FileRecord &r)
{
    if (!r.stop.isEmpty())
        return QStringLiteral("<h2>Result</h2><p>The computation stopped:</p><p>%1</p>")
            .arg(e(r.stop).replace(QLatin1Char('\n'), QStringLiteral("<br/>")));
    QString h;
    if (!r.header.isEmpty())
        h += QStringLiteral("<h2>Result table</h2><p>As the result file holds it.</p>") + table(r.header, r.rows);
    if (r.series.empty())
        return h;
    h += QStringLiteral("<h2>Series</h2>");
    std::vector<QStringList> lines;
    for (const Series &s : r.series)
        lines.push_back({s.name, QString::number(s.readings), regional(s.minC), regional(s.maxC), regional(s.meanC),
                         regional(s.vezC), regional(s.vezF)});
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
        const QString file = QString::fromStdString(vez::escapedText(FileNames::toBytes(QFileInfo(r.input.path).fileName()).toStdString()));
        if (!r.stop.isEmpty())
            lines.push_back({file, QStringLiteral("stopped: ") + r.stop.section(QLatin1Char('\n'), 0, 0), QString(), QString()});
        for (const Series &s : r.series)
            lines.push_back({file, s.name, regional(s.vezC), regional(s.minC + QStringLiteral(" to ") + s.maxC)});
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
                 .arg(o.pass ? QStringLiteral("PASS") : QStringLiteral("FAIL"), e(o.name), e(regional(o.expected)),
                      e(regional(o.computed)));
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

bool inTable(const QTextBlock &b) { return QTextCursor(b).currentTable() != nullptr; }

// A heading stands on the page of what it heads (its lead-in paragraph and the first line of
// its table), and the archival note on the page of the signatures: the block that must share a
// page with `b`, or an invalid block.
QTextBlock keptWith(const QTextBlock &b)
{
    const bool heading = b.blockFormat().headingLevel() > 0;
    if (inTable(b) || (!heading && !b.text().startsWith(kArchivalStart)))
        return {};
    QTextBlock next = b.next();
    if (heading && next.isValid() && !inTable(next) && next.next().isValid() && inTable(next.next()))
        next = next.next();
    return next;
}

void setPageBreak(const QTextBlock &b, bool before)
{
    QTextBlockFormat format;
    format.setPageBreakPolicy(before ? QTextFormat::PageBreak_AlwaysBefore : QTextFormat::PageBreak_Auto);
    QTextCursor(b).mergeBlockFormat(format);
}

// A paragraph split over two pages is drawn whole on both, the part outside the page clipped
// away but still in the PDF's text, where a reader's tool finds it twice. So a paragraph that
// would be split (outside the tables), or a block kept with the next that would stand apart
// from it, starts a new page instead.
void keepParagraphsWhole(QTextDocument &doc, qreal pageHeight)
{
    const auto page = [pageHeight](qreal y) { return int(y / pageHeight); };
    for (int pass = 0; pass < 100; ++pass) {
        bool moved = false;
        for (QTextBlock b = doc.begin(); b.isValid() && !moved; b = b.next()) {
            QRectF r = doc.documentLayout()->blockBoundingRect(b);
            const QTextBlock with = keptWith(b);
            if (with.isValid())
                r = r.united(doc.documentLayout()->blockBoundingRect(with));
            const bool whole = b.layout()->lineCount() >= 2 || b.text().contains(QChar::ObjectReplacementCharacter);
            if (page(r.top()) == page(r.bottom() - 1) || r.height() >= pageHeight || inTable(b) || (!whole && !with.isValid()))
                continue;
            setPageBreak(b, true);
            // What it is kept with now follows it on its new page.
            if (with.isValid() && !inTable(with))
                setPageBreak(with, false);
            // The layout of what follows a change is not always redone at once.
            doc.markContentsDirty(0, doc.characterCount());
            moved = true;
        }
        if (!moved)
            return;
    }
}

// Each graph's mark in the text becomes the object that draws it.
void placeGraphs(QTextDocument &doc, GraphObjects &objects, const Facts &f)
{
    for (const FileRecord &r : f.files)
        for (const Graph &g : r.graphs)
            if (g.canvas)
                objects.canvases.push_back(g.canvas);
    if (objects.canvases.empty())
        return;
    doc.documentLayout()->registerHandler(kGraphObject, &objects);
    for (size_t i = 0; i < objects.canvases.size(); ++i) {
        QTextCursor at = doc.find(graphMark(i));
        if (at.isNull())
            continue;
        QTextCharFormat format;
        format.setObjectType(kGraphObject);
        format.setProperty(kGraphIndex, int(i));
        at.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }
}

} // namespace

std::vector<std::pair<QString, QString>> formatLines(const vez::CsvFormat &f)
{
    const auto from = [](vez::Decided d) {
        return d == vez::Decided::File       ? QStringLiteral(" (found in the file)")
               : d == vez::Decided::Regional ? QStringLiteral(" (regional setting)")
                                             : QStringLiteral(" (set by the user)");
    };
    const QString delimiter = f.delimiter == ';'    ? QStringLiteral("semicolon")
                              : f.delimiter == '\t' ? QStringLiteral("tab")
                                                    : QStringLiteral("comma");
    QString decimal = f.numbers.decimal == "," ? QStringLiteral("comma") : QStringLiteral("point");
    if (!f.numbers.group.empty() && f.decimalSeen)
        decimal += QStringLiteral(", digit grouping");
    const QString unit = f.unit == vez::TempUnit::Fahrenheit ? QStringLiteral("\u00B0F named in the headers")
                         : f.unit == vez::TempUnit::Celsius  ? QStringLiteral("\u00B0C named in the headers")
                         : f.unit == vez::TempUnit::Kelvin   ? QStringLiteral("K named in the headers")
                                                             : QStringLiteral("not named in the headers");
    std::vector<std::pair<QString, QString>> lines{
        {QStringLiteral("Delimiter"), delimiter + from(f.delimiterFrom)},
        {QStringLiteral("Decimal separator"), decimal + from(f.decimalFrom)},
        {QStringLiteral("Preamble"), QStringLiteral("%1 line(s) above the header").arg(f.preambleLines)},
        {QStringLiteral("Units"), unit},
    };
    QStringList leftOut;
    for (const vez::LeftOutColumn &c : f.leftOut)
        leftOut << QString::fromStdString(c.header) + QStringLiteral(" (") + QString::fromStdString(c.why) + QLatin1Char(')');
    lines.emplace_back(QStringLiteral("Columns left out"), leftOut.isEmpty() ? QStringLiteral("none") : leftOut.join(QStringLiteral(", ")));
    lines.emplace_back(QStringLiteral("As read"), QString::fromStdString(f.line()));
    return lines;
}

Graph graph(const QString &title, const std::function<void(Canvas &)> &draw)
{
    auto canvas = std::make_shared<QtCanvas>(graphPixels(), double(kDpi));
    canvas->setCircleKeep(QtCanvas::CircleKeep::ColumnExtremes);
    GraphPageLayout page(*canvas);
    draw(page);
    return Graph{title, canvas, QString()};
}

QString html(const Facts &f)
{
    QString h = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body style=\"font-family: sans-serif; "
                               "font-size: 9pt;\">");
    h += QStringLiteral("<h1>%1 - Report of Record</h1>").arg(e(f.program));
    h += computationPart(f);
    size_t graphs = 0;
    if (f.files.size() == 1) {
        const FileRecord &r = f.files.front();
        h += inputPart(r) + resultsPart(r) + timePart(r) + graphPart(r, graphs) + validationPart(f) + logPart(f, r);
    } else {
        h += frontTable(f) + validationPart(f);
        for (size_t i = 0; i < f.files.size(); ++i) {
            h += QStringLiteral("<h1 style=\"page-break-before: always;\">File %1 of %2: %3</h1>")
                     .arg(i + 1)
                     .arg(f.files.size())
                     .arg(name(QFileInfo(f.files[i].input.path).fileName()));
            h += inputPart(f.files[i]) + resultsPart(f.files[i]) + timePart(f.files[i]) + graphPart(f.files[i], graphs)
                 + logPart(f, f.files[i]);
        }
    }
    // The note ends the content and stands with the signatures, which close the report.
    h += QStringLiteral("<p><i>%1</i></p>").arg(e(archivalNote));
    h += signaturePart();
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
        writer.setPageMargins(QMarginsF(kPageMarginMm, kPageMarginMm, kPageMarginMm, kPageMarginMm), QPageLayout::Millimeter);
        writer.setResolution(kDpi);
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
        GraphObjects graphs;
        placeGraphs(doc, graphs, f);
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
    return PdfArchive::mended(bytes);
}

QByteArray write(const QString &path, const Facts &facts)
{
    const QByteArray bytes = pdf(facts);
    WholeFile::write(path, std::string_view(bytes.constData(), size_t(bytes.size())));
    return bytes;
}

QJsonObject logEntry(const Facts &f, const QString &path, const QByteArray &bytes, const QString &by)
{
    QJsonArray computations;
    for (const FileRecord &file : f.files)
        computations.append(file.logSequence > 0 ? QJsonValue(file.logSha256) : QJsonValue());
    return QJsonObject{
        {QStringLiteral("kind"), QStringLiteral("report")},
        {QStringLiteral("by"), by},
        {QStringLiteral("computations"), computations},
        {QStringLiteral("report"), QJsonObject{{QStringLiteral("path"), QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())},
                                               {QStringLiteral("sha256"), Sha256::hexOf(bytes)}}}};
}

} // namespace RecordReport

#include "recordreport.moc"
