/*
 * Implements the text list's packed storage and the reading list built on it. Texts are appended
 * to one buffer, and endText records each length (a byte, or 255 with the real length in m_long)
 * plus the buffer offset of every 32nd text, so a lookup adds at most 31 lengths to its block's
 * start. set edits a text in place and moves the later block starts; lines builds a list inside
 * the given text's own buffer. ReadingList keeps one selection flag per item beside the texts and
 * calls its listener after each change.
 */
#include "engine/readinglist.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace vez {

TextList::TextList(std::initializer_list<std::string_view> texts)
{
    for (std::string_view t : texts)
        push_back(t);
}

TextList::TextList(const std::vector<std::string> &texts)
{
    // Sizes the buffer once from the total characters, so the appends below never reallocate it.
    size_t bytes = 0;
    for (const std::string &t : texts)
        bytes += t.size();
    m_text.reserve(bytes);
    reserve(texts.size());
    for (const std::string &t : texts)
        push_back(t);
}

std::string_view TextList::at(size_t i) const
{
    if (i >= size())
        throw std::out_of_range("TextList::at");
    return (*this)[i];
}

void TextList::clear()
{
    // Gives the memory back: a list is cleared to make room for the next one.
    std::string().swap(m_text);
    std::vector<uint8_t>().swap(m_length);
    m_long.clear();
    std::vector<uint32_t>().swap(m_start);
}

void TextList::reserve(size_t n, size_t bytesEach)
{
    m_length.reserve(n);
    // One start per block of 32: n = 70 needs starts for texts 0, 32 and 64, and 70 / 32 + 1 gives
    // 3.
    m_start.reserve(n / kBlock + 1);
    if (bytesEach)
        m_text.reserve(n * bytesEach);
}

void TextList::setLength(size_t i, size_t length)
{
    // A length of 254 or less fits the byte. A length of 300 stores 255 and m_long[i] = 300.
    // Erasing keeps a shortened text from leaving a stale long length behind.
    if (length < kLong) {
        m_length[i] = uint8_t(length);
        m_long.erase(i);
    } else {
        m_length[i] = kLong;
        m_long[i] = length;
    }
}

// Records the text just appended, of the given length.
void TextList::endText(size_t length)
{
    // Block starts are stored as uint32_t offsets, so a larger buffer could not be addressed.
    if (m_text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("text list over 4 GB");
    const size_t i = m_length.size();
    // Only the first text of each block records its start: the buffer size minus the appended
    // length is where that text begins.
    if (i % kBlock == 0)
        m_start.push_back(uint32_t(m_text.size() - length));
    // A placeholder entry, so setLength can index i.
    m_length.push_back(0);
    setLength(i, length);
}

void TextList::push_back(std::string_view text)
{
    m_text += text;
    endText(text.size());
}

void TextList::pushEntry(std::string_view number, std::string_view value)
{
    const size_t before = m_text.size();
    m_text += number;
    // "12" gets 8 blanks. A number of 10 characters or more is kept whole and gets no blank.
    if (number.size() < 10)
        m_text.append(10 - number.size(), ' ');
    m_text += value;
    endText(m_text.size() - before);
}

void TextList::set(size_t i, std::string_view text)
{
    const std::string_view old = at(i);
    // The old text's offset is taken from its view before replace, which can move the buffer.
    const size_t from = size_t(old.data() - m_text.data());
    m_text.replace(from, old.size(), text);
    const int64_t shift = int64_t(text.size()) - int64_t(old.size());
    setLength(i, text.size());
    if (shift == 0)
        return;
    if (m_text.size() > std::numeric_limits<uint32_t>::max())
        throw std::length_error("text list over 4 GB");
    // Only the starts of later blocks shift. Texts in i's own block are found by adding lengths,
    // which setLength has already updated. Example: text 40 growing by 3 moves the starts of texts
    // 64, 96 and so on by 3.
    for (size_t b = i / kBlock + 1; b < m_start.size(); ++b)
        m_start[b] = uint32_t(int64_t(m_start[b]) + shift);
}

TextList TextList::lines(std::string text)
{
    TextList out;
    char *p = text.data();
    const size_t n = text.size();
    size_t count = 0;
    for (size_t i = 0; i < n; ++i)
        count += p[i] == '\n' || (p[i] == '\r' && (i + 1 == n || p[i + 1] != '\n'));
    out.reserve(count + 1);
    size_t w = 0, start = 0;
    const auto add = [&](size_t end) {
        const size_t length = end - start;
        // memmove because the target is never past the source and the ranges can overlap: each
        // line slides left over the line ends already dropped.
        std::memmove(p + w, p + start, length);
        const size_t i = out.m_length.size();
        if (i % kBlock == 0)
            out.m_start.push_back(uint32_t(w));
        out.m_length.push_back(0);
        out.setLength(i, length);
        w += length;
    };
    for (size_t i = 0; i < n; ++i) {
        if (p[i] != '\r' && p[i] != '\n')
            continue;
        add(i);
        // Skips the LF of a CR LF pair, so that pair makes no empty line.
        if (p[i] == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A text that ends with a line end adds no empty last line.
    if (start < n)
        add(n);
    if (w > std::numeric_limits<uint32_t>::max())
        throw std::length_error("text list over 4 GB");
    text.resize(w);
    // Short lines leave much of the buffer behind their ends: it is given back while the lines
    // are still the only large thing held.
    if (w < text.capacity() - text.capacity() / 8)
        text.shrink_to_fit();
    out.m_text = std::move(text);
    return out;
}

std::vector<std::string> TextList::toStrings() const
{
    std::vector<std::string> out;
    out.reserve(size());
    for (std::string_view t : *this)
        out.emplace_back(t);
    return out;
}

bool operator==(const TextList &a, const std::vector<std::string> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < b.size(); ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

void ReadingList::clear()
{
    m_items.clear();
    std::vector<char>().swap(m_selected);
    changed();
}

void ReadingList::add(std::string_view item)
{
    m_items.push_back(item);
    m_selected.push_back(0);
    changed();
}

void ReadingList::setItem(size_t i, std::string_view text)
{
    m_items.set(i, text);
    changed();
}

void ReadingList::setSelected(size_t i, bool on)
{
    // at() throws on a bad index, so no notification goes out.
    m_selected.at(i) = on ? 1 : 0;
    changed();
}

void ReadingList::selectNone()
{
    std::fill(m_selected.begin(), m_selected.end(), 0);
    changed();
}

void ReadingList::assignSelection(std::vector<char> flags)
{
    // Missing flags become 0, extra flags are dropped, and any nonzero flag becomes 1.
    flags.resize(m_items.size(), 0);
    for (char &f : flags)
        f = f ? 1 : 0;
    m_selected = std::move(flags);
    changed();
}

void ReadingList::assign(TextList items)
{
    m_items = std::move(items);
    m_selected.assign(m_items.size(), 0);
    changed();
}

std::string ReadingList::entry(std::string_view number, std::string_view value)
{
    std::string out(number);
    if (out.size() < 10)
        out.resize(10, ' ');
    out += value;
    return out;
}

std::string_view ReadingList::valueText(std::string_view entry)
{
    // Entries of 10 characters or fewer have no value text.
    return entry.size() > 10 ? entry.substr(10) : std::string_view();
}

} // namespace vez
