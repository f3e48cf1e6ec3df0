#include "source/delimitedload.h"

#include "engine/vezerror.h"
#include "source/wholefile.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

namespace vez {

namespace {

// The whole file: false when it cannot be opened (the grid stays empty, as for a missing file);
// a read that fails or ends short raises error 57, so half a file is never taken for the file.
bool readWholeFile(const std::string &path, std::string &data)
{
    const std::filesystem::path fsPath(std::u8string(path.begin(), path.end()));
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fsPath, ec))
        return false;
    try {
        // Cell offsets are 32-bit.
        data = WholeFile::read(QString::fromStdString(path), qint64(std::numeric_limits<uint32_t>::max()) - 1);
    } catch (const VezError &e) {
        if (e.number() == ErrDeviceIO)
            throw;
        return false;
    }
    return true;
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
    size_t maxFields = 0;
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
        size_t fields = 0;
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

namespace {

void appendUtf8(std::string &out, char32_t u)
{
    if (u < 0x80) {
        out.push_back(char(u));
    } else if (u < 0x800) {
        out.push_back(char(0xC0 | (u >> 6)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else if (u < 0x10000) {
        out.push_back(char(0xE0 | (u >> 12)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (u >> 18)));
        out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(char(0x80 | (u & 0x3F)));
    }
}

} // namespace

std::string utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unit = [&](size_t i) {
        const uint8_t a = uint8_t(bytes[i]), b = uint8_t(bytes[i + 1]);
        return char16_t(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    std::string out;
    out.reserve(bytes.size() / 2 + bytes.size() / 4);
    const size_t n = bytes.size() / 2 * 2;
    for (size_t i = 0; i < n; i += 2) {
        const char16_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 2 < n) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(low) - 0xDC00));
                i += 2;
                continue;
            }
        }
        // A lone surrogate is no character: the replacement character stands in for it.
        appendUtf8(out, (u >= 0xD800 && u <= 0xDFFF) ? char32_t(0xFFFD) : char32_t(u));
    }
    if (bytes.size() % 2)
        appendUtf8(out, 0xFFFD);  // a last half unit
    return out;
}

size_t decodeText(std::string &data)
{
    const std::string_view view(data);
    if (view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF") {
        data = utf16ToUtf8(view.substr(2), view[0] == '\xFE');
        return 0;
    }
    const size_t start = view.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    if (isValidUtf8(view.substr(start)))
        return start;
    data = windows1252ToUtf8(view.substr(start));
    return 0;
}

namespace {
bool loadBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader);
}

bool loadDelimitedText(DataGrid &grid, const std::string &path, char delimiter, bool firstLineToHeader)
{
    // Drop the old cells first: the file and the old grid are never held together.
    grid.clear();
    std::string data;
    if (!readWholeFile(path, data))
        return false;
    return loadBytes(grid, std::move(data), delimiter, firstLineToHeader);
}

bool loadDelimitedBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader)
{
    grid.clear();
    return loadBytes(grid, std::move(data), delimiter, firstLineToHeader);
}

namespace {

bool loadBytes(DataGrid &grid, std::string data, char delimiter, bool firstLineToHeader)
{
    size_t start = decodeText(data);
    if (data.size() >= std::numeric_limits<uint32_t>::max())
        return false;

    Layout layout;
    const std::string_view text = std::string_view(data).substr(start);
    const Bounds bounds = countBounds(text, delimiter);
    layout.offsets.reserve(bounds.fields);
    layout.rowFirst.reserve(bounds.lines);
    splitInPlace(data.data(), start, data.size(), delimiter, layout);
    const size_t rows = layout.rowFirst.size();
    if (rows == 0)
        return true;  // an empty file gives an empty grid
    if (rows > size_t(std::numeric_limits<int>::max()) || layout.maxFields > size_t(std::numeric_limits<int>::max()))
        return false;  // rows and columns are counted in int
    // Rows keep the cells their lines had: a short row is not padded to the widest.
    layout.rowFirst.push_back(uint32_t(layout.offsets.size() - 1));
    data.resize(layout.offsets.back());
    grid.assignLoadedRows(std::move(data), std::move(layout.offsets), std::move(layout.rowFirst), int(layout.maxFields),
                          firstLineToHeader ? 0 : 1);
    return true;
}

} // namespace

} // namespace vez
