#pragma once
// Excel workbooks read as the comma-separated text of a worksheet, so a workbook takes the CSV
// file's road from the load on: the same sheet computes exactly as its CSV.
//
// The first worksheet in the workbook's own order that holds readings is read (or the one the
// user names): numbers, shared and inline
// strings, booleans, the cached values of formulas, and date cells (by their number format)
// in either date system; cells left out of a sparse sheet become empty fields in their place,
// and every row has as many fields as the widest. A legacy .xls workbook is refused with a
// message to save it as .xlsx or .csv; a damaged archive, a part that is not well-formed XML,
// or a part that unpacks beyond the size limit or far beyond its packed size (a zip bomb) is
// refused with a message naming the file and the part.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

// The sheet a workbook's text came from: its name, its place (from 1) among the worksheets,
// every worksheet's name, and whether sheets before it held no readings.
struct WorkbookSheet {
    std::string name;
    int number = 0;  // 0: no workbook
    std::vector<std::string> names;
    bool earlierEmpty = false;
};

class WorkbookLoad {
public:
    // A file to read as a workbook: by its content (a zip archive or a legacy compound
    // document), or by its name (".xlsx", ".xls").
    static bool isWorkbook(std::string_view fileName, std::string_view bytes);
    // The first worksheet as UTF-8 comma-separated text, CR LF line ends. `fileName` names the
    // file in messages; `maxBytes` limits an unpacked part and the text. Throws RefusedFile.
    // `sheet` chooses one by its name or number ("2"); "" takes the first that holds a table of
    // readings (the first sheet when none does). `chosen`, when given, says which was read.
    static std::string toCsv(const std::string &bytes, const std::string &fileName, size_t maxBytes,
                             const std::string &sheet = {}, WorkbookSheet *chosen = nullptr);

    // A packed part may unpack to this many times its packed size (and always to 1 MiB).
    static constexpr size_t kMaxRatio = 100;
    static constexpr size_t kRatioFloor = size_t(1) << 20;
};

namespace workbook {

// The readers of a sheet's XML, for tests that hold them against each other: the quick reader
// with its lane for rows and cells, the quick reader alone, and the full parser.
enum class SheetReader { Lane, Quick, Full };
// The text of the sheet part `xml`, fed in pieces of `piece` bytes, its cells naming `strings`;
// nothing when the quick reader gives up. Throws RefusedFile as toCsv does.
std::optional<std::string> sheetText(std::string_view xml, const std::vector<std::string> &strings, size_t piece,
                                     SheetReader reader);

} // namespace workbook

} // namespace vez
