// A whole compute run on a small fuzzed CSV file with fuzzed options, as vezcalc sets them up:
// the run must end in a result or one of its stops, never in an escaped failure, and its table
// must have the shape its header says. Once more on one thread with a memo of cell texts kept
// over every input, as a summary keeps it over its files: the very same outcome.
#include "engine/columnreadings.h"
#include "engine/computerun.h"
#include "engine/csvlayout.h"
#include "fuzzcheck.h"
#include "source/delimitedload.h"

#include <cstdint>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4 || size > 4096)
        return 0;
    const uint8_t a = data[0], b = data[1], c = data[2], d = data[3];
    vez::DataGrid grid;
    if (!vez::loadDelimitedBytes(grid, std::string(reinterpret_cast<const char *>(data) + 4, size - 4), ',', true))
        return 0;
    if (grid.columnsInUse() > vez::kMaxDataColumns)
        return 0;
    vez::ComputeRequest rq;
    rq.grid = &grid;
    rq.dataColumnCount = grid.columnsInUse();
    rq.dataRowCount = grid.rowsInUse();
    rq.exclusionCount = (a & 3) == 3 ? vez::CsvLayout::detectExclusion(grid) : (a & 3);
    rq.columnItems = vez::CsvLayout::columnItems(grid, rq.dataColumnCount, rq.exclusionCount);
    rq.columnChoice = (b & 1) || rq.columnItems.empty() ? std::string(vez::kAllColumns)
                                                        : rq.columnItems[(b >> 1) % rq.columnItems.size()];
    rq.dataSetIndex = c % 10;
    rq.allDataSets = (a & 4) && rq.dataRowCount >= 10;
    rq.average = a & 8;
    rq.lowHigh = !rq.average && (a & 16);
    rq.sweep = a & 32;
    rq.unequalTime = (a & 64) && vez::unequalTimeCheck(grid);
    rq.dataInF = a & 128;
    rq.kcal = d & 1;
    rq.energyText = (d & 2) ? "19.87" : (d & 4) ? "1e-5" : "83.144";
    rq.locale = (d & 8) ? vez::NumberLocale{",", "."} : vez::NumberLocale{".", ","};
    rq.threads = (d & 16) ? 2 : 1;
    rq.buildDisplay = d & 32;
    const vez::ComputeOutcome out = vez::runCompute(rq);
    if (out.stop == vez::StopKind::None) {
        for (const auto &row : out.table)
            FUZZ_CHECK(int(row.size()) == out.tableColumns);
        FUZZ_CHECK(out.tableColumns == (out.unequalTimeMode ? 2 : int(out.header.size())));
    } else if (out.stop == vez::StopKind::Error) {
        FUZZ_CHECK(out.errorNumber > 0);
    } else {
        FUZZ_CHECK(out.message.has_value());
    }

    static vez::ReadingMemo memo;
    vez::ComputeRequest again = rq;
    again.threads = 1;
    again.readingMemo = &memo;
    const vez::ComputeOutcome viaMemo = vez::runCompute(again);
    FUZZ_CHECK(viaMemo.stop == out.stop && viaMemo.errorNumber == out.errorNumber);
    FUZZ_CHECK(viaMemo.table == out.table && viaMemo.vezText == out.vezText);
    FUZZ_CHECK(viaMemo.entries.size() == out.entries.size());
    // The results themselves, bit for bit (a table cell is rounded).
    FUZZ_CHECK(viaMemo.results.size() == out.results.size());
    for (size_t i = 0; i < out.results.size(); ++i) {
        const auto &a = out.results[i], &b = viaMemo.results[i];
        FUZZ_CHECK(a.has_value() == b.has_value());
        FUZZ_CHECK(!a || std::memcmp(&a->kelvin, &b->kelvin, sizeof(double)) == 0);
    }
    return 0;
}
