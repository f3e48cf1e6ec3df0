/*
 * Rewrites the engine's messages for the command-line program. inCliWords swaps whole lines that
 * talk about the window for lines from a fixed table. listStopInCliWords and errorInCliWords build
 * new messages for a reading list's plausibility stop and for errors, and energyReadingNote
 * explains how a typed energy was read. recordStopText flattens a message into one line for the
 * records. The functions share only the static replacement table, and each returns a new value,
 * leaving its argument as it was.
 */
#include "cli/cliwords.h"

#include "engine/csvformat.h"
#include "engine/csvlayout.h"
#include "engine/formula.h"
#include "engine/numbertext.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Window lines and what vezcalc says instead (one line may become several, or none).
const std::vector<std::pair<std::string, std::vector<std::string>>> &replacements()
{
    // Built once, on the first call. A key matches only a whole line, character for character, so
    // a line that differs by a single blank is passed on unchanged.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table{
        {" 2. Change the Windows Regional setting to one of",
         {" 2. Run vezcalc with LC_NUMERIC (or LC_ALL) set to a locale"}},
        {"    locals that uses comma as the decimal separator.",
         {"    that uses comma as the decimal separator."}},
        {"Click Help button for more help information.", {"See \"man vezcalc\" for more help information."}},
        {"Click Help for more help information.", {"See \"man vezcalc\" for more help information."}},
        {"If the spreadsheet does display some data,", {"If the file does hold some data,"}},
        {"while the [Unequal time intervals] box is checked.", {"with --unequal-time."}},
        {"This box will be cleared and then continue.", {"vezcalc goes on without that option."}},
    };
    return table;
}

} // namespace

vez::Message inCliWords(const vez::Message &m)
{
    // The copy keeps the icon and every other field of `m`; only the lines are rebuilt.
    vez::Message out = m;
    out.lines.clear();
    for (const std::string &line : m.lines) {
        const auto &table = replacements();
        // The first entry equal to the line is used. An entry with an empty list would drop the
        // line, because the insert then adds nothing.
        const auto hit = std::find_if(table.begin(), table.end(), [&](const auto &r) { return r.first == line; });
        if (hit == table.end())
            out.lines.push_back(line);
        else
            out.lines.insert(out.lines.end(), hit->second.begin(), hit->second.end());
    }
    return out;
}

vez::Message unequalTimeRefused()
{
    vez::Message m;
    m.lines = {"This data set cannot be used to compute VEZ with --unequal-time:",
               "column 1 must hold each reading's time weight and column 2 the reading.",
               "Leave out --unequal-time to compute the readings with equal intervals.",
               "",
               "Processing stops here."};
    return m;
}

std::optional<std::string> energyReadingNote(const std::string &typed, bool kcal)
{
    const std::string trimmed(vez::trimBlanks(typed));
    // The energy is read from the untyped-trimmed text. typedEnergyText gives the part actually
    // used, followed by the unit word.
    const std::string unit = vez::readActivationEnergy(typed, kcal).unitWord;
    const std::string used = vez::typedEnergyText(typed, unit);
    // The note is left out only when what was used is the whole trimmed text plus the unit. For
    // "83,144" only 83 is used, so a note follows.
    if (used == trimmed + " " + unit)
        return std::nullopt;
    std::string note = "vezcalc: --energy \"" + trimmed + "\" is read as " + used + " (the number it starts with);";
    std::string dotted = trimmed;
    // Commas become dots, so "83,144" is tried as "83.144". If that is read in full, the note
    // suggests it. Otherwise there was no comma, or the dotted text is still not read in full, and
    // the general advice is given.
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    if (dotted != trimmed && vez::typedEnergyText(dotted, unit) == dotted + " " + unit)
        note += " write --energy " + dotted + " for " + dotted + " " + unit + ".";
    else
        note += " write the energy as a number with \".\" as the decimal point.";
    return note;
}

