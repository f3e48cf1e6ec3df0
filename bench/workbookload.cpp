// The year of one-minute readings as an Excel workbook: makes the workbook from the year's CSV
// file as a spreadsheet program stores it (date and time cells by their formats, headers as
// shared strings, empty readings left out), then loads it into a DataGrid through the CSV
// load and prints the load time (median of 3) and the peak resident size against the
// unpacked sheet.
//
//   bench_workbookload --make YEAR.csv YEAR.xlsx
//   bench_workbookload YEAR.xlsx
#include "engine/datagrid.h"
#include "peakrss.h"
#include "source/delimitedload.h"
#include "source/refusedfile.h"

#include <QFile>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Day number of the 1900 date system for a date from 1900-03-01 on.
long serialOf(int y, int m, int d)
{
    // Days from 1970-01-01 (Howard Hinnant's days_from_civil), then the 1900 system's offset.
    y -= m <= 2;
    // The 400-year era uses floor division, so years before 0 fall into the era below.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the year counted from 1 March, so a leap day is the year's last; January gives (153 ×
    // 10 + 2) / 5 = 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Worked example for 2026-01-01: y becomes 2025, era 5, yoe 25, doy 306, doe 9,437, so 730,485
    // + 9,437 − 719,468 = 20,454 days from 1970, and adding 25,569 gives serial 46,023.
    return era * 146097 + doe - 719468 + 25569;
}

// Escapes only & and <, which is enough for header text placed inside a <t> element.
std::string xmlText(const std::string &s)
{
    std::string out;
    for (const char c : s)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

// Bijective base 26: 1 gives "A", 26 gives "Z", and 27 gives "A" from (27 − 1) % 26 = 0, then c =
// 1 adds a leading "A" for "AA".
std::string columnName(int c)
{
    std::string s;
    for (; c > 0; c = (c - 1) / 26)
        s.insert(s.begin(), char('A' + (c - 1) % 26));
    return s;
}

// Writes one zip entry and reports false when the entry cannot be opened, the write is short, or
// the zip reports an error after the close.
bool addPart(QuaZip &zip, const char *name, const std::string &data)
{
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name))))
        return false;
    const bool ok = f.write(data.data(), qint64(data.size())) == qint64(data.size());
    f.close();
    return ok && f.getZipError() == UNZ_OK;
}

