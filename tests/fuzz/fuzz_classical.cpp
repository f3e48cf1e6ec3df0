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
    try {
        const vez::TextList lines = TextLines::split(std::string(reinterpret_cast<const char *>(data) + 1, size - 1));
        const vez::ClassicalList list = vez::readClassicalLines(lines, options & 1, locale);
        if (list.stop)
            return 0;
        for (const std::string_view entry : list.entries)
            FUZZ_CHECK(entry.size() >= 10);
        const vez::ClassicalResult r = vez::computeClassical(list, energy, options & 2, options & 4, locale);
        if (!r.stop) {
            FUZZ_CHECK(!r.vezText.empty());
            FUZZ_CHECK(!(options & 4) || r.sweep.size() == 8);
        }
    } catch (const vez::VezError &e) {
        FUZZ_CHECK(e.number() > 0);
    }
    return 0;
}
