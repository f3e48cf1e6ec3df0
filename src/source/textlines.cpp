#include "source/textlines.h"

#include "source/delimitedload.h"
#include "source/wholefile.h"

namespace TextLines {

vez::TextList read(const QString &path)
{
    std::string bytes = WholeFile::read(path, qint64(kMaxBytes));
    vez::refuseBinary(bytes, path.toStdString());
    return split(std::move(bytes));
}

vez::TextList split(std::string text)
{
    text.erase(0, vez::decodeText(text));
    vez::TextList lines;
    // The lines' characters are at most the text's; a line is rarely under four bytes.
    lines.reserve(text.size() / 4 + 1, 4);
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.push_back(std::string_view(text).substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.push_back(std::string_view(text).substr(start));
    return lines;
}

} // namespace TextLines
