// Workbooks read as the comma-separated text of their first sheet: what each kind of cell
// becomes, the same grid as the sheet's CSV, and the clear refusals.
#include "source/delimitedload.h"
#include "source/refusedfile.h"
#include "source/workbookcells.h"
#include "source/workbookload.h"
#include "testregistry.h"
#include "workbookfixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>

using workbookfixture::Book;

namespace {

// Reads the whole file into a std::string; a file that cannot be opened gives an empty string,
// which the callers below then treat as bad input rather than as an error of their own.
std::string bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
}

// Writes the book through the fixture to a temporary .xlsx, reads the bytes back and converts them
// in memory. The limit is one below the 32-bit maximum, so no book in these tests reaches it. The
// temporary folder is removed on return, after the bytes were read. A failed write gives "(not
// written)", which matches no expected text and so fails the test.
std::string csvOf(const Book &book)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    if (!workbookfixture::write(path, book))
        return "(not written)";
    return vez::WorkbookLoad::toCsv(bytesOf(path), "book.xlsx", std::numeric_limits<uint32_t>::max() - 1);
}

// The refusal's text, or "(read)" when the bytes were read.
QString refusalOf(const std::string &bytes, const std::string &name, size_t maxBytes = std::numeric_limits<uint32_t>::max() - 1)
{
    // Only RefusedFile is caught: any other exception leaves the helper and fails the test, and a
    // conversion that succeeds falls through to "(read)".
    try {
        vez::WorkbookLoad::toCsv(bytes, name, maxBytes);
    } catch (const vez::RefusedFile &e) {
        // The message's lines are joined with "\n", so a row's expected fragment may come from any
        // one of them.
        return QString::fromStdString(e.message().text("\n"));
    }
    return QStringLiteral("(read)");
}

// Packs the parts as given, not through a Book, so a test can change one part's text after parts()
// built them; an empty string when the archive could not be written.
std::string zipOf(const workbookfixture::Parts &parts)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("parts.zip"));
    return workbookfixture::writeZip(path, parts) ? bytesOf(path) : std::string();
}

} // namespace

// Each *_data slot fills the rows that QTest then runs through its namesake, one call per row.
class WorkbookLoadTest : public QObject {
    Q_OBJECT
private slots:
    void sheetText_data();
    void sheetText();
    void dateFormats_data();
    void dateFormats();
    void dateSerials_data();
    void dateSerials();
    void loadsTheSameGridAsItsCsv_data();
    void loadsTheSameGridAsItsCsv();
    void fullParserAfterManyPieces();
    void readersAgree_data();
    void readersAgree();
    void readersFailAlike();
    void refusesClearly_data();
    void refusesClearly();
    void refusalReachesTheLoader();
};