int make(const char *csvPath, const char *xlsxPath)
{
    QFile in(QString::fromLocal8Bit(csvPath));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_workbookload: cannot read %s\n", csvPath);
        return 2;
    }
    const char *decl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const std::string ns = " xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\""
                           " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // The whole sheet is built in memory, which is why its size can be printed after the write.
    std::string sheet = std::string(decl) + "<worksheet" + ns + "><sheetData>";
    std::vector<std::string> headers;
    long row = 0;
    while (!in.atEnd()) {
        QByteArray line = in.readLine();
        // Strips any trailing "\r\n" or "\n", so the last field carries no line end.
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const QList<QByteArray> fields = line.split(',');
        ++row;
        const std::string r = std::to_string(row);
        sheet += "<row r=\"" + r + "\">";
        for (int c = 0; c < int(fields.size()); ++c) {
            const std::string text = fields[c].toStdString();
            // An empty field gets no cell, but the references still follow field positions, so the
            // neighbouring cells keep their letters.
            if (text.empty())
                continue;
            const std::string ref = columnName(c + 1) + r;
            if (row == 1) {
                // The shared-string index is the count of headers before this push, so the first
                // header is 0 and its text is element 0 of sharedStrings.xml.
                sheet += "<c r=\"" + ref + "\" t=\"s\"><v>" + std::to_string(headers.size()) + "</v></c>";
                headers.push_back(text);
            } else if (c == 0) {  // mm/dd/yyyy
                // The positions assume mm/dd/yyyy, so "01/15/2026" becomes serialOf(2026, 1, 15).
                const long serial = serialOf(std::stoi(text.substr(6, 4)), std::stoi(text.substr(0, 2)), std::stoi(text.substr(3, 2)));
                // s="1" selects the second cellXfs entry, built-in number format 14, a date; s="2"
                // selects format 20, a time.
                sheet += "<c r=\"" + ref + "\" s=\"1\"><v>" + std::to_string(serial) + "</v></c>";
            } else if (c == 1) {  // hh:mm
                // A time is the fraction of a day: "12:00" is 720 / 1440 = 0.5, and %.17g keeps
                // enough digits for the double to read back unchanged.
                const int minutes = std::stoi(text.substr(0, 2)) * 60 + std::stoi(text.substr(3, 2));
                char v[40];
                std::snprintf(v, sizeof v, "%.17g", minutes / 1440.0);
                sheet += "<c r=\"" + ref + "\" s=\"2\"><v>" + v + "</v></c>";
            } else {
                // Readings go in unchanged as numeric cell values with no style.
                sheet += "<c r=\"" + ref + "\"><v>" + text + "</v></c>";
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    std::string sst = std::string(decl) + "<sst" + ns + ">";
    for (const std::string &h : headers)
        sst += "<si><t>" + xmlText(h) + "</t></si>";
    sst += "</sst>";

    QuaZip zip(QString::fromLocal8Bit(xlsxPath));
    const bool ok =
        zip.open(QuaZip::mdCreate)
        && addPart(zip, "[Content_Types].xml", std::string(decl) + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>")
        && addPart(zip, "_rels/.rels", std::string(decl) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                                       "<Relationship Id=\"rId1\" Type=\"" + rel + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>")
        && addPart(zip, "xl/workbook.xml", std::string(decl) + "<workbook" + ns + "><sheets><sheet name=\"Year\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>")
        && addPart(zip, "xl/_rels/workbook.xml.rels",
                   std::string(decl) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                       "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                       "<Relationship Id=\"rId2\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
                       "<Relationship Id=\"rId3\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>")
        && addPart(zip, "xl/styles.xml", std::string(decl) + "<styleSheet" + ns + "><cellXfs count=\"3\"><xf numFmtId=\"0\"/>"
                                           "<xf numFmtId=\"14\" applyNumberFormat=\"1\"/><xf numFmtId=\"20\" applyNumberFormat=\"1\"/></cellXfs></styleSheet>")
        && addPart(zip, "xl/sharedStrings.xml", sst) && addPart(zip, "xl/worksheets/sheet1.xml", sheet);
    // The zip is closed before its error is checked, so a failure on close is also reported.
    zip.close();
    if (!ok || zip.getZipError() != UNZ_OK) {
        std::fprintf(stderr, "bench_workbookload: cannot write %s\n", xlsxPath);
        return 2;
    }
    // The row count includes the header row.
    std::printf("wrote %s: %ld rows, sheet %.1f MB unpacked\n", xlsxPath, row, double(sheet.size()) / 1048576.0);
    return 0;
}

// The unpacked size of the workbook's biggest part (its sheet).
qint64 sheetBytes(const char *path)
{
    // Returns 0 when the workbook cannot be opened, and the RSS ratio below is then left out.
    QuaZip zip(QString::fromLocal8Bit(path));
    if (!zip.open(QuaZip::mdUnzip))
        return 0;
    qint64 biggest = 0;
    for (const QuaZipFileInfo64 &info : zip.getFileInfoList64())
        biggest = std::max(biggest, qint64(info.uncompressedSize));
    return biggest;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 4 && std::string(argv[1]) == "--make")
        return make(argv[2], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_workbookload --make YEAR.csv YEAR.xlsx | bench_workbookload YEAR.xlsx\n");
        return 2;
    }
    const qint64 sheet = sheetBytes(argv[1]);
    // The idle figure is taken before the grid exists, so the peak minus it is what the three
    // loads add.
    const long long idleRss = peakRssBytes();
    vez::DataGrid grid;
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        // A RefusedFile thrown by the load is printed with its message and ends the run like a
        // failed load.
        try {
            if (!vez::loadDelimitedText(grid, argv[1], ',', true)) {
                std::fprintf(stderr, "bench_workbookload: the load failed\n");
                return 1;
            }
        } catch (const vez::RefusedFile &e) {
            std::fprintf(stderr, "bench_workbookload: %s\n", e.what());
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const long long peakRss = peakRssBytes();
    std::sort(seconds.begin(), seconds.end());
    const double mb = 1024.0 * 1024.0;
    std::printf("grid:          %d columns x %d rows in use\n", grid.columnsInUse(), grid.rowsInUse());
    std::printf("sheet:         %.1f MB unpacked\n", double(sheet) / mb);
    std::printf("load time:     %.3f s (median of 3; %.3f .. %.3f)\n", seconds[1], seconds.front(), seconds.back());
    // The same median is printed with more digits on a line of its own.
    std::printf("seconds: %.6f\n", seconds[1]);
    // Both figures must be nonzero: a zero sheet size would divide by zero, and a zero peak means
    // the platform gave no figure.
    if (peakRss > 0 && sheet > 0)
        std::printf("peak RSS:      %.1f MB above idle (%.2f x the unpacked sheet)\nsheet ratio: %.4f\n",
                    double(peakRss - idleRss) / mb, double(peakRss - idleRss) / double(sheet),
                    double(peakRss - idleRss) / double(sheet));
    return 0;
}
