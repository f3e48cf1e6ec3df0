#pragma once
// Small Excel workbooks written by the tests themselves: a zip archive of the XML parts a
// spreadsheet program writes, with the sheets' cells given as the XML of their rows.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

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

} // namespace workbookfixture
