// The number rules. The quick reading path must give exactly what the general path gives, for
// every text and several regional settings; every finite double written in the general format
// must read back (to 15 digits); the leading-number rule must end in a number or an overflow.
#include "engine/numbertext.h"
#include "engine/vezerror.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
const vez::NumberLocale kLocales[] = {{".", ","}, {",", "."}, {".", ""}, {",", " "}, {".", "'"}, {",", "\xC2\xA0"}};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const vez::NumberLocale &locale : kLocales) {
        double quick = 0, general = 0;
        const bool q = vez::parseReading(text, locale, quick);
        const bool g = vez::parseReadingGeneral(text, locale, general);
        FUZZ_CHECK(q == g);
        if (q) {
            FUZZ_CHECK(std::isfinite(quick));
            FUZZ_CHECK(std::memcmp(&quick, &general, sizeof quick) == 0 || (quick == 0 && general == 0));
        }
    }
    try {
        FUZZ_CHECK(std::isfinite(vez::leadingNumber(text)));
    } catch (const vez::VezError &e) {
        FUZZ_CHECK(e.number() == vez::ErrOverflow);
    }
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        if (std::isfinite(v)) {
            for (const vez::NumberLocale &locale : kLocales) {
                const std::string written = vez::formatGeneral(v, locale);
                double back = 0;
                FUZZ_CHECK(vez::parseReading(written, locale, back));
                FUZZ_CHECK(std::fabs(back - v) <= std::fabs(v) * 1e-14 || std::fabs(v) < 1e-300);
            }
        }
    }
    return 0;
}
