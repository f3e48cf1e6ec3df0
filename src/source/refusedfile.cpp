#include "source/refusedfile.h"

namespace vez {

namespace {
std::string joined(const std::vector<std::string> &lines)
{
    std::string out;
    for (const std::string &line : lines)
        out += (out.empty() ? "" : " ") + line;
    return out;
}
} // namespace

// The base is built from lines before the body moves them into the message, so what() gives the
// same lines joined with single spaces.
RefusedFile::RefusedFile(std::vector<std::string> lines) : std::runtime_error(joined(lines))
{
    m_message.icon = MessageIcon::Exclamation;
    m_message.lines = std::move(lines);
}

} // namespace vez
