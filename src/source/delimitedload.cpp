#include "source/delimitedload.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace vez {

namespace {

bool readWholeFile(const std::string &path, std::string &data)
{
    const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath, ec))
        return false;
    std::ifstream in(fsPath, std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    if (size < 0)
        return false;
    // Cell offsets are 32-bit.
    if (uint64_t(size) >= std::numeric_limits<uint32_t>::max())
        return false;
    in.seekg(0, std::ios::beg);
    data.resize(size_t(size));
    in.read(data.data(), size);
    return in.gcount() == size;
}

// Upper bounds of the fields and of the lines in the file, so the offsets are allocated once.
// CR LF counts once. One pass, written so the compiler can count many bytes at a time.
struct Bounds {
    size_t fields = 2;
    size_t lines = 2;
};
Bounds countBounds(std::string_view text, char delimiter)
{
    size_t delimiters = 0, lineEnds = 0;
    const size_t last = text.empty() ? 0 : text.size() - 1;
    const char *p = text.data();
    for (size_t i = 0; i < last; ++i) {
        const char c = p[i];
        delimiters += c == delimiter;
        lineEnds += (c == '\n') | ((c == '\r') & (p[i + 1] != '\n'));
    }
    return Bounds{delimiters + lineEnds + 2, lineEnds + 2};
}

// The parsed layout: offsets of each field, rows given by the index of their first field.
struct Layout {
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> rowFirst;
    int maxFields = 0;
};

// Splits `p[start, n)` into fields, writing the cell texts back to back from p[0] (never ahead
// of the reading position, so it works in place).
void splitInPlace(char *p, size_t start, size_t n, char delimiter, Layout &out)
{
    bool stops[256] = {};
    stops[uint8_t(delimiter)] = stops[uint8_t('\r')] = stops[uint8_t('\n')] = true;
    size_t r = start;
    size_t w = 0;
    while (r < n) {
        out.rowFirst.push_back(uint32_t(out.offsets.size()));
        int fields = 0;
        for (;;) {
            out.offsets.push_back(uint32_t(w));
            ++fields;
            if (r < n && p[r] == '"') {
                ++r;
                while (r < n) {
                    const char c = p[r];
                    if (c == '"') {
                        if (r + 1 < n && p[r + 1] == '"') {
                            p[w++] = '"';
                            r += 2;
                            continue;
                        }
                        ++r;
                        break;
                    }
                    if (c == '\r' || c == '\n')
                        break;
                    p[w++] = c;
                    ++r;
                }
            }
            // Unquoted text, or whatever follows a closing quote.
            while (r < n && !stops[uint8_t(p[r])])
                p[w++] = p[r++];
            if (r < n && p[r] == delimiter) {
                ++r;
                continue;
            }
            break;
        }
        if (r < n) {
            if (p[r] == '\r' && r + 1 < n && p[r + 1] == '\n')
                ++r;
            ++r;
        }
        out.maxFields = std::max(out.maxFields, fields);
    }
    out.offsets.push_back(uint32_t(w));
}

// Pads short rows with empty cells so every row has maxFields offsets. Works from the last row
// back, in place, since a field only ever moves to a later index.
void padRows(Layout &layout)
{
    const size_t rows = layout.rowFirst.size();
    const size_t width = size_t(layout.maxFields);
    std::vector<uint32_t> &offs = layout.offsets;
    const size_t used = offs.size() - 1;
    if (used == rows * width)
        return;
    const uint32_t end = offs.back();
    offs.resize(rows * width + 1);
    offs.back() = end;
    for (size_t i = rows; i-- > 0;) {
        const size_t first = layout.rowFirst[i];
        const size_t next = i + 1 < rows ? size_t(layout.rowFirst[i + 1]) : used;
        // A row's text ends where the next row's begins; the next row was already moved, but
        // its first offset is unchanged in value.
        const uint32_t rowEnd = i + 1 < rows ? offs[(i + 1) * width] : end;
        const size_t count = next - first;
        const size_t target = i * width;
        std::fill(offs.begin() + target + count, offs.begin() + target + width, rowEnd);
        std::memmove(offs.data() + target, offs.data() + first, count * sizeof(uint32_t));
    }
}

} // namespace

bool isValidUtf8(std::string_view bytes)
{
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    const size_t n = bytes.size();
    size_t i = 0;
    while (i < n) {
        // Plain ASCII eight bytes at a time.
        if (i + 8 <= n) {
            uint64_t chunk;
            std::memcpy(&chunk, s + i, 8);
            if ((chunk & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        uint8_t lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) len = 2;
        else if (c == 0xE0) { len = 3; lo = 0xA0; }
        else if (c >= 0xE1 && c <= 0xEC) len = 3;
        else if (c == 0xED) { len = 3; hi = 0x9F; }  // no surrogates
        else if (c >= 0xEE && c <= 0xEF) len = 3;
        else if (c == 0xF0) { len = 4; lo = 0x90; }
        else if (c >= 0xF1 && c <= 0xF3) len = 4;
        else if (c == 0xF4) { len = 4; hi = 0x8F; }
        else return false;
        if (i + size_t(len) > n)
            return false;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return false;
        for (int k = 2; k < len; ++k)
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
        i += size_t(len);
    }
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes)
{
    // 0x80..0x9F; the five unassigned bytes keep their own code point, as Windows does.
    static const char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    size_t extra = 0;
    for (const char c : bytes)
        extra += uint8_t(c) >= 0x80 ? 2 : 0;
    std::string out;
    out.reserve(bytes.size() + extra);
    for (const char ch : bytes) {
        const uint8_t c = uint8_t(ch);
        if (c < 0x80) {
            out.push_back(ch);
            continue;
        }
        const char16_t u = c < 0xA0 ? high[c - 0x80] : char16_t(c);
        if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

bool loadDelimitedText(DataGrid &grid, const std::string &path, char delimiter, bool firstLineToHeader)
{
    // Drop the old cells first: the file and the old grid are never held together.
    grid.clear();
    std::string data;
    if (!readWholeFile(path, data))
        return false;

    size_t start = 0;
    if (data.size() >= 3 && std::memcmp(data.data(), "\xEF\xBB\xBF", 3) == 0)
        start = 3;
    if (!isValidUtf8(std::string_view(data).substr(start))) {
        data = windows1252ToUtf8(std::string_view(data).substr(start));
        start = 0;
        if (data.size() >= std::numeric_limits<uint32_t>::max())
            return false;
    }

    Layout layout;
    const std::string_view text = std::string_view(data).substr(start);
    const Bounds bounds = countBounds(text, delimiter);
    layout.offsets.reserve(bounds.fields);
    layout.rowFirst.reserve(bounds.lines);
    splitInPlace(data.data(), start, data.size(), delimiter, layout);
    const int rows = int(layout.rowFirst.size());
    if (rows == 0)
        return true;  // an empty file gives an empty grid
    padRows(layout);
    data.resize(layout.offsets.back());
    std::vector<uint32_t>().swap(layout.rowFirst);
    grid.assignLoaded(std::move(data), std::move(layout.offsets), layout.maxFields, rows, firstLineToHeader ? 0 : 1);
    return true;
}

} // namespace vez
