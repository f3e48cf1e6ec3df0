#pragma once
// An ordered list of text items with a multiple selection: the reading list and the list of
// row averages. A reading entry is the row (or line) number left-aligned in 10 characters,
// then the value text, which readers take from the 11th character on.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

class ReadingList {
public:
    void clear();
    void add(std::string item);
    void reserve(size_t n) { m_items.reserve(n); m_selected.reserve(n); }
    size_t count() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    const std::string &item(size_t i) const { return m_items[i]; }
    void setItem(size_t i, std::string text);
    bool selected(size_t i) const { return m_selected[i]; }
    void setSelected(size_t i, bool on);
    void selectNone();
    // Every item's flag at once, one flag an item (one change notification).
    void assignSelection(std::vector<char> flags);
    const std::vector<std::string> &items() const { return m_items; }
    // Replaces the whole list at once (one change notification).
    void assign(std::vector<std::string> items);

    // A reading entry: number padded on the right with blanks to 10 characters, then the value.
    static std::string entry(std::string_view number, std::string_view value);
    // The value text of an entry: from the 11th character on ("" for shorter entries).
    static std::string_view valueText(std::string_view entry);

    // Called after every change so a view can refresh (count changed or items changed).
    void setChangeListener(std::function<void()> listener) { m_listener = std::move(listener); }

private:
    void changed() { if (m_listener) m_listener(); }
    std::vector<std::string> m_items;
    std::vector<char> m_selected;
    std::function<void()> m_listener;
};

} // namespace vez
