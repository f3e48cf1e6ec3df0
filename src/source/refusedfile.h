#pragma once
// A source file whose content is refused: the program cannot read it for sure, and says why in
// a message that names the file. The window shows the message, vezcalc prints it and exits 1.
#include "engine/message.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vez {

class RefusedFile : public std::runtime_error {
public:
    explicit RefusedFile(std::vector<std::string> lines);
    const Message &message() const { return m_message; }

private:
    Message m_message;
};

} // namespace vez
