// Reading a logger export by its own format, on any bytes: the first byte picks the regional
// setting and a few overrides. A load either refuses with a text that says where and why, and
// leaves no grid, or gives a format whose counts fit the grid and a line that is valid UTF-8;
// the stamps read while the lines are split equal those of a pass over the loaded grid; the
// computation after it ends in a result, a stop or a refusal, never in a crash.
#include "fuzzcheck.h"

#include "engine/computerun.h"
#include "engine/csvlayout.h"
#include "source/csvload.h"
#include "source/delimitedload.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0 || size > (1 << 16))
        return 0;
    const uint8_t pick = data[0];
    const vez::NumberLocale regional = (pick & 1) ? vez::NumberLocale{",", "."} : vez::NumberLocale{".", ","};
    vez::CsvOverrides o;
    if (pick & 2)
        o.delimiter = ";,\t"[(pick >> 4) % 3];
    if (pick & 4)
        o.decimal = (pick & 8) ? ',' : '.';
    if ((pick & 0xC0) == 0xC0)
        o.skipLines = (pick >> 2) & 3;
    const std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);
    vez::DataGrid grid;
    vez::CsvFormat format;
    try {
        if (!vez::loadCsvBytes(grid, bytes, o, regional, (pick & 1) ? vez::DateOrder::DayMonth : vez::DateOrder::MonthDay,
                               format))
            return 0;
    } catch (const vez::ReadRefusal &e) {
        FUZZ_CHECK(!e.where().empty());
        FUZZ_CHECK(grid.rowsInUse() == 0 && grid.columnsInUse() == 0);
        return 0;
    }
    const int columns = grid.columnsInUse();
    const int probes = vez::CsvLayout::dataColumnCount(grid, format);
    FUZZ_CHECK(probes >= 0 && probes <= columns);
    FUZZ_CHECK(format.preambleLines >= 0 && size_t(format.preambleLines) == format.preamble.size());
    FUZZ_CHECK(format.times.empty() || format.times.size() == size_t(grid.rowsInUse()) + 1);
    FUZZ_CHECK(format.numbers.decimal == "." || format.numbers.decimal == "," || format.numbers.decimal == regional.decimal);
    FUZZ_CHECK(format.numbers.decimal != format.numbers.group);
    const std::string line = format.line();
    FUZZ_CHECK(!line.empty() && vez::isValidUtf8(line) && vez::isValidUtf8(format.leftOutText()));
    FUZZ_CHECK(format.leftOut.empty() || format.probeEnd >= 0);

    // The same bytes read the same way twice.
    vez::DataGrid again;
    vez::CsvFormat second;
    vez::loadCsvBytes(again, bytes, o, regional, (pick & 1) ? vez::DateOrder::DayMonth : vez::DateOrder::MonthDay, second);
    FUZZ_CHECK(second.line() == line && again.rowsInUse() == grid.rowsInUse());

    // The stamps read while the lines were split are those of the column pass over the grid.
    std::string text = bytes;
    const size_t start = vez::decodeText(text);
    vez::CsvFormat plain;
    vez::detectLines(std::string_view(text).substr(start), o, plain);
    vez::DataGrid plainGrid;
    if (vez::loadDecodedText(plainGrid, std::move(text), plain.headerOffset + start, plain.delimiter, true)) {
        vez::CsvLayout::arrange(plainGrid, plain, o, regional,
                                (pick & 1) ? vez::DateOrder::DayMonth : vez::DateOrder::MonthDay);
        FUZZ_CHECK(plain.times == format.times && plain.utcTimes == format.utcTimes);
        FUZZ_CHECK(plain.firstTime == format.firstTime && plain.lastTime == format.lastTime && plain.step == format.step);
        FUZZ_CHECK(plain.line() == line);
    }

    vez::ComputeRequest rq;
    vez::CsvLayout::describeFile(rq, grid, format, -1, pick & 0x20);
    rq.threads = 1;
    const vez::ComputeOutcome out = vez::runCompute(rq);
    FUZZ_CHECK(out.refusal.empty() || (out.stop == vez::StopKind::Error && out.errorNumber == vez::ErrTypeMismatch));
    return 0;
}
