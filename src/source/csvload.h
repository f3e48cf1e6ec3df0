#pragma once
// Loading a logger export into the source grid the way the file itself says it is written:
// the decoded text's first lines decide the delimiter and the header line, the split starts at
// the header, and the cells decide the rest (CsvLayout::arrange).
#include "engine/csvformat.h"
#include "engine/datagrid.h"

#include <string>

namespace vez {

// False when the file cannot be opened (the grid is left empty). Raises ReadRefusal for
// content that cannot be read for sure, and error 57 for a read that fails half-way.
bool loadCsvSource(DataGrid &grid, const std::string &path, const CsvOverrides &overrides,
                   const NumberLocale &regional, DateOrder regionalOrder, CsvFormat &format);

// The same from a file's bytes (tests, the fuzz harness).
bool loadCsvBytes(DataGrid &grid, std::string data, const CsvOverrides &overrides, const NumberLocale &regional,
                  DateOrder regionalOrder, CsvFormat &format);

} // namespace vez
