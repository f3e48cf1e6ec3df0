#include "source/workbookcells.h"

#include <charconv>
#include <chrono>
#include <cmath>

namespace vez::workbook {

DateKind builtinFormatKind(int numFmtId)
{
    if (numFmtId >= 14 && numFmtId <= 17)
        return DateKind::Date;
    if ((numFmtId >= 18 && numFmtId <= 21) || (numFmtId >= 45 && numFmtId <= 47))
        return DateKind::Time;
    if (numFmtId == 22)
        return DateKind::DateTime;
    return DateKind::None;
}

namespace {

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool startsWithNoCase(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (lower(text[i]) != word[i])
            return false;
    return true;
}

// [h], [hh], [m], [mm], [s], [ss]: elapsed time; anything else in brackets is a colour,
// a condition or a locale.
bool isElapsedTime(std::string_view inside)
{
    if (inside.empty())
        return false;
    const char c = lower(inside[0]);
    if (c != 'h' && c != 'm' && c != 's')
        return false;
    for (const char x : inside)
        if (lower(x) != c)
            return false;
    return true;
}

} // namespace

DateKind formatCodeKind(std::string_view code)
{
    bool y = false, d = false, m = false, time = false;
    for (size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        if (c == ';')
            break;
        if (c == '"') {
            const size_t close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;  // the next character is shown as it is (or stands for a width)
        } else if (c == '[') {
            const size_t close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            time = time || isElapsedTime(code.substr(i + 1, close - i - 1));
            i = close;
        } else if (startsWithNoCase(code.substr(i), "general")) {
            i += 6;
        } else if (startsWithNoCase(code.substr(i), "am/pm") || startsWithNoCase(code.substr(i), "a/p")) {
            time = true;
            i += lower(code[i + 1]) == 'm' ? 4 : 2;
        } else {
            switch (lower(c)) {
            case 'y': y = true; break;
            case 'd': d = true; break;
            case 'm': m = true; break;
            case 'h':
            case 's': time = true; break;
            default: break;
            }
        }
    }
    const bool date = y || d;
    (void)m;  // a month alone is no date: "m" may be a unit; beside y or d the date is known already
    if (date && time)
        return DateKind::DateTime;
    if (date)
        return DateKind::Date;
    return time ? DateKind::Time : DateKind::None;
}

std::string numberText(double value)
{
    if (value == 0)
        return "0";  // no "-0"
    char buf[400];  // the widest fixed text of a double is 1 + 309 + 1 + 17 characters and more for denormals
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (ec != std::errc())
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
    return std::string(buf, end);
}

std::optional<std::string> dateText(double serial, bool date1904, DateKind kind)
{
    constexpr long long kDayMs = 86'400'000;
    // 9999-12-31 is day 2958465 of the 1900 system.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return std::nullopt;
    const long long totalMs = std::llround(serial * double(kDayMs));
    long long days = totalMs / kDayMs;
    const long long ms = totalMs % kDayMs;
    const int hh = int(ms / 3'600'000), mi = int(ms / 60'000 % 60), ss = int(ms / 1000 % 60), frac = int(ms % 1000);
    // Written by hand: a year of readings has half a million of these.
    std::string time;
    const auto two = [&time](int v) {
        time += char('0' + v / 10);
        time += char('0' + v % 10);
    };
    two(hh);
    time += ':';
    two(mi);
    time += ':';
    two(ss);
    if (frac) {
        time += '.';
        time += char('0' + frac / 100);
        two(frac % 100);
    }
    if (kind == DateKind::Time && days == 0)
        return time;

    using namespace std::chrono;
    int year, month, day;
    if (!date1904 && days == 60) {
        // The 1900 system's day that never was, kept so the days after it stay right.
        year = 1900, month = 2, day = 29;
    } else {
        const sys_days base = date1904 ? sys_days(std::chrono::year(1904) / January / 1)
                                       : sys_days(std::chrono::year(1899) / December / 31);
        if (!date1904 && days > 60)
            days -= 1;
        const year_month_day ymd(base + std::chrono::days(days));
        year = int(ymd.year()), month = int(unsigned(ymd.month())), day = int(unsigned(ymd.day()));
    }
    if (year > 9999)
        return std::nullopt;
    std::string out;
    out.reserve(20 + time.size());
    out += char('0' + year / 1000);
    out += char('0' + year / 100 % 10);
    out += char('0' + year / 10 % 10);
    out += char('0' + year % 10);
    out += '-';
    out += char('0' + month / 10);
    out += char('0' + month % 10);
    out += '-';
    out += char('0' + day / 10);
    out += char('0' + day % 10);
    // A date cell at midnight is a date alone, as the sheet shows it: a time column beside it
    // gives each row its time, as in a CSV file.
    if (kind == DateKind::Date && ms == 0)
        return out;
    out += ' ';
    out += time;
    return out;
}

std::string unescapeText(std::string_view text)
{
    if (text.find("_x") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned code = 0;
        if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
            const auto [p, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, code, 16);
            if (ec == std::errc() && p == text.data() + i + 6) {
                // UTF-8 of a code unit below 0x10000 (surrogates become the replacement character).
                if (code >= 0xD800 && code <= 0xDFFF)
                    code = 0xFFFD;
                if (code < 0x80) {
                    out.push_back(char(code));
                } else if (code < 0x800) {
                    out.push_back(char(0xC0 | (code >> 6)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                } else {
                    out.push_back(char(0xE0 | (code >> 12)));
                    out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
                    out.push_back(char(0x80 | (code & 0x3F)));
                }
                i += 6;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace vez::workbook
