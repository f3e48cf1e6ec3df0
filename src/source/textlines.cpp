#include "source/textlines.h"

#include "source/delimitedload.h"
#include "source/wholefile.h"


namespace TextLines {

std::vector<std::string> read(const QString &path)
{
    return split(WholeFile::read(path));
}

std::vector<std::string> split(std::string text)
{
    text.erase(0, vez::decodeText(text));
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text, start, i - start);
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.emplace_back(text, start);
    return lines;
}

} // namespace TextLines
