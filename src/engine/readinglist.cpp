#include "engine/readinglist.h"

namespace vez {

void ReadingList::clear()
{
    m_items.clear();
    m_selected.clear();
    changed();
}

void ReadingList::add(std::string item)
{
    m_items.push_back(std::move(item));
    m_selected.push_back(0);
    changed();
}

void ReadingList::setItem(size_t i, std::string text)
{
    m_items.at(i) = std::move(text);
    changed();
}

void ReadingList::setSelected(size_t i, bool on)
{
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
    flags.resize(m_items.size(), 0);
    for (char &f : flags)
        f = f ? 1 : 0;
    m_selected = std::move(flags);
    changed();
}

void ReadingList::assign(std::vector<std::string> items)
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
    return entry.size() > 10 ? entry.substr(10) : std::string_view();
}

} // namespace vez
