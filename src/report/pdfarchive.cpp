/*
 * Loads the PDF bytes into qpdf, mends its font dictionaries and document information in place,
 * and writes the result back to memory. For each font, subsetTagged checks whether its
 * descriptor's /FontName carries a subset tag. If it does, tagBaseFont copies that name into
 * /BaseFont. Once every font is handled, a missing /ModDate is filled in and a QPDFWriter
 * serializes the document.
 */
#include "report/pdfarchive.h"

// qpdf 11: its own smart pointers are std::shared_ptr.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <regex>
#include <stdexcept>
#include <string>

namespace PdfArchive {

namespace {

// "ABCDEF+": six capitals and a plus, the mark of a subset.
bool subsetTagged(const std::string &name) { return std::regex_search(name, std::regex("^/[A-Z]{6}\\+")); }

// The descriptor's subset name for the font and, for a composite font, its descendant.
void tagBaseFont(QPDFObjectHandle font)
{
    QPDFObjectHandle named = font;
    // A Type0 font keeps its descriptor on its first descendant, so the tagged name goes to both
    // the descendant's and the Type0 font's /BaseFont.
    if (font.getKey("/Subtype").isNameAndEquals("/Type0")) {
        QPDFObjectHandle kids = font.getKey("/DescendantFonts");
        if (!kids.isArray() || kids.getArrayNItems() < 1)
            return;
        named = kids.getArrayItem(0);
    }
    QPDFObjectHandle descriptor = named.getKey("/FontDescriptor");
    if (!descriptor.isDictionary() || !descriptor.getKey("/FontName").isName())
        return;
    const std::string tagged = descriptor.getKey("/FontName").getName();
    // A /FontName without the six-capital tag leaves /BaseFont untouched.
    if (!subsetTagged(tagged))
        return;
    named.replaceKey("/BaseFont", QPDFObjectHandle::newName(tagged));
    font.replaceKey("/BaseFont", QPDFObjectHandle::newName(tagged));
}

} // namespace

QByteArray mended(const QByteArray &pdf)
{
    QPDF doc;
    doc.setSuppressWarnings(true);
    doc.processMemoryFile("report", pdf.constData(), size_t(pdf.size()));
    // CID fonts are skipped here because each is reached through its Type0 parent.
    for (QPDFObjectHandle object : doc.getAllObjects())
        if (object.isDictionary() && object.getKey("/Type").isNameAndEquals("/Font")
            && !object.getKey("/Subtype").isNameAndEquals("/CIDFontType2")
            && !object.getKey("/Subtype").isNameAndEquals("/CIDFontType0"))
            tagBaseFont(object);
    QPDFObjectHandle info = doc.getTrailer().getKey("/Info");
    // /ModDate is set to the creation date, and only when it is absent.
    if (info.isDictionary() && info.hasKey("/CreationDate") && !info.hasKey("/ModDate"))
        info.replaceKey("/ModDate", info.getKey("/CreationDate"));

    QPDFWriter writer(doc);
    writer.setOutputMemory();
    // Stream data is kept as stored, neither recompressed nor decoded.
    writer.setStreamDataMode(qpdf_s_preserve);
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.setLinearization(false);
    writer.write();
    const std::shared_ptr<Buffer> out = writer.getBufferSharedPointer();
    return QByteArray(reinterpret_cast<const char *>(out->getBuffer()), qsizetype(out->getSize()));
}

} // namespace PdfArchive
