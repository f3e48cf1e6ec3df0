#pragma once
// A quick reader for the plain XML that spreadsheet programs write: elements, attributes,
// text, the five named and the numeric character references, comments and processing
// instructions, in UTF-8. It checks what it reads (names, nesting, one root, quoting,
// characters) and gives up on anything else (a DOCTYPE, CDATA, another encoding, any fault);
// the caller then hands the text to a full parser, which reads it or says what is wrong.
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

} // namespace vez
