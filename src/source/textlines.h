#pragma once
// A text file as lines: UTF-8, UTF-16 after its byte-order mark, or Windows-1252 when the bytes
// are not valid UTF-8; a byte-order mark dropped; lines end at CR LF, CR or LF. The lines are
// kept in one buffer (vez::TextList), not a string object each.
#include "engine/readinglist.h"

#include <QString>
#include <string>

namespace TextLines {

// The largest file read as lines: its reading entries (a number in 10 characters before each
// value) must still fit a TextList's 4 GB.
inline constexpr unsigned long long kMaxBytes = 1ull << 30;

// Raises the file error (53, 70, 76, 75) when the file cannot be opened, 57 when a read
// fails or ends short, and vez::FileTooLarge past kMaxBytes.
vez::TextList read(const QString &path);
// The same from the file's bytes.
vez::TextList split(std::string bytes);

} // namespace TextLines
