#pragma once
// The recalculate command's logic: the VEZ of the readings already in the reading list, with
// the energy now typed, and the energy sweep over them. The window shows the outcome, draws the
// graph between the two parts and writes the sweep's result file.
#include "engine/message.h"
#include "engine/numbertext.h"
#include "engine/readinglist.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vez {

struct RecalcRequest {
    const TextList *entries = nullptr;  // reading entries (row field, value text)
    std::string energyText;
    bool kcal = false;
    bool sweep = false;
    NumberLocale locale;
    // The separators of the list's readings when they came from a CSV file (its format).
    std::optional<NumberLocale> listNumbers;
};

enum class RecalcStop { None, MustEnterEnergy, NotPositive, SlashAtEnds, LogGuard, PlausibilityGuard, Error };

struct RecalcPart {
    RecalcStop stop = RecalcStop::None;
    std::optional<Message> message;
    int errorNumber = 0;
    std::string errorDetail;
    std::string refusal;  // for a reading refused (error 13): where and why
    bool stopped() const { return stop != RecalcStop::None; }
};

struct RecalcOutcome {
    // The single computation.
    RecalcPart single;
    bool energyRead = false;            // past the two energy checks: the display was emptied
    int16_t kcalUnit = 0;
    int16_t lowHighMode = 0;
    std::string activationEnergyText;   // the typed text, a blank and the unit word
    std::string vezText, fahrenheitText;
    // The sweep, when asked and the single computation succeeded.
    bool sweepRan = false;
    RecalcPart sweep;
    std::vector<std::vector<std::string>> table;  // rows 1..8 at 0..7: energy text, result value
    std::string sweepEnergyText;        // the last energy text the sweep set
};

RecalcOutcome runRecalculate(const RecalcRequest &request);

// Whether a reading list holds low/high pairs. The first entry that holds a slash decides (for
// the lists that files and row options build, the first entry): a classical file turns to pairs
// at its first slash line, and the single readings listed before that line stay single
// readings rather than turning the whole list into an error. A slash at either end of that
// entry is an error in the data.
enum class PairMode { Single, Pairs, SlashAtEnds };
PairMode listPairMode(const TextList &entries);
// The same decision on the first entry alone: a CSV column is a low/high column only when its
// first cell is a pair; a later pair cell in a column of single readings is one reading, its
// midpoint, as the computation counts it.
PairMode firstEntryPairMode(const TextList &entries);

// The reading of a value text of the list: the number itself, or, while the list holds low/high
// pairs, the midpoint of the pair. A text without a slash in such a list is a single reading.
double listReading(std::string_view valueText, bool lowHighMode, const NumberLocale &locale);

} // namespace vez