// Each row pairs a book with the exact CSV text of its first sheet, CRLF after every row.
void WorkbookLoadTest::sheetText_data()
{
    QTest::addColumn<Book>("book");
    QTest::addColumn<QString>("csv");

    Book plain;
    // Cells with t="s" pick these by index from 0. "Probe; 2" comes out quoted although it holds
    // no comma, and 1E+20 is written out in full, with no exponent.
    plain.sharedStrings = {"Date", "Probe 1", "Probe; 2"};
    plain.sheets = {"<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"s\"><v>2</v></c></row>"
                    "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\"><v>21.370000000000001</v></c><c r=\"C2\"><v>-0.5</v></c></row>"
                    "<row r=\"3\"><c r=\"A3\"><v>2</v></c><c r=\"B3\"><v>1E-3</v></c><c r=\"C3\"><v>1E+20</v></c></row>"};
    QTest::newRow("shared strings, shortest numbers with a point")
        << plain << "Date,Probe 1,\"Probe; 2\"\r\n1,21.37,-0.5\r\n2,0.001,100000000000000000000\r\n";

    Book decimals;
    // Each value shows one rule: 007 gives 7, a trailing zero goes (21.370 gives 21.37), -0.0
    // gives 0, .5 gains its leading 0, "5." loses its point, and the long 0.1... gives the
    // shortest text of its double, 0.1.
    decimals.sheets = {"<row r=\"1\"><c r=\"A1\"><v>007</v></c><c r=\"B1\"><v>21.370</v></c><c r=\"C1\"><v>-0.0</v></c>"
                       "<c r=\"D1\"><v>.5</v></c><c r=\"E1\"><v>5.</v></c><c r=\"F1\"><v>100</v></c>"
                       "<c r=\"G1\"><v>-0.000120</v></c><c r=\"H1\"><v>0.1000000000000000055511151231257827</v></c>"
                       "<c r=\"I1\"><v>123456789012.345</v></c></row>"};
    QTest::newRow("numbers as written, in their shortest text")
        << decimals << "7,21.37,0,0.5,5,100,-0.00012,0.1,123456789012.345\r\n";

    Book kinds;
    kinds.sharedStrings = {"a"};
    // Runs of a rich string are joined ("Temp" and " [°C]" with its kept blank), the phonetic rPh
    // text "x" is dropped, and the line break in "two\nlines" becomes a space. A boolean 1 gives
    // TRUE, formulas give their stored value, and _x0009_ becomes a tab. Row 1 is padded to the
    // five columns of row 2.
    kinds.sheets = {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Probe, \"inside\"</t></is></c>"
                    "<c r=\"B1\" t=\"inlineStr\"><is><r><t>Temp</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\"> [\u00b0C]</t></r>"
                    "<rPh sb=\"0\" eb=\"1\"><t>x</t></rPh></is></c><c r=\"C1\" t=\"inlineStr\"><is><t>two\nlines</t></is></c></row>"
                    "<row r=\"2\"><c r=\"A2\" t=\"b\"><v>1</v></c><c r=\"B2\"><f>1+2.5</f><v>3.5</v></c>"
                    "<c r=\"C2\" t=\"str\"><f>\"x\"&amp;\"y\"</f><v>xy</v></c><c r=\"D2\" t=\"e\"><v>#DIV/0!</v></c>"
                    "<c r=\"E2\" t=\"inlineStr\"><is><t>tab_x0009_here</t></is></c></row>"};
    QTest::newRow("inline and rich strings, booleans, formula values, errors")
        << kinds << "\"Probe, \"\"inside\"\"\",Temp [\u00b0C],\"two lines\",,\r\nTRUE,3.5,xy,#DIV/0!,\"tab\there\"\r\n";

    Book sparse;
    // A row without r follows the row before it (row 3), and a cell without r follows the cell
    // before it: 7 lands in A and 8 lands in D, after the empty styled C cell. Rows 1, 4 and 5 are
    // blank but kept. Row 7 holds only a styled empty cell and row 9 is empty, so both are dropped
    // from the end. Every row is padded to four columns.
    sparse.sheets = {"<row r=\"2\"><c r=\"B2\"><v>5</v></c><c r=\"D2\"><v>6</v></c></row>"
                     "<row><c><v>7</v></c><c r=\"C4\" s=\"0\"/><c><v>8</v></c></row>"
                     "<row r=\"6\"><c r=\"A6\"><v>9</v></c></row>"
                     "<row r=\"7\"><c r=\"A7\" s=\"0\"/></row><row r=\"9\"/>"};
    QTest::newRow("sparse rows and cells in their places, rows padded, blank rows at the end dropped")
        << sparse << ",,,\r\n,5,,6\r\n7,,,8\r\n,,,\r\n,,,\r\n9,,,\r\n";

    Book twoSheets;
    // Only "1" is expected: the first sheet of the book's list is read. As the row's name says,
    // that sheet's part is sheet2.xml, so the order is not taken from the parts' names.
    twoSheets.sheets = {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "<row r=\"1\"><c r=\"A1\"><v>2</v></c></row>"};
    QTest::newRow("first sheet in the workbook's order (its part is sheet2.xml)") << twoSheets << "1\r\n";

    // What the quick reader hands on to the full parser reads the same: CDATA, a DOCTYPE with
    // an entity of its own; references and line ends resolved by the XML rules either way.
    Book escapes;
    // &amp;, &#x41; and &#66; resolve to "a&b AB"; the CR LF inside the text counts as one line
    // end and comes out as a space in a quoted cell. The comment and the processing instruction
    // add nothing, and the blanks around 4.5 are trimmed.
    escapes.sheets = {"<!-- made by hand --><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>a&amp;b &#x41;&#66; &lt;x&gt;</t></is></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is><t>line\r\nend</t></is></c><?pi here?><c r=\"C1\"><v> 4.5 </v></c></row>"};
    QTest::newRow("references, line ends, comments") << escapes << "a&b AB <x>,\"line end\",4.5\r\n";
    Book cdata;
    // CDATA is one of the forms that, as the comment above says, is handed on to the full parser;
    // its "<" is kept as text.
    cdata.sheets = {"<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a<b]]></t></is></c><c r=\"B1\"><v>2</v></c></row>"};
    QTest::newRow("CDATA, read by the full parser") << cdata << "a<b,2\r\n";

    Book empty;
    // An empty sheet gives empty text, with not even a line end.
    empty.sheets = {""};
    QTest::newRow("empty sheet") << empty << "";
}

