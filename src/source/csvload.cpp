#include "source/csvload.h"

#include "engine/csvlayout.h"
#include "engine/timestamps.h"
#include "engine/splitstamps.h"
#include "source/delimitedload.h"

#include <optional>

namespace vez {

bool loadCsvBytes(DataGrid &grid, std::string data, const CsvOverrides &overrides, const NumberLocale &regional,
                  DateOrder regionalOrder, CsvFormat &format, bool plain)
{
    grid.clear();
    format = CsvFormat();
    const size_t start = decodeText(data, plain);
    detectLines(std::string_view(data).substr(start), overrides, format);
    format.headerOffset += start;
    // The time stamps are read while the lines are split, by the plan the first lines show; the
    // layout takes them when the whole file comes to the same plan.
    std::optional<SplitStamps> stamps;
    const StampPlan plan = firstLinesPlan(std::string_view(data).substr(format.headerOffset), format.delimiter,
                                          regionalOrder, overrides);
    if (plan.dateCol > 0)
        stamps.emplace(plan, overrides.dateOrder != DateOrder::Unknown);
    size_t unclosed = 0;
    const bool loaded = loadDecodedText(grid, std::move(data), format.headerOffset, format.delimiter, true,
                                        stamps ? &*stamps : nullptr, &unclosed);
    try {
        // A cell whose quote never closes would swallow the delimiters after it ("5,6 read as
        // 5.6, the row's second reading lost): a logger file is refused for it.
        if (unclosed != 0)
            throw ReadRefusal("row " + std::to_string(unclosed) + ": a quote opens a cell and is not closed on its line");
        if (loaded)
            CsvLayout::arrange(grid, format, overrides, regional, regionalOrder, stamps ? &*stamps : nullptr);
    } catch (const ReadRefusal &) {
        grid.clear();  // a refused file is not shown as if it had been read
        throw;
    }
    return loaded;
}

bool loadCsvSource(DataGrid &grid, const std::string &path, const CsvOverrides &overrides,
                   const NumberLocale &regional, DateOrder regionalOrder, CsvFormat &format)
{
    grid.clear();  // the file and the old grid are never held together
    format = CsvFormat();
    std::string data;
    WorkbookSheet sheet;
    bool plain = false;
    if (!readSourceBytes(path, data, overrides.sheet, &sheet, &plain))
        return false;
    try {
        const bool loaded = loadCsvBytes(grid, std::move(data), overrides, regional, regionalOrder, format, plain);
        format.sheetName = std::move(sheet.name);
        format.sheetNumber = sheet.number;
        format.sheetNames = std::move(sheet.names);
        format.sheetSkipped = sheet.earlierEmpty;
        return loaded;
    } catch (const ReadRefusal &e) {
        throw ReadRefusal(e.where(), path);
    }
}

} // namespace vez
