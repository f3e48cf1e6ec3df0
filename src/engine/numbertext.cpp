#include "engine/numbertext.h"

#include "engine/showntext.h"
#include "engine/vezerror.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vez {

namespace {

// Lowers the last significant digit of a to_chars text by one ("1.79769313486232e+308" ->
// "...231"): 15 digits rounded up past the largest double, which would not read back.
void lowerLastDigit(char *begin, char *end)
{
    char *mantissaEnd = std::find(begin, end, 'e');
    for (char *p = mantissaEnd; p-- != begin;) {
        if (*p < '0' || *p > '9')
            continue;
        if (*p != '0') {
            --*p;
            return;
        }
        *p = '9';
    }
}

} // namespace

namespace {

#if defined(__SIZEOF_INT128__)
using Wide = unsigned __int128;
constexpr uint64_t kTens[20] = {1ull, 10ull, 100ull, 1000ull, 10000ull, 100000ull, 1000000ull, 10000000ull,
                                100000000ull, 1000000000ull, 10000000000ull, 100000000000ull,
                                1000000000000ull, 10000000000000ull, 100000000000000ull,
                                1000000000000000ull, 10000000000000000ull, 100000000000000000ull,
                                1000000000000000000ull, 10000000000000000000ull};

// The fixed form to_chars gives a value of 1E-04 <= |value| < 1E+15 in 15 significant digits,
// made directly: the value's exact binary form m x 2^e times 10^k, rounded to an integer of 15
// digits in 128-bit arithmetic. False where that form does not apply, and for an exact tie,
// which the general path rounds by its own rule. Lists of a year of readings write hundreds
// of thousands of numbers; this is several times quicker than the general path.
// The 15 digits of that form, |value| = digits x 10^(e10 - 14) as the text writes it.
bool quickDigits(double value, uint64_t &digits, int &e10)
{
    const double a = std::fabs(value);
    if (!(a >= 1e-4 && a < 1e15))
        return false;
    // a = m x 2^-shift exactly (a normal double: the hidden bit set)
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (uint64_t(1) << 52);
    const int e2 = int(bits >> 52) - 1022;  // a in [2^(e2 - 1), 2^e2)
    const int shift = 53 - e2;              // 3 .. 66 for 1e-4 <= a < 1e15
    // floor(log10(2^(e2 - 1))): the decimal exponent or one short of it, put right below
    e10 = ((e2 - 1) * 78913) >> 18;
    for (int attempt = 0;; ++attempt) {
        if (attempt == 4 || e10 < -5 || e10 > 14)
            return false;
        const Wide p = Wide(m) * kTens[14 - e10];  // m < 2^53, 10^19 < 2^64: no overflow
        Wide q = p >> shift;
        const Wide rest = p - (q << shift), half = Wide(1) << (shift - 1);
        if (rest == half)
            return false;
        q += rest > half ? 1 : 0;
        if (q >= Wide(1000000000000000ull)) {
            ++e10;  // rounded up to 16 digits, or the exponent was one short
            continue;
        }
        if (q < Wide(100000000000000ull)) {
            --e10;
            continue;
        }
        if (e10 < -4)
            return false;
        digits = uint64_t(q);
        return true;
    }
}

bool quickFixed(double value, char *buf, char *&end)
{
    uint64_t digits = 0;
    int e10 = 0;
    if (!quickDigits(value, digits, e10))
        return false;
    char d[15];
    for (int i = 14; i >= 0; --i, digits /= 10)
        d[i] = char('0' + digits % 10);
    int last = 14;  // the last digit worth writing: trailing zeros of the fraction go
    while (last > 0 && last > e10 && d[last] == '0')
        --last;
    char *o = buf;
    if (value < 0)
        *o++ = '-';
    if (e10 < 0) {
        *o++ = '0';
        *o++ = '.';
        for (int z = -1; z > e10; --z)
            *o++ = '0';
        for (int i = 0; i <= last; ++i)
            *o++ = d[i];
    } else {
        for (int i = 0; i <= last; ++i) {
            *o++ = d[i];
            if (i == e10 && i < last)
                *o++ = '.';
        }
    }
    end = o;
    return true;
}
#else
bool quickDigits(double, uint64_t &, int &) { return false; }
bool quickFixed(double, char *, char *&) { return false; }
#endif

} // namespace

std::string formatGeneral(double value, const NumberLocale &locale)
{
    char buf[40];
    char *end = buf;
    if (value == 0.0 || !std::isfinite(value) || !quickFixed(value, buf, end))
        return formatGeneralByCharconv(value, locale);
    std::string out(buf, end);
    if (locale.decimal != ".") {
        const size_t point = out.find('.');
        if (point != std::string::npos)
            out.replace(point, 1, locale.decimal);
    }
    return out;
}

