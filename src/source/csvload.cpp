#include "source/csvload.h"

#include "engine/csvlayout.h"
#include "engine/timestamps.h"
#include "engine/splitstamps.h"
#include "source/delimitedload.h"

#include <optional>

namespace vez {

namespace {

// The load of a file's text from `start` on: the first lines decide the delimiter, the header
// and the time stamps' plan, the split takes the rest (CsvLayout::arrange). With `unchecked`
// the bytes are as read: they are taken as they stand only if every one is plain ASCII, which
// `tally` (the read's count of them) or the split's own count finds out; otherwise (or if the
// first lines, read as they stand, are refused) the answer is empty, nothing is loaded, and
// `data` is as it came.
std::optional<bool> loadText(DataGrid &grid, std::string &data, size_t start, const CsvOverrides &overrides,
                             const NumberLocale &regional, DateOrder regionalOrder, CsvFormat &format, bool unchecked,
                             const ByteTally *tally = nullptr)
{
    format = CsvFormat();
    StampPlan plan;
    const auto readFirstLines = [&] {
        detectLines(std::string_view(data).substr(start), overrides, format);
        format.headerOffset += start;
        plan = firstLinesPlan(std::string_view(data).substr(format.headerOffset), format.delimiter, regionalOrder,
                              overrides);
    };
    if (!unchecked) {
        readFirstLines();
    } else {
        try {
            readFirstLines();
        } catch (const VezError &) {
            return std::nullopt;  // what the decoded text's first lines say is what counts
        }
    }
    // The time stamps are read while the lines are split, by the plan the first lines show; the
    // layout takes them when the whole file comes to the same plan.
    std::optional<SplitStamps> stamps;
    if (plan.dateCol > 0)
        stamps.emplace(plan, overrides.dateOrder != DateOrder::Unknown);
    size_t unclosed = 0;
    RowTap *const tap = stamps ? &*stamps : nullptr;
    std::optional<bool> loaded;
    if (unchecked)
        loaded = loadPlainText(grid, data, format.headerOffset, format.delimiter, true, tap, &unclosed, tally);
    else
        loaded = loadDecodedText(grid, std::move(data), format.headerOffset, format.delimiter, true, tap, &unclosed);
    if (!loaded)
        return std::nullopt;
    try {
        // A cell whose quote never closes would swallow the delimiters after it ("5,6 read as
        // 5.6, the row's second reading lost): a logger file is refused for it.
        if (unclosed != 0)
            throw ReadRefusal("row " + std::to_string(unclosed) + ": a quote opens a cell and is not closed on its line");
        if (*loaded)
            CsvLayout::arrange(grid, format, overrides, regional, regionalOrder, stamps ? &*stamps : nullptr);
    } catch (const ReadRefusal &) {
        grid.clear();  // a refused file is not shown as if it had been read
        throw;
    }
    return loaded;
}

} // namespace

bool loadCsvBytes(DataGrid &grid, std::string data, const CsvOverrides &overrides, const NumberLocale &regional,
                  DateOrder regionalOrder, CsvFormat &format)
{
    grid.clear();
    const size_t start = decodeText(data);
    return *loadText(grid, data, start, overrides, regional, regionalOrder, format, false);
}

bool loadCsvSource(DataGrid &grid, const std::string &path, const CsvOverrides &overrides,
                   const NumberLocale &regional, DateOrder regionalOrder, CsvFormat &format)
{
    grid.clear();  // the file and the old grid are never held together
    format = CsvFormat();
    std::string data;
    WorkbookSheet sheet;
    bool unchecked = false;
    ByteTally tally;
    if (!readSourceBytes(path, data, overrides.sheet, &sheet, &unchecked, &tally))
        return false;
    try {
        // Most files are plain ASCII throughout: then the count the read took of the bytes is
        // the only look at them, where a NUL byte and the decoding would each take one more.
        std::optional<bool> loaded;
        if (unchecked && tally.counted(data.size()) && tally.plain())
            loaded = loadText(grid, data, 0, overrides, regional, regionalOrder, format, true, &tally);
        if (!loaded) {
            if (unchecked)
                refuseBinary(data, path);
            loaded = loadCsvBytes(grid, std::move(data), overrides, regional, regionalOrder, format);
        }
        format.sheetName = std::move(sheet.name);
        format.sheetNumber = sheet.number;
        format.sheetNames = std::move(sheet.names);
        format.sheetSkipped = sheet.earlierEmpty;
        return *loaded;
    } catch (const ReadRefusal &e) {
        throw ReadRefusal(e.where(), path);
    }
}

} // namespace vez
