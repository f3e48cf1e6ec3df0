// The quick XML reader fed in pieces, as a sheet comes out of the archive: cut anywhere, it
// must say what it says of the whole text, with the same events.
#include "source/xmlscan.h"
#include "testregistry.h"

#include <QTest>
#include <string>

namespace {

// The events as one text; adjacent texts joined, as a reader may hand them on in parts.
class Recorder : public vez::XmlScanHandler {
public:
    // Each start is written as "<name a=[value]>" and each end as "</name>". Texts go in with
    // nothing between them, so a text handed on in several parts reads the same as one text.
    std::string events;
    void start(std::string_view name, const std::vector<vez::XmlAttribute> &attributes) override
    {
        events += "<" + std::string(name);
        // The brackets mark where each value begins and ends, so a value cut or joined at a piece
        // boundary gives a different string.
        for (const vez::XmlAttribute &a : attributes)
            events += " " + std::string(a.name) + "=[" + std::string(a.value) + "]";
        events += ">";
    }
    void end(std::string_view name) override { events += "</" + std::string(name) + ">"; }
    void text(std::string_view text) override { events += text; }
};

struct Read {
    bool ok;
    std::string events;
};

// Feeds consecutive slices of piece bytes. substr clamps the last slice, so 10 bytes in pieces of
// 4 go in as 4, 4 and 2.
Read inPieces(std::string_view xml, size_t piece)
{
    Recorder r;
    vez::XmlStreamScan scan(r);
    bool ok = true;
    // Feeding stops at the first false, and finish then is not called.
    for (size_t at = 0; at < xml.size() && ok; at += piece)
        ok = scan.feed(xml.substr(at, piece));
    // ok stays true only if every feed and finish returned true.
    ok = ok && scan.finish();
    return {ok, r.events};
}

} // namespace

class XmlScanTest : public QObject {
    Q_OBJECT
private slots:
    void piecesReadAsTheWhole_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("readable");
        QTest::newRow("sheet") << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet><sheetData>"
                                             "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\"><v>21.37</v></c></row>"
                                             "<row r=\"2\"/></sheetData></worksheet>") << true;
        // The byte order mark may come before the declaration.
        QTest::newRow("byte order mark, then the declaration") << QByteArray("\xEF\xBB\xBF<?xml version=\"1.0\"?><a>x</a>") << true;
        QTest::newRow("comment and instruction with '<' in them")
            << QByteArray("<a><!-- a <b> in a comment --><b>1</b><?pi x < y?>t<c/></a>") << true;
        QTest::newRow("references, line ends, multi-byte characters")
            << QByteArray("<a x='&amp;&#x41;\r\n&lt;'>a&amp;b &#66;\r\nc \xC2\xB0" "C \xE2\x82\xAC</a>") << true;
        QTest::newRow("CDATA: beyond this reader") << QByteArray("<a><b>1</b><![CDATA[x<y]]></a>") << false;
        QTest::newRow("unclosed element") << QByteArray("<a><b>1</b>") << false;
        QTest::newRow("two roots") << QByteArray("<a/><b/>") << false;
        QTest::newRow("text after the root") << QByteArray("<a/>x") << false;
        // A declaration is expected only at the very start of the text.
        QTest::newRow("declaration after a comment") << QByteArray("<!--x--><?xml version=\"1.0\"?><a/>") << false;
        QTest::newRow("comment not closed") << QByteArray("<a/><!-- <") << false;
        QTest::newRow("not UTF-8") << QByteArray("<a>\xFF</a>") << false;
        // Long enough that a piece's start ends what the last one cut short, or does not.
        QByteArray rows = "<a>";
        // Row i carries i % 97 x's, but rows 999, 1999 and 2999 carry 9000. That is longer than
        // most piece sizes, so such a text spans several feeds. The comments vary with i % 13.
        for (int i = 0; i < 3000; ++i)
            rows += "<r n='" + QByteArray::number(i) + "'>t&amp;" + QByteArray(i % 1000 == 999 ? 9000 : i % 97, 'x') + "<!-- <" + QByteArray(i % 13, '.')
                    + " --><e/></r>\r\n";
        QTest::newRow("long text") << rows + "</a>" << true;
    }
    void piecesReadAsTheWhole()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, readable);
        // The view points into xml's bytes, which live until the test row ends.
        const std::string_view text(xml.constData(), size_t(xml.size()));
        Recorder whole;
        // The whole-text scan sets both the expected result and the events that every piece size
        // must reproduce.
        QCOMPARE(vez::scanXml(text, whole), readable);
        for (const size_t piece : {1, 2, 3, 5, 8, 13, 64, 4095, 4097, 10007, 65536}) {
            const Read r = inPieces(text, piece);
            QCOMPARE(r.ok, readable);
            // For unreadable input only the failure must match, not the events before it.
            if (readable)
                QCOMPARE(r.events, whole.events);
        }
    }
};

// Adds the class to the registry, so the test main runs it.
VEZ_TEST(XmlScanTest)
#include "xmlscantest.moc"
