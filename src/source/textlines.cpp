#include "source/textlines.h"

#include "source/delimitedload.h"
#include "source/fileerrors.h"

#include <QFile>

namespace TextLines {

std::vector<std::string> read(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw vez::fileError(file);
    const QByteArray bytes = file.readAll();
    std::string_view view(bytes.constData(), size_t(bytes.size()));
    if (view.substr(0, 3) == "\xEF\xBB\xBF")
        view.remove_prefix(3);
    const std::string text = vez::isValidUtf8(view) ? std::string(view) : vez::windows1252ToUtf8(view);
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
