#pragma once
// Excel workbooks read as the comma-separated text of their first worksheet, so a workbook
// takes the CSV file's road from the load on: the same sheet computes exactly as its CSV.
//
// The first worksheet in the workbook's own order is read: numbers, shared and inline
// strings, booleans, the cached values of formulas, and date cells (by their number format)
// in either date system; cells left out of a sparse sheet become empty fields in their place,
// and every row has as many fields as the widest. A legacy .xls workbook is refused with a
// message to save it as .xlsx or .csv; a damaged archive, a part that is not well-formed XML,
// or a part that unpacks beyond the size limit or far beyond its packed size (a zip bomb) is
// refused with a message naming the file and the part.
#include <string>
#include <string_view>

namespace vez {

class WorkbookLoad {
public:
    // A file to read as a workbook: by its content (a zip archive or a legacy compound
    // document), or by its name (".xlsx", ".xls").
    static bool isWorkbook(std::string_view fileName, std::string_view bytes);
    // The first worksheet as UTF-8 comma-separated text, CR LF line ends. `fileName` names the
    // file in messages; `maxBytes` limits an unpacked part and the text. Throws RefusedFile.
    static std::string toCsv(const std::string &bytes, const std::string &fileName, size_t maxBytes);

    // A packed part may unpack to this many times its packed size (and always to 1 MiB).
    static constexpr size_t kMaxRatio = 100;
    static constexpr size_t kRatioFloor = size_t(1) << 20;
};

} // namespace vez
