#include "source/xmlscan.h"

#include "source/delimitedload.h"

#include <algorithm>
#include <charconv>
#include <deque>
#include <string>

namespace vez {

namespace {

bool isXmlChar(char32_t u)
{
    return u == 0x9 || u == 0xA || u == 0xD || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD)
           || (u >= 0x10000 && u <= 0x10FFFF);
}

void appendUtf8(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out += char(u);
    } else if (u < 0x800) {
        out += char(0xC0 | (u >> 6));
        out += char(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += char(0xE0 | (u >> 12));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    } else {
        out += char(0xF0 | (u >> 18));
        out += char(0x80 | ((u >> 12) & 0x3F));
        out += char(0x80 | ((u >> 6) & 0x3F));
        out += char(0x80 | (u & 0x3F));
    }
}

} // namespace

// Reads the text as it comes: each step reads up to the last '<' it has (a tag, a comment or
// a processing instruction never ends there, and text before it is whole), and keeps the rest
// for the next piece. What it keeps is the open elements' names and the unread tail.
class XmlStreamScan::Reader {
public:
    explicit Reader(XmlScanHandler &handler) : m_h(handler) {}

    bool feed(std::string_view piece)
    {
        if (m_beyond)
            return false;
        if (!m_buffer.empty()) {
            // The unread tail with the piece's start, which as a rule ends what the tail cut
            // short: the rest of the piece is then read where it lies, not copied.
            constexpr size_t kJoin = 4096;
            const size_t head = std::min(piece.size(), kJoin);
            m_buffer.append(piece.substr(0, head));
            const size_t lt = m_buffer.rfind('<');
            if (lt != std::string::npos && lt > 0 && !stepBuffer(lt))
                return false;
            if (m_buffer.size() > head) {
                m_buffer.append(piece.substr(head));
                const size_t all = m_buffer.rfind('<');
                return all == std::string::npos || all == 0 || stepBuffer(all);
            }
            piece.remove_prefix(head - m_buffer.size());
            m_buffer.clear();
        }
        m_checked = 0;
        const size_t lt = piece.rfind('<');
        if (lt != std::string::npos && lt > 0) {
            if (!step(piece, lt, false))
                return false;
            piece.remove_prefix(m_i);
        }
        m_buffer.assign(piece);
        return true;
    }

    bool finish()
    {
        if (m_beyond || !stepBuffer(m_buffer.size(), true))
            return false;
        return m_rootSeen && m_open.empty();
    }

private:
    // Reads `text` up to `limit`; m_i is then how much of it was read, and m_checked how much
    // of the rest is known to be UTF-8.
    bool step(std::string_view text, size_t limit, bool final)
    {
        m_x = text.substr(0, limit);
        m_final = final;
        m_i = 0;
        const bool ok = readUpToLimit();
        m_beyond = !ok;
        if (ok)
            m_offset += m_i;
        return ok;
    }
    bool stepBuffer(size_t limit, bool final = false)
    {
        if (!step(m_buffer, limit, final))
            return false;
        m_buffer.erase(0, m_i);
        return true;
    }