// Compares the whole text, so a stray line end or a missing padding comma fails the row.
void WorkbookLoadTest::sheetText()
{
    QFETCH(Book, book);
    QFETCH(QString, csv);
    QCOMPARE(QString::fromStdString(csvOf(book)), csv);
}

// Each format code maps to the DateKind it must give. Only the first section counts ("0.00;yyyy"
// is None). Quoted text, an escaped letter and a colour in brackets make no date, while the locale
// tag [$-407] does not hide one. [h] and an m beside s count as time, and a lone m counts as no
// date.
void WorkbookLoadTest::dateFormats_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("kind");
    using K = vez::workbook::DateKind;
    QTest::newRow("iso date and time") << "yyyy\\-mm\\-dd hh:mm:ss" << int(K::DateTime);
    QTest::newRow("german date with locale") << "[$-407]dd.mm.yyyy;@" << int(K::Date);
    QTest::newRow("month and year") << "mmm yy" << int(K::Date);
    QTest::newRow("elapsed hours") << "[h]:mm" << int(K::Time);
    QTest::newRow("minutes and seconds") << "mm:ss.0" << int(K::Time);
    QTest::newRow("am/pm") << "h AM/PM" << int(K::Time);
    QTest::newRow("colour only") << "[Red]0.00" << int(K::None);
    QTest::newRow("quoted units") << "0.0 \"days\"" << int(K::None);
    QTest::newRow("escaped letter") << "0.0\\h" << int(K::None);
    QTest::newRow("lone m is a unit") << "0.00 m" << int(K::None);
    QTest::newRow("general") << "General" << int(K::None);
    QTest::newRow("date in the second section only") << "0.00;yyyy" << int(K::None);
    QTest::newRow("scientific") << "0.00E+00" << int(K::None);
}

void WorkbookLoadTest::dateFormats()
{
    QFETCH(QString, code);
    QFETCH(int, kind);
    // Compared as ints so that a wrong kind prints as a number.
    QCOMPARE(int(vez::workbook::formatCodeKind(code.toStdString())), kind);
}

// The style column indexes b.cellFormats in dateSerials below, so style 4 picks the custom format
// 164.
void WorkbookLoadTest::dateSerials_data()
{
    // Styles: 0 general, 1 date (14), 2 date and time (22), 3 time (20), 4 custom dd.mm.yyyy hh:mm.
    QTest::addColumn<bool>("date1904");
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    // A date cell at midnight is the date alone (a time column beside it gives the time).
    QTest::newRow("1900 date") << false << 1 << "46082" << "2026-03-01";
    // A date style still shows the time when the serial has a fraction: .5 of a day is 12:00:00.
    QTest::newRow("date cell with a time") << false << 1 << "46082.5" << "2026-03-01 12:00:00";
    QTest::newRow("1900 date and time") << false << 2 << "46082.5" << "2026-03-01 12:00:00";
    // 0.000011574074 of a day is about 1/86400, one second; the next row's 0.0000028935185 is
    // about 0.25/86400, so 250 ms is kept to three decimals.
    QTest::newRow("1900 one second") << false << 2 << "46082.000011574074" << "2026-03-01 00:00:01";
    QTest::newRow("milliseconds kept") << false << 2 << "46082.0000028935185" << "2026-03-01 00:00:00.250";
    QTest::newRow("time of day") << false << 3 << "0.75" << "18:00:00";
    // A time style with a serial above 1 gains a date: 1.25 is day 1, 1900-01-01, at 06:00.
    QTest::newRow("time past a day") << false << 3 << "1.25" << "1900-01-01 06:00:00";
    QTest::newRow("day 1") << false << 1 << "1" << "1900-01-01";
    QTest::newRow("day 59") << false << 1 << "59" << "1900-02-28";
    // Serial 60 is shown as 1900-02-29 and 61 as 1900-03-01, so serials from 61 on land on their
    // true dates.
    QTest::newRow("day 60, the day that never was") << false << 1 << "60" << "1900-02-29";
    QTest::newRow("day 61") << false << 1 << "61" << "1900-03-01";
    QTest::newRow("custom format") << false << 4 << "46082.25" << "2026-03-01 06:00:00";
    QTest::newRow("general stays a number") << false << 0 << "46082.25" << "46082.25";
    QTest::newRow("negative stays a number") << false << 1 << "-1" << "-1";
    QTest::newRow("past 9999 stays a number") << false << 1 << "3000000" << "3000000";
    // In the 1904 system serial 0 is 1904-01-01; 44620.5 is 46082.5 less 1462 days, so it names
    // the same moment as the 1900 row above.
    QTest::newRow("1904 day 0") << true << 1 << "0" << "1904-01-01";
    QTest::newRow("1904 date") << true << 2 << "44620.5" << "2026-03-01 12:00:00";
}

