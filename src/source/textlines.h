#pragma once
// A text file as lines: UTF-8, UTF-16 after its byte-order mark, or Windows-1252 when the bytes
// are not valid UTF-8; a byte-order mark dropped; lines end at CR LF, CR or LF.
#include <QString>
#include <string>
#include <vector>

namespace TextLines {
// Raises the file error (53, 70, 76, 75) when the file cannot be opened, and 57 when a read
// fails or ends short.
std::vector<std::string> read(const QString &path);
// The same from the file's bytes.
std::vector<std::string> split(std::string bytes);
} // namespace TextLines
