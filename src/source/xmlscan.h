#pragma once
// A quick reader for the plain XML that spreadsheet programs write: elements, attributes,
// text, the five named and the numeric character references, comments and processing
// instructions, in UTF-8. It checks what it reads (names, nesting, one root, quoting,
// characters) and gives up on anything else (a DOCTYPE, CDATA, another encoding, any fault);
// the caller then hands the text to a full parser, which reads it or says what is wrong.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

namespace vez {

struct XmlAttribute {
    std::string_view name, value;
};

// What a byte is to the quick reader, one table lookup for the loops over every byte.
enum XmlByte : unsigned char {
    kXmlNameStart = 1,  // names in ASCII only: anything else goes to the full parser
    kXmlNameChar = 2,
    kXmlSpace = 4,
    kXmlTextStop = 8,    // ends plain text: '<', or needs decoding or a check: '&', ']', CR, controls
    kXmlValueStop = 16,  // ends a plain attribute value: '<', '&', line ends and controls
};
inline constexpr std::array<unsigned char, 256> kXmlBytes = [] {
    std::array<unsigned char, 256> t{};
    for (int c = 0; c < 256; ++c) {
        const bool start = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
        t[size_t(c)] = (start ? kXmlNameStart | kXmlNameChar : 0)
                       | ((c >= '0' && c <= '9') || c == '-' || c == '.' ? kXmlNameChar : 0)
                       | (c == ' ' || c == '\t' || c == '\n' || c == '\r' ? kXmlSpace : 0)
                       | (c == '<' || c == '&' || c == ']' || (c < 0x20 && c != '\t' && c != '\n') ? kXmlTextStop : 0)
                       | (c == '<' || c == '&' || c < 0x20 ? kXmlValueStop : 0);
    }
    return t;
}();
inline bool isXmlByte(char c, XmlByte kind) { return kXmlBytes[static_cast<unsigned char>(c)] & kind; }
inline bool isXmlNameStart(unsigned char c) { return kXmlBytes[c] & kXmlNameStart; }
inline bool isXmlNameChar(unsigned char c) { return kXmlBytes[c] & kXmlNameChar; }
inline bool isXmlSpace(char c) { return isXmlByte(c, kXmlSpace); }

// A reader of its own for the bulk of one element's content (a sheet's rows), which reads the
// common forms straight from the text. The quick reader asks it first at every tag or text
// directly inside that element, and reads itself whatever it leaves.
class XmlFastLane {
public:
    enum class State {
        Go,      // the quick reader reads on from `to`
        Wait,    // what starts at `to` is cut short: it is read again with the next piece
        Beyond,  // the text is beyond the quick reader (not well-formed where the lane stands)
    };
    struct Step {
        size_t to;
        State state = State::Go;
    };
    virtual ~XmlFastLane() = default;
    // Reads from `at` in `text`, which is valid UTF-8 and ends before a '<' (or at the end of
    // the whole text, when `final`). It may start an element and end it in a later call, but
    // must leave every element it did not start to the quick reader.
    virtual Step read(std::string_view text, size_t at, bool final) = 0;
};

class XmlScanHandler {
public:
    virtual ~XmlScanHandler() = default;
    // Names as written (with their prefix); values and texts with references resolved.
    virtual void start(std::string_view name, const std::vector<XmlAttribute> &attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view text) = 0;
    // After the start of an element that is not empty: a lane for its content, if any.
    virtual XmlFastLane *laneFor(std::string_view name)
    {
        (void)name;
        return nullptr;
    }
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