double generalRounded(double value, const NumberLocale &locale)
{
    uint64_t digits = 0;
    int e10 = 0;
    if (value != 0.0 && std::isfinite(value) && quickDigits(value, digits, e10)) {
        // Both digits (< 10^15) and 10^(14 - e10) (e10 from -4 to 14) are exact doubles, so the
        // one division rounds the text's decimal value to the nearest double, as reading it does.
        static constexpr double kPowers[19] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                               1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};
        const double a = double(digits) / kPowers[14 - e10];
        return value < 0 ? -a : a;
    }
    return convertReading(formatGeneral(value, locale), locale);
}

std::string formatGeneralByCharconv(double value, const NumberLocale &locale)
{
    if (value == 0.0)
        return "0";  // negative zero too
    if (!std::isfinite(value))
        throw VezError(ErrOverflow);
    char buf[40];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 15);
    // Only a value near the largest double can round up past it in 15 digits.
    double back = 0;
    if (std::fabs(value) > 1.7e308 && std::from_chars(buf, res.ptr, back).ec == std::errc::result_out_of_range)
        lowerLastDigit(buf, res.ptr);
    std::string out;
    out.reserve(res.ptr - buf + 4);
    for (const char *p = buf; p != res.ptr; ++p) {
        if (*p == '.')
            out += locale.decimal;
        else if (*p == 'e')
            out += 'E';
        else
            out += *p;
    }
    return out;
}

namespace {

inline bool isDigit(char c) { return c >= '0' && c <= '9'; }

// An exponent at s[at] ('e' or 'E', a sign, digits) as "e[sign]digits" in `exp`; returns the
// position after it, or `at` when no digit follows (then it is no exponent).
size_t scanExponent(std::string_view s, size_t at, bool blanksAfterE, std::string &exp)
{
    size_t j = at + 1;
    exp.assign(1, 'e');
    while (blanksAfterE && j < s.size() && s[j] == ' ')
        ++j;
    if (j < s.size() && (s[j] == '-' || s[j] == '+'))
        exp += s[j++];
    const size_t digitsFrom = j;
    while (j < s.size() && isDigit(s[j]))
        exp += s[j++];
    return j == digitsFrom ? at : j;
}

inline bool startsWith(std::string_view s, size_t at, const std::string &what)
{
    return !what.empty() && s.size() - at >= what.size() && s.compare(at, what.size(), what) == 0;
}

// Where a number written as `digits` (sign, digits, '.', 'e' exponent) stands against the
// range of a double: true for an underflow (a magnitude below the smallest double), false for
// an overflow. Only asked when from_chars says the value is out of range.
bool isUnderflow(std::string_view text)
{
    size_t i = text[0] == '-' ? 1 : 0;
    long long intDigits = 0, fracDigits = 0, magnitude = 0;
    bool point = false, found = false;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') {
            point = true;
            continue;
        }
        point ? ++fracDigits : ++intDigits;
        if (!found && text[i] != '0') {
            found = true;
            // 10^-j for the j-th fraction digit; an integer digit is fixed up below
            magnitude = point ? -fracDigits : intDigits;
        }
    }
    if (!found)
        return true;
    if (magnitude > 0)
        magnitude = intDigits - magnitude;  // integer digits after the first significant one
    long long exp = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        if (i < text.size() && (text[i] == '-' || text[i] == '+'))
            ++i;
        for (; i < text.size(); ++i)
            exp = std::min<long long>(exp * 10 + (text[i] - '0'), 1000000000000LL);
        exp = negative ? -exp : exp;
    }
    return magnitude + exp < 0;
}

} // namespace

