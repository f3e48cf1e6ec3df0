#pragma once
// Small Excel workbooks written by the tests themselves: a zip archive of the XML parts a
// spreadsheet program writes, with the sheets' cells given as the XML of their rows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace workbookfixture {

using Parts = std::vector<std::pair<QString, QByteArray>>;

// A zip archive of the parts, deflated.
inline bool writeZip(const QString &path, const Parts &parts)
{
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto &[name, data] : parts) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || f.write(data) != data.size())
            return false;
        f.close();
        if (f.getZipError() != UNZ_OK)
            return false;
    }
    zip.close();
    return zip.getZipError() == UNZ_OK;
}

struct Book {
    QStringList sheets;         // the <row> elements of each sheet, in the workbook's order
    QStringList sharedStrings;  // the texts of the shared strings, by index
    QString numFmts;            // <numFmt .../> elements of the workbook's own formats
    QList<int> cellFormats;     // the number format of each cell style, by index
    bool date1904 = false;
};

// The parts of a workbook. The sheets' part names run against their order, so a reader that
// takes sheet1.xml instead of the first sheet in the workbook's order reads the wrong one.
inline Parts parts(const Book &b)
{
    const QByteArray decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const QByteArray relNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    Parts out;
    out.push_back({"[Content_Types].xml", decl + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"});
    out.push_back({"_rels/.rels", decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                         "<Relationship Id=\"rId1\" Type=\"" + relNs + "officeDocument\" Target=\"xl/workbook.xml\"/>"
                                         "</Relationships>"});
    QByteArray sheets, rels;
    const int n = int(b.sheets.size());
    for (int i = 0; i < n; ++i) {
        const QByteArray id = "rId" + QByteArray::number(i + 1);
        const QByteArray file = "worksheets/sheet" + QByteArray::number(n - i) + ".xml";
        sheets += "<sheet name=\"Sheet" + QByteArray::number(i + 1) + "\" sheetId=\"" + QByteArray::number(i + 1)
                  + "\" r:id=\"" + id + "\"/>";
        rels += "<Relationship Id=\"" + id + "\" Type=\"" + relNs + "worksheet\" Target=\"" + file + "\"/>";
        out.push_back({"xl/" + QString::fromLatin1(file),
                       decl + "<worksheet" + ns + "><sheetData>" + b.sheets[i].toUtf8() + "</sheetData></worksheet>"});
    }
    rels += "<Relationship Id=\"rIdS\" Type=\"" + relNs + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
            "<Relationship Id=\"rIdT\" Type=\"" + relNs + "styles\" Target=\"/xl/styles.xml\"/>";
    out.push_back({"xl/workbook.xml", decl + "<workbook" + ns + "><workbookPr" + (b.date1904 ? " date1904=\"1\"" : "")
                                          + "/><sheets>" + sheets + "</sheets></workbook>"});
    out.push_back({"xl/_rels/workbook.xml.rels",
                   decl + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + rels
                       + "</Relationships>"});
    QByteArray sst;
    for (const QString &s : b.sharedStrings)
        sst += "<si><t xml:space=\"preserve\">" + s.toHtmlEscaped().toUtf8() + "</t></si>";
    out.push_back({"xl/sharedStrings.xml", decl + "<sst" + ns + ">" + sst + "</sst>"});
    QByteArray xfs;
    for (const int id : b.cellFormats)
        xfs += "<xf numFmtId=\"" + QByteArray::number(id) + "\" fontId=\"0\"/>";
    out.push_back({"xl/styles.xml", decl + "<styleSheet" + ns + "><numFmts>" + b.numFmts.toUtf8()
                                        + "</numFmts><cellStyleXfs><xf numFmtId=\"14\"/></cellStyleXfs><cellXfs>" + xfs
                                        + "</cellXfs></styleSheet>"});
    return out;
}

inline bool write(const QString &path, const Book &b) { return writeZip(path, parts(b)); }

// A sheet of one header row of shared strings 0..n-1 and data rows of numbers.
inline QString numberRows(const std::vector<std::vector<QString>> &rows)
{
    QString xml;
    for (size_t r = 0; r < rows.size(); ++r) {
        xml += QStringLiteral("<row r=\"%1\">").arg(r + 2);
        for (size_t c = 0; c < rows[r].size(); ++c)
            if (!rows[r][c].isEmpty())
                xml += QStringLiteral("<c r=\"%1%2\"><v>%3</v></c>").arg(QChar(char16_t(u'A' + c))).arg(r + 2).arg(rows[r][c]);
        xml += QStringLiteral("</row>");
    }
    return xml;
}

// A logger's sheet and the CSV a spreadsheet program saves of it: a date-and-time column every
// 15 minutes from 2026-03-01, three probes with 0 to 3 decimals and a few empty cells.
struct Twin {
    Book book;
    std::string csv;
};
inline Twin probeTwin(int rows, unsigned seed)
{
    std::mt19937 g(seed);
    Twin t;
    t.book.sharedStrings = {"Date", "Probe 1", "Probe 2", "Probe 3"};
    t.book.cellFormats = {0, 22};
    QString xml = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
                  "<c r=\"C1\" t=\"s\"><v>2</v></c><c r=\"D1\" t=\"s\"><v>3</v></c></row>";
    t.csv = "Date,Probe 1,Probe 2,Probe 3\r\n";
    for (int r = 2; r <= rows + 1; ++r) {
        const int minutes = (r - 2) * 15;
        xml += QStringLiteral("<row r=\"%1\"><c r=\"A%1\" s=\"1\"><v>%2</v></c>").arg(r).arg(46082.0 + minutes / 1440.0, 0, 'g', 17);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "2026-03-%02d %02d:%02d:00", 1 + minutes / 1440, minutes / 60 % 24, minutes % 60);
        t.csv += stamp;
        for (int c = 0; c < 3; ++c) {
            t.csv += ',';
            if (g() % 20 == 0)
                continue;
            const int decimals = int(g() % 4);
            const double scale = std::pow(10, decimals);
            const double v = std::round((double(g() % 4000) / 100.0 - 5.0) * scale) / scale;
            // As stored: 17 significant digits, which the reader must bring back to the short text.
            xml += QStringLiteral("<c r=\"%1%2\"><v>%3</v></c>").arg(QChar(char16_t(u'B' + c))).arg(r).arg(v, 0, 'g', 17);
            // As the General format shows it: no trailing zeros, no "-0".
            char text[32];
            std::string shown(text, std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, decimals).ptr);
            while (shown.find('.') != std::string::npos && (shown.back() == '0' || shown.back() == '.'))
                shown.pop_back();
            t.csv += shown == "-0" ? "0" : shown;
        }
        xml += "</row>";
        t.csv += "\r\n";
    }
    t.book.sheets = {xml};
    return t;
}

} // namespace workbookfixture
