#include "engine/showntext.h"

#include <cstdio>

namespace vez {

namespace {

bool isBidiControl(char32_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The code point at `i` and its length in bytes; length 0 for a byte that starts no UTF-8.
std::pair<char32_t, size_t> decode(std::string_view s, size_t i)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if (b < 0x80)
        return {b, 1};
    const size_t n = b >= 0xF0 && b < 0xF5 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b < 0xE0 ? 2 : 0;
    if (n == 0 || (b >= 0xF5) || i + n > s.size())
        return {0, 0};
    char32_t c = b & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) {
        const unsigned char t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80)
            return {0, 0};
        c = (c << 6) | (t & 0x3F);
    }
    // Overlong forms and surrogates are no UTF-8 either.
    if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) || (c >= 0xD800 && c <= 0xDFFF))
        return {0, 0};
    return {c, n};
}

// Appends the character at `i` as shown; returns its length in bytes.
size_t appendShown(std::string &out, std::string_view s, size_t i)
{
    char buffer[16];
    const auto [c, n] = decode(s, i);
    if (n == 0) {
        std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(static_cast<unsigned char>(s[i])));
        out += buffer;
        return 1;
    }
    if (c < 0x20 || c == 0x7F) {
        std::snprintf(buffer, sizeof buffer, "\\x%02X", unsigned(c));
        out += buffer;
    } else if ((c >= 0x80 && c < 0xA0) || isBidiControl(c)) {
        std::snprintf(buffer, sizeof buffer, "<U+%04X>", unsigned(c));
        out += buffer;
    } else {
        out.append(s.substr(i, n));
    }
    return n;
}

} // namespace

std::string escapedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        i += appendShown(out, text, i);
    return out;
}

std::string shownText(std::string_view text)
{
    std::string out;
    size_t i = 0, chars = 0;
    for (; i < text.size() && chars < kShownChars; ++chars)
        i += appendShown(out, text, i);
    if (i == text.size())
        return out;
    // The rest is only counted.
    for (; i < text.size(); ++chars) {
        const size_t n = decode(text, i).second;
        i += n == 0 ? 1 : n;
    }
    return out + "\xE2\x80\xA6 (" + std::to_string(chars) + " characters)";
}

} // namespace vez