// Builds a one-cell book: numFmts defines id 164, and cellFormats lists, per style index, the
// format id that style uses.
void WorkbookLoadTest::dateSerials()
{
    QFETCH(bool, date1904);
    QFETCH(int, style);
    QFETCH(QString, value);
    QFETCH(QString, text);
    Book b;
    b.date1904 = date1904;
    b.numFmts = "<numFmt numFmtId=\"164\" formatCode=\"dd.mm.yyyy hh:mm\"/>";
    b.cellFormats = {0, 14, 22, 20, 164};
    // Fills in the style index and the serial text.
    b.sheets = {QStringLiteral("<row r=\"1\"><c r=\"A1\" s=\"%1\"><v>%2</v></c></row>").arg(style).arg(value)};
    QCOMPARE(QString::fromStdString(csvOf(b)), text + "\r\n");
}

void WorkbookLoadTest::loadsTheSameGridAsItsCsv_data()
{
    // The row count checks both the loaded rows and, through probeTwin, the size of the sheet.
    QTest::addColumn<int>("rows");
    QTest::newRow("a few days") << 399;
    // The sheet unpacks in pieces of 256 KiB: rows cut at their ends are read across them.
    QTest::newRow("a month, in pieces") << 2900;
}

// The .xlsx goes through loadDelimitedText just as the .csv does; the loader itself sends the
// workbook to the workbook reader. Rows run from 0 to rowsInUse inclusive and columns from 1, so
// every used cell is compared as a string.
void WorkbookLoadTest::loadsTheSameGridAsItsCsv()
{
    // Date and time cells, readings with 0 to 3 decimals, gaps: the workbook's grid must be the
    // grid of the same sheet written as CSV, cell for cell.
    QFETCH(int, rows);
    const workbookfixture::Twin twin = workbookfixture::probeTwin(rows, 17);
    const Book &b = twin.book;
    const std::string &csv = twin.csv;
    QTemporaryDir dir;
    const QString xlsx = dir.filePath("probes.xlsx"), text = dir.filePath("probes.csv");
    QVERIFY(workbookfixture::write(xlsx, b));
    QFile f(text);
    // Checks that every byte was written, then closes the file so that its text is flushed before
    // the loader opens it.
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write(csv.data(), qint64(csv.size())) == qint64(csv.size()));
    f.close();
    vez::DataGrid fromBook, fromCsv;
    QVERIFY(vez::loadDelimitedText(fromBook, xlsx.toStdString(), ',', true));
    QVERIFY(vez::loadDelimitedText(fromCsv, text.toStdString(), ',', true));
    QCOMPARE(fromBook.rowsInUse(), rows);
    QCOMPARE(fromBook.columnsInUse(), fromCsv.columnsInUse());
    QCOMPARE(fromBook.rowsInUse(), fromCsv.rowsInUse());
    for (int r = 0; r <= fromCsv.rowsInUse(); ++r)
        for (int c = 1; c <= fromCsv.columnsInUse(); ++c)
            QCOMPARE(std::string(fromBook.cell(c, r)), std::string(fromCsv.cell(c, r)));
}

// Both books end with the same extra row; only the form of its text differs. CDATA makes the quick
// reader give up there, so matching the plain book's text shows that the full parser's second
// reading from the start agrees. The ending shows that the row is padded to the grid's width.
void WorkbookLoadTest::fullParserAfterManyPieces()
{
    // The quick reader gives up at the sheet's last row, long after its first pieces were read:
    // the full parser reads the sheet again from its start, into the same text.
    const workbookfixture::Twin twin = workbookfixture::probeTwin(2900, 5);
    Book withCdata = twin.book;
    withCdata.sheets[0] += "<row r=\"2902\"><c r=\"A2902\" t=\"inlineStr\"><is><t><![CDATA[end]]></t></is></c></row>";
    Book withText = twin.book;
    withText.sheets[0] += "<row r=\"2902\"><c r=\"A2902\" t=\"inlineStr\"><is><t>end</t></is></c></row>";
    const std::string text = csvOf(withText);
    QVERIFY(text.ends_with("\r\nend,,,\r\n"));
    QCOMPARE(csvOf(withCdata), text);
}

