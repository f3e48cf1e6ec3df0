// A classical reading list from any bytes, read and computed with options from the first byte
// (degrees F, kcal, the sweep, the decimal comma). The only failures allowed are the program's
// own: a message, or an error number for the report.
#include "engine/classicalfile.h"
#include "engine/vezerror.h"
#include "fuzzcheck.h"
#include "source/textlines.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t options = data[0];
    const vez::NumberLocale locale = (options & 8) ? vez::NumberLocale{",", "."} : vez::NumberLocale{".", ","};
    const std::string energy = (options & 16) ? "19.87" : (options & 32) ? "1e-3" : "83.144";
    vez::TextList lines;
    try {
        lines = TextLines::split(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
    } catch (const vez::VezError &e) {
        FUZZ_CHECK(e.number() > 0);
        return 0;
    }
    // What the list gives: its stop, its error, or its results (the same through the entries
    // and straight from the lines).
    std::string outcomes[2];
    for (int direct = 0; direct < 2; ++direct) {
        std::string &outcome = outcomes[direct];
        try {
            vez::ClassicalList list;
            vez::ClassicalResult r;
            if (direct) {
                r = vez::computeClassicalLines(lines, options & 1, energy, options & 2, options & 4, locale, list);
            } else {
                list = vez::readClassicalLines(lines, options & 1, locale);
                for (const std::string_view entry : list.entries)
                    FUZZ_CHECK(entry.size() >= 10);
                if (!list.stop)
                    r = vez::computeClassical(list, energy, options & 2, options & 4, locale);
            }
            if (list.stop) {
                outcome = "stop " + list.stop->text(" ");
                continue;
            }
            if (!r.stop) {
                FUZZ_CHECK(!r.vezText.empty());
                FUZZ_CHECK(!(options & 4) || r.sweep.size() == 8);
            }
            outcome = (r.stop ? r.stop->text(" ") : r.vezText) + " " + std::to_string(r.readings.size());
            for (const std::vector<std::string> &row : r.sweep)
                outcome += " " + row[1];
        } catch (const vez::VezError &e) {
            FUZZ_CHECK(e.number() > 0);
            outcome = "error " + std::to_string(e.number()) + " " + e.detail();
        }
    }
    FUZZ_CHECK(outcomes[0] == outcomes[1]);
    return 0;
}
