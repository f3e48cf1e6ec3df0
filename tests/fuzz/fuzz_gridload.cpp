// The delimited-text load into the grid, on any bytes: comma or tab (first byte), header row or
// not. Every cell the grid reports in use must be readable and valid UTF-8, the counts must
// match the cells, and the per-row and per-column bounds must hold.
#include "fuzzcheck.h"
#include "source/delimitedload.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const char delimiter = (data[0] & 1) ? '\t' : ',';
    const bool header = data[0] & 2;
    vez::DataGrid grid;
    if (!vez::loadDelimitedBytes(grid, std::string(reinterpret_cast<const char *>(data) + 1, size - 1), delimiter, header))
        return 0;
    const int cols = grid.columnsInUse();
    const int rows = grid.rowsInUse();
    FUZZ_CHECK(cols >= 0 && rows >= 0);
    bool lastRowUsed = rows == 0, lastColUsed = cols == 0;
    for (int r = 0; r <= rows + 1; ++r) {
        const int cells = grid.cellsInRow(r);
        FUZZ_CHECK(cells >= 0);
        for (int c = 1; c <= cols + 1; ++c) {
            const std::string_view text = grid.cell(c, r);
            if (c > cells || c > cols || r > rows)
                FUZZ_CHECK(text.empty());
            FUZZ_CHECK(vez::isValidUtf8(text));
            if (!text.empty()) {
                FUZZ_CHECK(grid.lastRowInColumn(c) >= r);
                lastRowUsed = lastRowUsed || r == rows;
                lastColUsed = lastColUsed || c == cols;
            }
        }
    }
    FUZZ_CHECK(lastColUsed);
    FUZZ_CHECK(lastRowUsed || rows == 0);
    return 0;
}