// Each row is a piece of sheetData, read with the shared strings "one" (0) and "two" (1) that
// readersAgree supplies.
void WorkbookLoadTest::readersAgree_data()
{
    // Rows and cells in the forms the lane reads straight from the text and in those it leaves
    // to the quick reader, mixed in one row; cut anywhere, the three readers give one text.
    QTest::addColumn<QByteArray>("rows");
    QTest::addColumn<QString>("csv");
    // Attributes in any order, single quotes, blanks around "=" and a newline or tab between
    // attributes all parse: t="s" with 1 gives "two", 2.50 gives 2.5 and -0.0 gives 0.
    QTest::newRow("attribute orders, quotes and blanks")
        << QByteArray("<row r=\"1\" spans=\"1:3\"><c t=\"s\" s=\"0\" r=\"A1\"><v>1</v></c><c s='0'  r = 'B1' ><v >2.50</v ></c>"
                      "<c\n r=\"C1\"\tt=\"n\"><v>-0.0</v></c></row >\n")
        << "two,2.5,0\r\n";
    // The cell without r after C1 lands in D1. In row 2, the empty B2 puts 5 in C2. Row 4 is
    // blank, and the row without r after it becomes row 5.
    QTest::newRow("empty and self-closing cells, a cell without r, rows without r")
        << QByteArray("<row r=\"1\"><c r=\"A1\"/><c r=\"B1\"></c><c r=\"C1\"><v></v></c><c><v>4</v></c></row>"
                      "<row><c r=\"B2\" s=\"0\"/><c><v>5</v></c></row><row r=\"4\"/><row><c r=\"A5\"><v>6</v></c></row>")
        << ",,,4\r\n,,5,\r\n,,,\r\n,,,\r\n6,,,\r\n";
    // &#46; makes the value 1.5 and &#66; in the reference makes it B1.
    QTest::newRow("references in values, attributes and inline strings")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1&#46;5</v></c><c r=\"&#66;1\"><v>2</v></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><t>a&amp;b</t></is></c><c r=\"D1\" t=\"str\"><v>x&lt;y</v></c></row>")
        << "1.5,2,a&b,x<y\r\n";
    // Blanks and line ends between <is> and <t> are dropped while the preserved blanks inside <t>
    // stay. Runs join as "ab" without the phonetic "x", and the tab with a comma and quotes forces
    // quoting.
    QTest::newRow("inline strings: plain, kept blanks, runs with a phonetic hint, escapes")
        << QByteArray("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Probe 1</t></is></c>"
                      "<c r=\"B1\" t=\"inlineStr\"><is>\n <t xml:space=\"preserve\"> T [\xC2\xB0" "C] </t>\n</is></c>"
                      "<c r=\"C1\" t=\"inlineStr\"><is><r><t>a</t></r><r><t>b</t></r><rPh><t>x</t></rPh></is></c>"
                      "<c r=\"D1\" t=\"inlineStr\"><is><t>tab_x0009_here, \"q\"</t></is></c></row>")
        << "Probe 1, T [\u00b0C] ,ab,\"tab\there, \"\"q\"\"\"\r\n";
    // Formulas give their stored values, even a shared formula written as an empty <f/>. A boolean
    // 0 gives FALSE, and the shared-string index " 0 " is trimmed before lookup.
    QTest::newRow("formulas, booleans, errors, shared strings")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><f>SUM(B1:C1)</f><v>3</v></c><c r=\"B1\"><f t=\"shared\" ref=\"B1:B2\" si=\"0\"/><v>1</v></c>"
                      "<c r=\"C1\" t=\"b\"><v>0</v></c><c r=\"D1\" t=\"e\"><v>#N/A</v></c><c r=\"E1\" t=\"s\"><v> 0 </v></c></row>")
        << "3,1,FALSE,#N/A,one\r\n";
    // Prefixed and unprefixed names are read alike, even the prefixed x:t attribute, and the
    // comment and the instruction between cells are skipped.
    QTest::newRow("prefixed names, a comment and an instruction between cells")
        << QByteArray("<x:row xmlns:x=\"urn:x\" r=\"1\"><x:c r=\"A1\"><x:v>7</x:v></x:c><!-- note --><c r=\"B1\"><v>8</v></c>"
                      "<?pi here?><c r=\"C1\" x:t=\"s\"><v>0</v></c></x:row>")
        << "7,8,one\r\n";
    // Unknown elements are passed over but a cell inside <ext> is still read, and the line end
    // after 3 is trimmed.
    QTest::newRow("unknown elements in rows and cells, line ends in values")
        << QByteArray("<row r=\"1\"><c r=\"A1\"><v>1</v><extLst/></c><ext><c r=\"B1\"><v>2</v></c></ext><c r=\"C1\"><v>3\r\n</v></c></row>")
        << "1,2,3\r\n";
}