vez::Message listStopInCliWords(const vez::Message &stop, bool plausibility, char listDecimal)
{
    // The stop passes unchanged unless it is the plausibility stop and the list's decimal
    // separator is not a comma.
    if (!plausibility || listDecimal == ',')
        return stop;
    // The window's advice is about decimal commas; a list without one needs other words.
    vez::Message m = stop;
    // The literal is split after the UTF-8 degree sign; without the split, the C would continue
    // the \xB0 hex escape.
    m.lines = {"VEZ above 100 \xC2\xB0" "C (plausibility limit); the file holds no decimal comma.",
               "Check that the readings are temperatures in degrees C (degrees F: --fahrenheit).",
               "",
               "Processing stops here."};
    return m;
}

vez::Message errorInCliWords(const vez::VezError &e, const std::string &file)
{
    // The prefix is "name: " for a named file and nothing when `file` is empty.
    const std::string at = file.empty() ? std::string() : file + ": ";
    const std::string &detail = e.detail();
    std::string what, todo;
    // A read refusal carries its own file and place; its file, when set, is named instead of
    // `file`.
    if (const auto *refused = dynamic_cast<const vez::ReadRefusal *>(&e)) {
        what = (refused->file().empty() ? at : refused->file() + ": ") + refused->where();
        todo = "Correct that line or cell, or leave the file out.";
    } else {
        switch (e.number()) {
        case vez::ErrOverflow:
            // Only this exact detail text counts as too many columns; any other overflow is
            // reported as a number too large.
            if (detail == "too many columns") {
                what = at + "more than " + std::to_string(vez::kMaxDataColumns) + " columns, more than vezcalc reads.";
                todo = "Split the file into files of fewer columns.";
            } else {
                what = at + "a number too large to compute with" + (detail.empty() ? "." : ": " + detail + ".");
                todo = "Check the activation energy and the readings.";
            }
            break;
        case vez::ErrDivisionByZero:
            what = at + "no readings to compute with" + (detail.empty() ? "." : " (" + detail + ").");
            todo = "Check that the file holds readings, one a line for a reading list.";
            break;
        case vez::ErrTypeMismatch:
            what = at + "a value that is no number" + (detail.empty() ? "." : ": " + detail + ".");
            todo = "Correct the value, or leave the file out.";
            break;
        case vez::ErrOutOfMemory:
            what = at + "not enough memory to compute the file.";
            todo = "Close other programs, or compute fewer columns (--column).";
            break;
        case vez::ErrFileNotFound:
        case vez::ErrPathNotFound:
        case vez::ErrPathFileAccess:
        case vez::ErrPermission:
        case vez::ErrDeviceIO:
        case vez::ErrDiskFull:
            // The file errors say which file themselves.
            what = (detail.empty() ? at + "cannot be read" : detail) + ".";
            todo = "Check the path, that it names a file, and its permissions.";
            break;
        default:
            what = detail.empty() ? at + "a value vezcalc cannot use." : at + detail + ".";
            todo = "Check the options and values given; see \"man vezcalc\".";
            break;
        }
    }
    vez::Message m;
    // Every error message is critical and has two lines: what went wrong, then what to do.
    m.icon = vez::MessageIcon::Critical;
    m.lines = {what, todo};
    return m;
}

std::string recordStopText(const vez::Message &stop)
{
    constexpr size_t kCell = 80;
    std::string text;
    for (const std::string &line : stop.lines) {
        const std::string_view t = vez::trimBlanks(line);
        // Blank and all-blank lines are skipped: "  A  ", "", "B" gives "A / B".
        if (!t.empty())
            text += (text.empty() ? "" : " / ") + std::string(t);
    }
    // A quoted cell past 80 characters is cut there.
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const size_t open = text.find('"', i);
        const size_t close = open == std::string::npos ? open : text.find('"', open + 1);
        // With no opening quote, or an opening quote that is never closed, the rest is copied
        // unchanged.
        if (close == std::string::npos) {
            out += text.substr(i);
            break;
        }
        // The text up to and including the opening quote is copied.
        out += text.substr(i, open + 1 - i);
        const std::string_view cell = std::string_view(text).substr(open + 1, close - open - 1);
        // A cell of 100 characters keeps its first 80, followed by "..." inside the quotes.
        out += cell.size() > kCell ? std::string(cell.substr(0, kCell)) + "..." : std::string(cell);
        out += '"';
        i = close + 1;
    }
    return out;
}
