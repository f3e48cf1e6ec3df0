#pragma once
// How the program shows a text it did not write (a file name, a header, a cell) where a person
// reads it: on standard error, in a report, in the summary, in the result file's trailer.
//   - Control characters are shown as \x1B escapes and the bidi controls (U+200E, U+200F,
//     U+202A-U+202E, U+2066-U+2069) and C1 controls as <U+202E>: a name can neither move the
//     terminal, start a line of its own, nor read backwards ("vsc.doc" for a ".csv" file).
//   - Bytes that are no UTF-8 are shown as \xFF escapes.
// A message quotes at most kShownChars characters of it, then "…" and the full length, so a
// 50-megabyte cell never becomes a 50-megabyte message or log line.
#include <string>
#include <string_view>

namespace vez {

inline constexpr size_t kShownChars = 80;

// The text with its controls escaped, whole.
std::string escapedText(std::string_view text);
// The text escaped and cut after kShownChars characters: "1234…" (50000000 characters)".
std::string shownText(std::string_view text);

} // namespace vez