// The declaration, dimension and pageMargins around sheetData must be skipped by all three
// readers.
void WorkbookLoadTest::readersAgree()
{
    using vez::workbook::SheetReader;
    QFETCH(QByteArray, rows);
    QFETCH(QString, csv);
    const std::vector<std::string> strings{"one", "two"};
    const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet><dimension ref=\"A1\"/><sheetData>"
                            + rows.toStdString() + "</sheetData><pageMargins left=\"0.7\"/></worksheet>";
    // Small piece sizes cut names, attributes and references at many different places; the last
    // one reads the sheet as a single piece.
    for (const size_t piece : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(8), size_t(13), size_t(64), xml.size()}) {
        // The lane must read each of these forms, and never give up, at every piece size.
        const std::optional<std::string> lane = vez::workbook::sheetText(xml, strings, piece, SheetReader::Lane);
        QVERIFY2(lane, qPrintable(QString("piece %1").arg(piece)));
        QCOMPARE(QString::fromStdString(*lane), csv);
        // Comparing the optionals checks both that the quick and full readers read the sheet and
        // that their text matches the lane's.
        QCOMPARE(vez::workbook::sheetText(xml, strings, piece, SheetReader::Quick), lane);
        QCOMPARE(vez::workbook::sheetText(xml, strings, piece, SheetReader::Full), lane);
    }
}

// In the first set the sheets are not well-formed: sheetData closes inside a row, r appears twice,
// </c> closes <v>, elements cross, a control byte sits in a value, and <xv> is left open. In the
// second set the XML is well-formed but the content is refused.
void WorkbookLoadTest::readersFailAlike()
{
    // Where the text is not well-formed, the lane gives up as the quick reader does, and the
    // full parser says why; a refusal found in a cell is the same from every reader.
    using vez::workbook::SheetReader;
    const std::vector<std::string> strings{"one"};
    const auto sheet = [](const std::string &rows) { return "<worksheet><sheetData>" + rows + "</sheetData></worksheet>"; };
    // Maps each outcome to text so that the three readers can be compared: "(read)" for a sheet,
    // "(gave up)" for no result, otherwise the refusal's lines.
    const auto refusal = [&strings](const std::string &xml, size_t piece, SheetReader how) {
        try {
            return vez::workbook::sheetText(xml, strings, piece, how) ? QString("(read)") : QString("(gave up)");
        } catch (const vez::RefusedFile &e) {
            return QString::fromStdString(e.message().text("\n"));
        }
    };
    for (const std::string rows : {"<row r=\"1\"><c r=\"A1\"><v>1</v></c></sheetData><row>",
                                   "<row r=\"1\"><c r=\"A1\" r=\"B1\"><v>1</v></c></row>",
                                   "<row r=\"1\"><c r=\"A1\"><v>1</c></row>", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><b></row></b>",
                                   "<row r=\"1\"><c r=\"A1\"><v>1\x01</v></c></row>",
                                   "<row r=\"1\"><c r=\"A1\"><v>1<xv></c></row>"}) {
        const std::string xml = sheet(rows);
        for (const size_t piece : {size_t(1), size_t(7), xml.size()}) {
            QCOMPARE(refusal(xml, piece, SheetReader::Lane), QString("(gave up)"));
            QCOMPARE(refusal(xml, piece, SheetReader::Quick), QString("(gave up)"));
            QVERIFY(refusal(xml, piece, SheetReader::Full).contains("not well-formed XML"));
        }
    }
    // A missing shared string (index 1 with only "one"), row 2 given twice, and B1 before A1.
    for (const std::string rows : {"<row r=\"1\"><c r=\"B1\" t=\"s\"><v>1</v></c></row>", "<row r=\"2\"/><row r=\"2\"/>",
                                   "<row r=\"1\"><c r=\"B1\"><v>1</v></c><c r=\"A1\"><v>1</v></c></row>"}) {
        const std::string xml = sheet(rows);
        // The full parser's whole-sheet refusal is the reference that the lane and the quick
        // reader must match word for word at every piece size.
        const QString says = refusal(xml, xml.size(), SheetReader::Full);
        QVERIFY2(says.contains("out of order") || says.contains("names a shared string that is missing"), qPrintable(says));
        for (const size_t piece : {size_t(1), size_t(7), xml.size()}) {
            QCOMPARE(refusal(xml, piece, SheetReader::Lane), says);
            QCOMPARE(refusal(xml, piece, SheetReader::Quick), says);
        }
    }
}