    bool readUpToLimit()
    {
        // Valid UTF-8 without the two non-characters XML leaves out (U+FFFE, U+FFFF). The
        // limit is at a '<', so no character is cut there.
        const std::string_view fresh = m_x.substr(std::min(m_checked, m_x.size()));
        if (!isValidUtf8(fresh) || fresh.find("\xEF\xBF\xBE") != std::string_view::npos
            || fresh.find("\xEF\xBF\xBF") != std::string_view::npos)
            return false;
        m_checked = m_x.size();
        if (m_offset == 0 && m_x.starts_with("\xEF\xBB\xBF")) {
            m_i = 3;
            m_bom = true;
        }
        while (m_i < m_x.size()) {
            if (m_lane && m_open.size() == m_laneDepth) {
                const XmlFastLane::Step s = m_lane->read(m_x, m_i, m_final);
                m_i = s.to;
                if (s.state == XmlFastLane::State::Beyond)
                    return false;
                if (s.state == XmlFastLane::State::Wait || m_i == m_x.size())
                    break;
            }
            // Between tags there is mostly nothing, or a short value: a plain loop beats a search call.
            size_t lt = m_i;
            while (lt < m_x.size() && m_x[lt] != '<')
                ++lt;
            const std::string_view between = m_x.substr(m_i, lt - m_i);
            if (!between.empty()) {
                if (m_open.empty()) {
                    for (const char c : between)
                        if (!isXmlSpace(c))
                            return false;  // text outside the root
                } else if (!deliverText(between)) {
                    return false;
                }
            }
            m_i = lt;
            if (lt == m_x.size())
                break;  // the rest comes with the next piece
            ++m_i;
            if (m_i >= m_x.size())
                return false;
            const char c = m_x[m_i];
            bool ok;
            if (c == '?')
                ok = skipProcessingInstruction(!m_rootSeen && m_offset + lt == (m_bom ? 3u : 0u));
            else if (c == '!')
                ok = skipComment();
            else if (c == '/')
                ok = endTag();
            else if (m_open.empty() && m_rootSeen)
                ok = false;  // a second root
            else
                ok = (m_rootSeen = true, startTag());
            if (!ok)
                return false;
            if (m_more) {
                // A comment or instruction with a '<' in it, not whole yet: from its start next time.
                m_more = false;
                m_i = lt;
                break;
            }
        }
        m_checked -= m_i;
        return true;
    }

private:
    // Text with its references resolved and line ends made LF, as the XML rules want.
    bool decode(std::string_view raw, bool attribute, std::string &out)
    {
        out.clear();
        for (size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            if (c == '&') {
                const size_t semi = raw.find(';', i);
                if (semi == std::string_view::npos)
                    return false;
                const std::string_view ref = raw.substr(i + 1, semi - i - 1);
                if (ref == "amp") out += '&';
                else if (ref == "lt") out += '<';
                else if (ref == "gt") out += '>';
                else if (ref == "quot") out += '"';
                else if (ref == "apos") out += '\'';
                else if (ref.size() > 1 && ref[0] == '#') {
                    const bool hex = ref[1] == 'x';
                    const std::string_view digits = ref.substr(hex ? 2 : 1);
                    uint32_t u = 0;
                    const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), u, hex ? 16 : 10);
                    if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || !isXmlChar(u))
                        return false;
                    appendUtf8(out, u);
                } else {
                    return false;  // an entity of a DTD: beyond this reader
                }
                i = semi;
            } else if (c == '\r') {
                out += attribute ? ' ' : '\n';
                if (i + 1 < raw.size() && raw[i + 1] == '\n')
                    ++i;
            } else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n') {
                return false;
            } else if (c == '<' || (c == '>' && !attribute && i >= 2 && raw[i - 1] == ']' && raw[i - 2] == ']')) {
                return false;
            } else {
                out += attribute && (c == '\t' || c == '\n') ? ' ' : c;
            }
        }
        return true;
    }

    bool deliverText(std::string_view raw)
    {
        bool plain = true;
        for (const char c : raw) {
            if (c == '&' || c == '\r' || c == ']') {
                plain = false;
                break;
            }
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n')
                return false;
        }
        if (plain) {
            m_h.text(raw);
            return true;
        }
        if (!decode(raw, false, m_text))
            return false;
        m_h.text(m_text);
        return true;
    }

    bool skipProcessingInstruction(bool declaration)
    {
        const size_t close = m_x.find("?>", m_i);
        if (close == std::string_view::npos)
            return !m_final && (m_more = true);
        ++m_i;
        const std::string_view target = name();
        if (target.empty() || (m_i < close && !isXmlSpace(m_x[m_i])))
            return false;
        std::string lower(target);
        for (char &ch : lower)
            ch = char(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
        const std::string_view body = m_x.substr(m_i, close - m_i);
        m_i = close + 2;
        if (lower != "xml")
            return true;
        return declaration && target == "xml" && plainDeclaration(body);
    }

    // version="1.0", then maybe encoding="UTF-8", then maybe standalone="yes" or "no": the
    // declaration spreadsheet programs write. Anything else is the full parser's to judge.
    static bool plainDeclaration(std::string_view body)
    {
        static const std::string_view names[] = {"version", "encoding", "standalone"};
        size_t i = 0, next = 0;
        while (true) {
            const size_t start = i;
            while (i < body.size() && isXmlSpace(body[i]))
                ++i;
            if (i == body.size())
                return next > 0;
            if (i == start)
                return false;
            const size_t eq = body.find('=', i);
            if (eq == std::string_view::npos || eq + 1 >= body.size())
                return false;
            const std::string_view key = body.substr(i, eq - i);
            const char quote = body[eq + 1];
            const size_t end = body.find(quote, eq + 2);
            if ((quote != '"' && quote != '\'') || end == std::string_view::npos)
                return false;
            const std::string_view value = body.substr(eq + 2, end - eq - 2);
            while (next < 3 && names[next] != key)
                ++next;
            if (next == 3 || (next == 0 && value != "1.0") || (next == 1 && value != "UTF-8" && value != "utf-8")
                || (next == 2 && value != "yes" && value != "no") || (next > 0 && i == 0))
                return false;
            if (start == 0 && next != 0)
                return false;
            ++next;
            i = end + 1;
        }
    }

    bool skipComment()
    {
        if (m_x.substr(m_i, 3) != "!--")
            return false;  // CDATA or a DOCTYPE: beyond this reader
        const size_t close = m_x.find("--", m_i + 3);
        if (close == std::string_view::npos)
            return !m_final && (m_more = true);
        if (close + 2 >= m_x.size() || m_x[close + 2] != '>')
            return false;
        m_i = close + 3;
        return true;
    }

    // A name from m_i on; empty when there is none.
    std::string_view name()
    {
        const size_t start = m_i;
        if (m_i >= m_x.size() || !isXmlNameStart(static_cast<unsigned char>(m_x[m_i])))
            return {};
        while (m_i < m_x.size() && isXmlNameChar(static_cast<unsigned char>(m_x[m_i])))
            ++m_i;
        return m_x.substr(start, m_i - start);
    }
    void skipSpace()
    {
        while (m_i < m_x.size() && isXmlSpace(m_x[m_i]))
            ++m_i;
    }

    bool endTag()
    {
        ++m_i;
        const std::string_view n = name();
        skipSpace();
        if (n.empty() || m_i >= m_x.size() || m_x[m_i] != '>' || m_open.empty() || m_open.back() != n)
            return false;
        ++m_i;
        m_open.pop_back();
        if (m_open.size() < m_laneDepth)
            m_lane = nullptr, m_laneDepth = 0;
        m_h.end(n);
        return true;
    }

    bool startTag()
    {
        const std::string_view n = name();
        if (n.empty())
            return false;
        m_attributes.clear();
        size_t decoded = 0;
        for (;;) {
            const size_t before = m_i;
            skipSpace();
            if (m_i >= m_x.size())
                return false;
            const char c = m_x[m_i];
            if (c == '>' || c == '/') {
                if (c == '/' && (m_i + 1 >= m_x.size() || m_x[m_i + 1] != '>'))
                    return false;
                m_i += c == '/' ? 2 : 1;
                m_h.start(n, m_attributes);
                if (c == '/') {
                    m_h.end(n);
                } else {
                    m_open.emplace_back(n);
                    if (XmlFastLane *lane = m_h.laneFor(n))
                        m_lane = lane, m_laneDepth = m_open.size();
                }
                return true;
            }
            if (m_i == before)
                return false;  // attributes are set apart by blanks
            const std::string_view an = name();
            skipSpace();
            if (an.empty() || m_i >= m_x.size() || m_x[m_i] != '=')
                return false;
            ++m_i;
            skipSpace();
            if (m_i >= m_x.size() || (m_x[m_i] != '"' && m_x[m_i] != '\''))
                return false;
            const char quote = m_x[m_i++];
            size_t close = m_i;
            bool plain = true;
            for (; close < m_x.size() && m_x[close] != quote; ++close) {
                const char v = m_x[close];
                // References, line ends and control characters take the careful road (decode).
                plain = plain && v != '&' && v != '<' && static_cast<unsigned char>(v) >= 0x20;
            }
            if (close == m_x.size())
                return false;
            std::string_view value = m_x.substr(m_i, close - m_i);
            m_i = close + 1;
            if (!plain) {
                if (decoded == m_values.size())
                    m_values.emplace_back();
                if (!decode(value, true, m_values[decoded]))
                    return false;
                value = m_values[decoded++];
            }
            for (const XmlAttribute &a : m_attributes)
                if (a.name == an)
                    return false;
            m_attributes.push_back({an, value});
        }
    }

    XmlScanHandler &m_h;
    std::string m_buffer;   // the text not read yet
    size_t m_offset = 0;    // where m_buffer starts in the whole text
    size_t m_checked = 0;   // m_buffer's bytes already checked as UTF-8
    std::string_view m_x;   // what this step reads: m_buffer up to its limit
    size_t m_i = 0;
    bool m_final = false, m_more = false, m_beyond = false, m_bom = false, m_rootSeen = false;
    std::vector<std::string> m_open;
    XmlFastLane *m_lane = nullptr;
    size_t m_laneDepth = 0;  // the lane reads where this many elements are open
    std::vector<XmlAttribute> m_attributes;
    std::deque<std::string> m_values;  // decoded attribute values of the current tag (a deque: views stay put)
    std::string m_text;
};

bool scanXml(std::string_view xml, XmlScanHandler &handler)
{
    XmlStreamScan scan(handler);
    return scan.feed(xml) && scan.finish();
}

XmlStreamScan::XmlStreamScan(XmlScanHandler &handler) : m_reader(std::make_unique<Reader>(handler)) {}

XmlStreamScan::~XmlStreamScan() = default;

bool XmlStreamScan::feed(std::string_view piece) { return m_reader->feed(piece); }

bool XmlStreamScan::finish() { return m_reader->finish(); }

} // namespace vez
