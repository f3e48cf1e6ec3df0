#pragma once
// The program's rules between numbers and texts: the general number format every result and
// converted reading is written in, the reading conversion under the user's regional settings,
// and the leading-number rule of typed energies and time weights. All locale-free underneath
// (the C library's number functions follow setlocale, which Qt changes).
#include <optional>
#include <string>
#include <string_view>

namespace vez {

// The user's regional number settings, as UTF-8 texts (the app takes them from the system locale).
struct NumberLocale {
    std::string decimal = ".";
    std::string group = ",";
};

// At most 15 significant digits, no grouping, no trailing zeros, the locale's decimal separator,
// "-" for negatives, "0" for negative zero; exponent form for very small or large values
// (1E-05, 1.5E+16).
std::string formatGeneral(double value, const NumberLocale &locale = {});
// The general path of formatGeneral alone (formatGeneral takes a quicker road for most values,
// which must give the very same texts); for checks.
std::string formatGeneralByCharconv(double value, const NumberLocale &locale = {});
// The number formatGeneral's text of `value` reads as (convertReading under `locale`), without
// the text where it can: a value rounded to 15 significant digits.
double generalRounded(double value, const NumberLocale &locale = {});

// A reading text as a number: optional sign, digits (group separators accepted and ignored
// among the integer digits), the locale's decimal separator, an optional exponent; blanks
// around it allowed. False for anything else, an empty text included.
bool parseReading(std::string_view text, const NumberLocale &locale, double &value);
// The general path of parseReading alone (parseReading takes a quicker road for plain texts,
// which must give the very same answers); for checks.
bool parseReadingGeneral(std::string_view text, const NumberLocale &locale, double &value);
// The same, raising a type mismatch (error 13) for a text that is no number.
double convertReading(std::string_view text, const NumberLocale &locale);

// A number in from_chars form (sign, digits, '.', 'e' exponent) as a double: false past the
// range of a double; a value that underflows reads as 0.
bool numberFromText(std::string_view text, double &value);

// The leading-number rule: blanks skipped, the longest leading decimal number with "." as the
// decimal point whatever the locale, an exponent allowed, the rest ignored; 0 without a number
// and for a value that underflows; error 6 (overflow) for a value past the range of a double.
double leadingNumber(std::string_view text);

// Blanks trimmed from both ends (the program's notion of blank: the space character).
inline std::string_view trimBlanks(std::string_view text)
{
    size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ')
        ++b;
    while (e > b && text[e - 1] == ' ')
        --e;
    return text.substr(b, e - b);
}

// A low/high pair "20/30" or "20 / 30": the texts either side of the first slash, blanks
// trimmed. Nothing for a text without a slash. In a text trimmed of blanks, a slash at either
// end leaves that side empty.
struct PairTexts {
    std::string_view low, high;
};
inline std::optional<PairTexts> splitPair(std::string_view text)
{
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    return PairTexts{trimBlanks(text.substr(0, slash)), trimBlanks(text.substr(slash + 1))};
}

// Characters of a UTF-8 text (grids measure their widths in characters).
inline size_t characterCount(std::string_view utf8)
{
    size_t n = 0;
    for (char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

} // namespace vez