namespace {

// The workbook's bytes with the stated unpacked size of `part` set to `size` (in its local
// header and in the central directory), as a forged archive states it.
std::string withStatedSize(std::string zip, const std::string &part, uint32_t size)
{
    // Stores v little-endian in four bytes at offset at, as zip headers hold their numbers.
    const auto put = [&zip](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            zip[at + size_t(i)] = char((v >> (8 * i)) & 0xFF);
    };
    // Reads the little-endian 16-bit number at offset at.
    const auto u16 = [&zip](size_t at) { return size_t(uint8_t(zip[at])) | size_t(uint8_t(zip[at + 1])) << 8; };
    // In each local header the name starts at offset 30 and its length is at 26, and the unpacked
    // size is at 22. Matching the length as well keeps a longer name that starts with part from
    // being changed.
    for (size_t at = zip.find("PK\x03\x04"); at != std::string::npos; at = zip.find("PK\x03\x04", at + 4))
        if (zip.compare(at + 30, part.size(), part) == 0 && u16(at + 26) == part.size())
            put(at + 22, size);
    // In each central directory entry the name starts at 46 and its length is at 28, and the
    // unpacked size is at 24.
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos; at = zip.find("PK\x01\x02", at + 4))
        if (zip.compare(at + 46, part.size(), part) == 0 && u16(at + 28) == part.size())
            put(at + 24, size);
    // zip is a copy taken by value, so the caller's bytes stay as they were.
    return zip;
}

} // namespace

// Each row gives the bytes, the name they are loaded under, the limit and the fragments that the
// refusal's text must contain.
void WorkbookLoadTest::refusesClearly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("maxBytes");
    QTest::addColumn<QStringList>("says");
    const qint64 big = std::numeric_limits<uint32_t>::max() - 1;
    const QStringList legacy{"\"old.xls\" is an Excel 97-2003 workbook (.xls)", "save it as an Excel workbook (.xlsx) or as CSV (.csv)"};

    // The eight signature bytes padded with zeros to 512 bytes; the next row is refused as legacy
    // by its .xls name alone.
    QTest::newRow("legacy workbook by its signature") << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + QByteArray(504, '\0'))
                                                       << "old.xls" << big << legacy;
    QTest::newRow("legacy workbook by its name (text inside)") << QByteArray("Temp\r\n5.2\r\n") << "old.xls" << big << legacy;
    QTest::newRow("named a workbook, no zip inside") << QByteArray("Temp\r\n5.2\r\n") << "new.xlsx" << big
                                                     << QStringList{"The workbook \"new.xlsx\" cannot be read:", "not a zip archive"};

    Book good;
    good.sheets = {workbookfixture::numberRows({{"1", "2"}, {"3", "4"}})};
    const QByteArray whole = QByteArray::fromStdString(zipOf(workbookfixture::parts(good)));
    // Half the archive is kept, so it still starts like a zip and can be recognised as a workbook.
    QTest::newRow("corrupt zip (cut short)") << whole.left(whole.size() / 2) << "cut.xlsx" << big
                                             << QStringList{"\"cut.xlsx\"", "zip archive is damaged"};

    QTest::newRow("zip without a workbook") << QByteArray::fromStdString(zipOf({{"hello.txt", "hello"}})) << "other.xlsx"
                                            << big << QStringList{"part \"xl/workbook.xml\": it is missing"};

    workbookfixture::Parts broken = workbookfixture::parts(good);
    // Index 2 holds the sheet part, as the expected text shows; the </c> that closes <v> makes it
    // malformed.
    broken[2].second = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row></sheetData></worksheet>";
    QTest::newRow("sheet that is not well-formed XML") << QByteArray::fromStdString(zipOf(broken)) << "bad.xlsx" << big
        << QStringList{"part \"xl/worksheets/sheet1.xml\": it is not well-formed XML (line 1"};

    workbookfixture::Parts twoRoots = workbookfixture::parts(good);
    twoRoots[2].second = "<worksheet><sheetData/></worksheet>\n<worksheet/>";
    QTest::newRow("sheet with two roots") << QByteArray::fromStdString(zipOf(twoRoots)) << "roots.xlsx" << big
        << QStringList{"part \"xl/worksheets/sheet1.xml\": it is not well-formed XML (line 2, column 1: junk after document element)"};
    workbookfixture::Parts entity = workbookfixture::parts(good);
    entity[2].second = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&nope;</t></is></c></row></sheetData></worksheet>";
    QTest::newRow("undefined entity") << QByteArray::fromStdString(zipOf(entity)) << "entity.xlsx" << big
        << QStringList{"part \"xl/worksheets/sheet1.xml\": it is not well-formed XML (line 1", "undefined entity"};

    workbookfixture::Parts bomb = workbookfixture::parts(good);
    // 40 << 20 is 40 MiB of blanks, which pack far smaller than a hundredth of their size.
    bomb[2].second = "<worksheet><sheetData>" + QByteArray(40 << 20, ' ') + "</sheetData></worksheet>";
    QTest::newRow("zip bomb") << QByteArray::fromStdString(zipOf(bomb)) << "bomb.xlsx" << big
        << QStringList{"part \"xl/worksheets/sheet1.xml\": it unpacks to more than 100 times its packed size"};

    // A part that holds more than it states is never read beyond what it states: refused as
    // damaged, as when the part was read whole before its cells, although its first cell
    // already names a string that is missing.
    bomb[2].second = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c></row>" + QByteArray(40 << 20, ' ')
                     + "</sheetData></worksheet>";
    // The stated size becomes 1000 bytes while the part unpacks to over 40 MiB. The expected
    // refusal is damage, not the missing string 9 in the first cell, so the part is unpacked
    // against its stated size before any cell is judged.
    QTest::newRow("part that holds more than it states")
        << QByteArray::fromStdString(withStatedSize(zipOf(bomb), "xl/worksheets/sheet1.xml", 1000)) << "forged.xlsx" << big
        << QStringList{"part \"xl/worksheets/sheet1.xml\": it cannot be unpacked (the data is damaged)"};

    // The limit of 200 bytes is already passed by the first part read, _rels/.rels.
    QTest::newRow("part beyond the load's limit") << whole << "small.xlsx" << qint64(200)
        << QStringList{"part \"_rels/.rels\": it unpacks to more than the program can load"};

    Book missingString;
    missingString.sharedStrings = {"only one"};
    // Index 1 is one past the only shared string.
    missingString.sheets = {"<row r=\"1\"><c r=\"B1\" t=\"s\"><v>1</v></c></row>"};
    QTest::newRow("shared string that is missing") << QByteArray::fromStdString(zipOf(workbookfixture::parts(missingString)))
        << "s.xlsx" << big << QStringList{"cell B1 names a shared string that is missing"};

    Book backwards;
    backwards.sheets = {"<row r=\"2\"><c r=\"A2\"><v>1</v></c></row><row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"};
    QTest::newRow("rows out of order") << QByteArray::fromStdString(zipOf(workbookfixture::parts(backwards))) << "o.xlsx"
                                       << big << QStringList{"row 1 is out of order or out of range"};
    Book farAway;
    // XFE is one column past XFD.
    farAway.sheets = {"<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"};
    QTest::newRow("cell beyond the last column") << QByteArray::fromStdString(zipOf(workbookfixture::parts(farAway)))
                                                 << "f.xlsx" << big << QStringList{"row 1: a cell is out of order or out of range"};
}