// A normalised number text to a double: false for a value past the range of a double; a value
// that underflows reads as 0 (with its sign), as the program has always read such numbers.
bool numberFromText(std::string_view text, double &value)
{
    double v = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ptr != text.data() + text.size())
        return false;
    if (res.ec == std::errc::result_out_of_range) {
        if (!isUnderflow(text))
            return false;
        v = text[0] == '-' ? -0.0 : 0.0;
    } else if (res.ec != std::errc() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

namespace {

constexpr double kPow10[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

enum class Quick { Done, No, Slow };

// The common case in one pass: an optional sign, digits with single-character separators, at
// most 15 digits and no exponent. The digits then form an exact integer and 10^k is exact, so
// one division gives the correctly rounded value, the very double the general path returns.
// Anything else is left to the general path (Slow), or refused where that path would refuse it.
Quick quickReading(std::string_view s, char decimal, char group, bool hasGroup, double &value)
{
    size_t i = 0;
    bool negative = false;
    if (s[0] == '-' || s[0] == '+') {
        negative = s[0] == '-';
        i = 1;
    }
    uint64_t m = 0;
    int digits = 0, frac = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            m = m * 10 + uint64_t(c - '0');
            ++digits;
            frac += point ? 1 : 0;
        } else if (c == decimal && !point) {
            point = true;
        } else if (hasGroup && c == group && !point && digits > 0) {
            continue;
        } else {
            return Quick::Slow;
        }
    }
    if (digits == 0)
        return Quick::No;
    if (digits > 15)
        return Quick::Slow;
    const double v = double(m) / kPow10[frac];
    value = negative ? -v : v;
    return Quick::Done;
}

bool generalReading(std::string_view s, const NumberLocale &locale, double &value);

} // namespace

bool parseReading(std::string_view text, const NumberLocale &locale, double &value)
{
    const std::string_view s = trimBlanks(text);
    if (s.empty())
        return false;
    const char decimal = locale.decimal.size() == 1 ? locale.decimal[0] : '\0';
    // A locale without a group separator has none: no character (a NUL byte included) is one.
    const bool hasGroup = locale.group.size() == 1;
    const char group = hasGroup ? locale.group[0] : '\0';
    if (locale.decimal.size() == 1 && (!hasGroup || decimal != group) && (hasGroup || locale.group.empty())) {
        const Quick q = quickReading(s, decimal, group, hasGroup, value);
        if (q != Quick::Slow)
            return q == Quick::Done;
    }
    return generalReading(s, locale, value);
}

namespace {

bool generalReading(std::string_view s, const NumberLocale &locale, double &value)
{
    // Normalised copy for from_chars: sign, digits, '.', exponent. No length limit: a valid
    // number may carry any number of digits.
    std::string buf;
    buf.reserve(s.size() + 2);
    size_t i = 0;
    if (s[i] == '-' || s[i] == '+') {
        if (s[i] == '-')
            buf += '-';
        ++i;
    }
    size_t intDigits = 0, fracDigits = 0;
    while (i < s.size()) {
        if (isDigit(s[i])) {
            buf += s[i++];
            ++intDigits;
        } else if (intDigits > 0 && startsWith(s, i, locale.group) && locale.group != locale.decimal) {
            i += locale.group.size();  // a group separator among the digits is ignored
        } else {
            break;
        }
    }
    if (i < s.size() && startsWith(s, i, locale.decimal)) {
        i += locale.decimal.size();
        buf += '.';
        while (i < s.size() && isDigit(s[i])) {
            buf += s[i++];
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::string exp;
        const size_t end = scanExponent(s, i, false, exp);
        if (end == i)
            return false;
        buf += exp;
        i = end;
    }
    if (i != s.size())
        return false;
    return numberFromText(buf, value);
}

} // namespace

bool parseReadingGeneral(std::string_view text, const NumberLocale &locale, double &value)
{
    const std::string_view s = trimBlanks(text);
    return !s.empty() && generalReading(s, locale, value);
}

double convertReading(std::string_view text, const NumberLocale &locale)
{
    double v;
    if (!parseReading(text, locale, v))
        throw VezError(ErrTypeMismatch, "not a number: \"" + shownText(text) + "\"");
    return v;
}

double leadingNumber(std::string_view text)
{
    // Blanks (space, tab, line feed) are skipped wherever they stand, as the classic rule does.
    std::string buf;
    size_t i = 0;
    auto skip = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
            ++i;
    };
    skip();
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        if (text[i] == '-')
            buf += '-';
        ++i;
    }
    size_t digits = 0;
    bool point = false;
    for (;;) {
        skip();
        if (i >= text.size())
            break;
        char c = text[i];
        if (isDigit(c)) {
            buf += c;
            ++digits;
            ++i;
        } else if (c == '.' && !point) {
            buf += c;
            point = true;
            ++i;
        } else {
            break;
        }
    }
    if (digits == 0)
        return 0.0;
    // An exponent counts only when digits follow it.
    skip();
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::string exp;
        if (scanExponent(text, i, true, exp) != i)
            buf += exp;
    }
    double v = 0;
    if (!numberFromText(buf, v))
        throw VezError(ErrOverflow, "number too large: \"" + shownText(text) + "\"");
    return v;
}

} // namespace vez
