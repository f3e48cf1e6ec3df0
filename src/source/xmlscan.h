#pragma once
// A quick reader for the plain XML that spreadsheet programs write: elements, attributes,
// text, the five named and the numeric character references, comments and processing
// instructions, in UTF-8. It checks what it reads (names, nesting, one root, quoting,
// characters) and gives up on anything else (a DOCTYPE, CDATA, another encoding, any fault);
// the caller then hands the text to a full parser, which reads it or says what is wrong.
#include <memory>
#include <string_view>
#include <vector>

namespace vez {

struct XmlAttribute {
    std::string_view name, value;
};

class XmlScanHandler {
public:
    virtual ~XmlScanHandler() = default;
    // Names as written (with their prefix); values and texts with references resolved.
    virtual void start(std::string_view name, const std::vector<XmlAttribute> &attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view text) = 0;
};

// False when the text is beyond this reader; the handler may have had events by then.
bool scanXml(std::string_view xml, XmlScanHandler &handler);

// The same reader over text that comes in pieces (a part as it unpacks), cut anywhere: the
// handler has the events of the text as far as it is whole, and the same events as scanXml
// gives the whole text. It keeps only what it has not read yet (the tail after the last
// '<'), so a big part is never held whole.
class XmlStreamScan {
public:
    explicit XmlStreamScan(XmlScanHandler &handler);
    ~XmlStreamScan();
    XmlStreamScan(const XmlStreamScan &) = delete;
    XmlStreamScan &operator=(const XmlStreamScan &) = delete;
    // False once the text is beyond this reader.
    bool feed(std::string_view piece);
    // The end of the text: false when the whole is beyond this reader.
    bool finish();

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};

} // namespace vez
