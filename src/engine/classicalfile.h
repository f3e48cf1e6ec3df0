#pragma once
// Classical reading files: one temperature, or one low/high pair, per line. Reading the lines
// into reading-list entries, and the VEZ of such a list (single result or the energy sweep).
#include "engine/formula.h"
#include "engine/message.h"
#include "engine/numbertext.h"
#include "engine/readinglist.h"

#include <optional>
#include <string>
#include <vector>

namespace vez {

struct ClassicalList {
    TextList entries;                  // reading entries: number in 10 characters, value text
    bool lowHighMode = false;
    std::optional<Message> stop;       // the non-numeric (A) or slash (B) message
    char decimal = 0;                  // the readings' own decimal sign ('.', ','; 0: none shown)
    long count() const { return long(entries.size()); }
    long countShown() const { return count() * (lowHighMode ? 2 : 1); }
};

// The decimal sign the readings write between digits, '.' or ',' (0 where none shows one); a list
// that mixes them is refused (ReadRefusal) at its first line that differs.
char listDecimal(const TextList &lines);
// Lines as read (line ends removed), each value with the list's own decimal sign written as
// `locale` reads it. Degrees F are converted to degrees C on reading; a value that cannot be
// converted raises error 13.
ClassicalList readClassicalLines(const TextList &lines, bool dataInF, const NumberLocale &locale);

struct ClassicalResult {
    std::string activationEnergyText;  // the typed text, a blank and the unit word
    std::string vezText, fahrenheitText;
    std::string resultValue;            // the rounded VEZ alone, as the result file holds it
    TextList averages;                  // low/high mode: each entry's midpoint
    std::optional<Message> stop;        // logarithm or plausibility guard
    bool plausibilityStop = false;
    // The energy sweep: rows of (energy text, VEZ), empty without the sweep.
    std::vector<std::vector<std::string>> sweep;
    bool sweepStopped = false;          // the sweep's logarithm guard (after the single result)
    // The readings the results are of, the single result and each sweep energy's.
    std::vector<double> readings;
    VezResult result;
    std::vector<VezResult> sweepResults;
};

// The VEZ of the list: the single result with the guard on the rounded value, then, when asked,
// the eight sweep energies without that guard.
ClassicalResult computeClassical(const ClassicalList &list, const std::string &energyText, bool kcal, bool sweep,
                                 const NumberLocale &locale);
// The same for entries already moved elsewhere (the window's reading list), so a year of
// readings is not held twice.
ClassicalResult computeClassical(const TextList &entries, bool lowHighMode, const std::string &energyText, bool kcal,
                                 bool sweep, const NumberLocale &locale);
// The same straight from the lines, for a caller that shows no reading list: the readings are
// made without the entries (a long list is then held once as lines and once as numbers). The
// list's mode, decimal sign and stop go to `list`, whose entries stay empty; on its stop no
// result is computed. The results and errors are those of readClassicalLines followed by
// computeClassical, without the low/high midpoints (ClassicalResult::averages).
ClassicalResult computeClassicalLines(const TextList &lines, bool dataInF, const std::string &energyText, bool kcal, bool sweep,
                                      const NumberLocale &locale, ClassicalList &list);

// The results of a list as a table, as the result file lays them out: its header fields, then a
// line per energy (the sweep's, or the one energy and its VEZ).
struct ClassicalTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};
ClassicalTable classicalTable(const ClassicalResult &result, bool sweep);

} // namespace vez
