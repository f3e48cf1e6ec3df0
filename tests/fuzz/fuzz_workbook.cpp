// The workbook reader on any bytes. First byte even: the rest is a sheet's XML. Whatever the
// quick XML reader accepts, expat must accept too, with the same elements, attributes and text;
// and the sheet, packed into a workbook, is read or refused (RefusedFile), never anything else.
// First byte odd: the rest is a whole workbook file. What is read is valid UTF-8.
#include "fuzzcheck.h"
#include "source/delimitedload.h"
#include "source/refusedfile.h"
#include "source/workbookload.h"
#include "source/xmlscan.h"

#include <QBuffer>
#include <expat.h>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

// Events as one text: elements with their attributes, text runs joined.
struct Recorder : vez::XmlScanHandler {
    std::string events, pending;
    void flush()
    {
        if (!pending.empty())
            events += "T[" + pending + "]";
        pending.clear();
    }
    void start(std::string_view name, const std::vector<vez::XmlAttribute> &atts) override
    {
        flush();
        events += "S[";
        events += name;
        for (const vez::XmlAttribute &a : atts) {
            events += ' ';
            events += a.name;
            events += '=';
            events += a.value;
        }
        events += ']';
    }
    void end(std::string_view name) override
    {
        flush();
        events += "E[";
        events += name;
        events += ']';
    }
    void text(std::string_view t) override { pending += t; }
};

bool expatEvents(std::string_view xml, Recorder &r)
{
    XML_Parser p = XML_ParserCreate(nullptr);
    XML_SetUserData(p, &r);
    XML_SetElementHandler(
        p,
        [](void *self, const XML_Char *name, const XML_Char **atts) {
            std::vector<vez::XmlAttribute> list;
            for (; atts[0]; atts += 2)
                list.push_back({atts[0], atts[1]});
            static_cast<Recorder *>(self)->start(name, list);
        },
        [](void *self, const XML_Char *name) { static_cast<Recorder *>(self)->end(name); });
    XML_SetCharacterDataHandler(p, [](void *self, const XML_Char *t, int n) {
        static_cast<Recorder *>(self)->text(std::string_view(t, size_t(n)));
    });
    const bool ok = XML_Parse(p, xml.data(), int(xml.size()), 1) == XML_STATUS_OK;
    XML_ParserFree(p);
    return ok;
}

std::string workbookWith(const std::string &sheet)
{
    const std::string rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    QBuffer buffer;
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    const auto add = [&zip](const char *name, const std::string &data) {
        QuaZipFile f(&zip);
        f.open(QIODevice::WriteOnly, QuaZipNewInfo(QString::fromLatin1(name)));
        f.write(data.data(), qint64(data.size()));
        f.close();
    };
    add("xl/workbook.xml", "<workbook xmlns:r=\"" + rel + "\"><sheets><sheet r:id=\"a\"/></sheets></workbook>");
    add("xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"a\" Type=\"" + rel
                                          + "worksheet\" Target=\"s.xml\"/><Relationship Id=\"b\" Type=\"" + rel
                                          + "sharedStrings\" Target=\"t.xml\"/></Relationships>");
    add("xl/t.xml", "<sst><si><t>x,\"y</t></si></sst>");
    add("xl/s.xml", sheet);
    zip.close();
    return buffer.data().toStdString();
}

void readOrRefuse(const std::string &bytes)
{
    try {
        const std::string text = vez::WorkbookLoad::toCsv(bytes, "fuzz.xlsx", size_t(64) << 20);
        FUZZ_CHECK(vez::isValidUtf8(text));
    } catch (const vez::RefusedFile &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string rest(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (data[0] & 1) {
        readOrRefuse(rest);
        return 0;
    }
    Recorder quick;
    if (vez::scanXml(rest, quick)) {
        quick.flush();
        Recorder full;
        FUZZ_CHECK(expatEvents(rest, full));
        full.flush();
        FUZZ_CHECK(quick.events == full.events);
    }
    readOrRefuse(workbookWith(rest));
    return 0;
}