// Every row must first be taken as a workbook by its name or its bytes, so the refusal being
// checked is the workbook reader's and not a CSV load of the same bytes.
void WorkbookLoadTest::refusesClearly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(qint64, maxBytes);
    QFETCH(QStringList, says);
    QVERIFY(vez::WorkbookLoad::isWorkbook(name.toStdString(), bytes.toStdString()));
    const QString text = refusalOf(bytes.toStdString(), name.toStdString(), size_t(maxBytes));
    for (const QString &s : says)
        QVERIFY2(text.contains(s), qPrintable(text));
}

void WorkbookLoadTest::refusalReachesTheLoader()
{
    // A workbook goes through the CSV file's one load; a refusal leaves it as an exception the
    // window and vezcalc show, never as an empty grid taken for the file.
    QTemporaryDir dir;
    // The upper-case extension still marks the file as a workbook, although it holds CSV text.
    const QString path = dir.filePath("renamed.XLSX");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly) && f.write("a,b\r\n1,2\r\n") > 0);
    f.close();
    vez::DataGrid grid;
    // The refusal must leave the loader as an exception, and the grid must show no rows.
    QVERIFY_THROWS_EXCEPTION(vez::RefusedFile, vez::loadDelimitedText(grid, path.toStdString(), ',', true));
    QCOMPARE(grid.rowsInUse(), 0);
    // A CSV file stays a CSV file.
    QVERIFY(!vez::WorkbookLoad::isWorkbook("probes.csv", "Probe\r\n1\r\n"));
}

VEZ_TEST(WorkbookLoadTest)
#include "workbookloadtest.moc"
