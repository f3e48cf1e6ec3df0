/*
 * Joins a message's lines into one text, with CR LF by default or a given separator, placed only
 * between lines.
 */
#include "engine/message.h"

namespace vez {

std::string Message::text() const { return text("\r\n"); }

std::string Message::text(const char *sep) const
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += sep;
        out += lines[i];
    }
    return out;
}

} // namespace vez
