/*
 * read loads at most kMaxBytes, refuses binary content, then splits. split erases as many leading
 * bytes as decodeText returns before building the TextList.
 */
#include "source/textlines.h"

#include "source/delimitedload.h"
#include "fileio/wholefile.h"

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
    return vez::TextList::lines(std::move(text));
}

} // namespace TextLines
