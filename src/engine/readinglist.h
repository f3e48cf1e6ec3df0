#pragma once
// An ordered list of text items with a multiple selection: the reading list and the list of
// row averages. A reading entry is the row (or line) number left-aligned in 10 characters,
// then the value text, which readers take from the 11th character on.
#include <algorithm>
#include <compare>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <iterator>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

// A list of texts kept in one buffer, with a byte for each text's length and the start of
// every 32nd text: a year of readings as one block of characters instead of a string object
// each. Reads like a vector of string views.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> texts);
    explicit TextList(const std::vector<std::string> &texts);

    size_t size() const { return m_length.size(); }
    bool empty() const { return m_length.empty(); }
    std::string_view operator[](size_t i) const { return std::string_view(m_text).substr(startOf(i), lengthOf(i)); }
    std::string_view at(size_t i) const;
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }

    void clear();
    // Room for n texts of about bytesEach characters.
    void reserve(size_t n, size_t bytesEach = 0);
    void push_back(std::string_view text);
    // A reading entry built in place: number padded with blanks to 10 characters, then value.
    void pushEntry(std::string_view number, std::string_view value);
    void set(size_t i, std::string_view text);

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        // A walk keeps its place in the buffer: a step costs one length, not a block's.
        const_iterator(const TextList *list, size_t i) : m_list(list), m_i(i), m_from(list->startOf(i)) {}
        std::string_view operator*() const
        {
            return std::string_view(m_list->m_text).substr(m_from, m_list->lengthOf(m_i));
        }
        std::string_view operator[](difference_type d) const { return (*m_list)[size_t(difference_type(m_i) + d)]; }
        const_iterator &operator++() { m_from += m_list->lengthOf(m_i++); return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++*this; return t; }
        const_iterator &operator--() { m_from -= m_list->lengthOf(--m_i); return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --*this; return t; }
        const_iterator &operator+=(difference_type d)
        {
            m_i = size_t(difference_type(m_i) + d);
            m_from = m_list->startOf(m_i);
            return *this;
        }
        const_iterator &operator-=(difference_type d) { return *this += -d; }
        friend const_iterator operator+(const_iterator a, difference_type d) { return a += d; }
        friend const_iterator operator+(difference_type d, const_iterator a) { return a += d; }
        friend const_iterator operator-(const_iterator a, difference_type d) { return a -= d; }
        friend difference_type operator-(const const_iterator &a, const const_iterator &b)
        {
            return difference_type(a.m_i) - difference_type(b.m_i);
        }
        friend bool operator==(const const_iterator &a, const const_iterator &b) { return a.m_i == b.m_i; }
        friend auto operator<=>(const const_iterator &a, const const_iterator &b) { return a.m_i <=> b.m_i; }

    private:
        const TextList *m_list = nullptr;
        size_t m_i = 0;
        size_t m_from = 0;  // where text m_i starts
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    // The lines of a text (ending at CR LF, CR or LF; a last line without an end counts), kept
    // in the text's own buffer: the lines move up over the line ends, so a long file is never
    // held twice.
    static TextList lines(std::string text);

    std::vector<std::string> toStrings() const;
    friend bool operator==(const TextList &a, const TextList &b)
    {
        return a.m_length == b.m_length && a.m_long == b.m_long && a.m_text == b.m_text;
    }
    friend bool operator==(const TextList &a, const std::vector<std::string> &b);

private:
    static constexpr size_t kBlock = 32;
    static constexpr uint8_t kLong = 255;
    size_t lengthOf(size_t i) const { return m_length[i] != kLong ? m_length[i] : m_long.at(i); }
    // Where text i starts (the end of the buffer for i == size()).
    size_t startOf(size_t i) const
    {
        if (i >= size())
            return m_text.size();
        size_t from = m_start[i / kBlock];
        for (size_t j = i - i % kBlock; j < i; ++j)
            from += lengthOf(j);
        return from;
    }
    void setLength(size_t i, size_t length);
    void endText(size_t length);
    std::string m_text;
    std::vector<uint8_t> m_length;           // each text's length; kLong: see m_long
    std::map<size_t, size_t> m_long;         // the lengths of kLong characters and more, by index
    std::vector<uint32_t> m_start;           // where texts 0, 32, 64 ... start in m_text
};

class ReadingList {
public:
    void clear();
    void add(std::string_view item);
    void reserve(size_t n) { m_items.reserve(n); m_selected.reserve(n); }
    size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    std::string_view item(size_t i) const { return m_items[i]; }
    void setItem(size_t i, std::string_view text);
    bool selected(size_t i) const { return m_selected[i]; }
    void setSelected(size_t i, bool on);
    void selectNone();
    // Every item's flag at once, one flag an item (one change notification).
    void assignSelection(std::vector<char> flags);
    const TextList &items() const { return m_items; }
    // Replaces the whole list at once (one change notification).
    void assign(TextList items);
    void assign(const std::vector<std::string> &items) { assign(TextList(items)); }
    void assign(std::initializer_list<std::string_view> items) { assign(TextList(items)); }

    // A reading entry: number padded on the right with blanks to 10 characters, then the value.
    static std::string entry(std::string_view number, std::string_view value);
    // The value text of an entry: from the 11th character on ("" for shorter entries).
    static std::string_view valueText(std::string_view entry);

    // Called after every change so a view can refresh (count changed or items changed).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void changed() { if (m_listener) m_listener(); }
    TextList m_items;
    std::vector<char> m_selected;
    std::function<void()> m_listener;
};

} // namespace vez
