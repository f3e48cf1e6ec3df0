#pragma once
// Reading times from a logger export's label columns, until timestamps are parsed when the file
// loads: a date column and a time column, or one column holding both. Dates read as
// month/day/year or year-month-day, times as hours:minutes with optional seconds; a trailing
// "Z" or "+hh:mm" offset is taken as written, anything else is wall-clock time in the zone.
#include "engine/datagrid.h"
#include "engine/localzone.h"

#include <string>
#include <string_view>
#include <vector>

namespace vez {

struct LabelTimes {
    std::vector<double> times;  // UTC seconds, one per data row
    int badRow = 0;             // the first row whose time cannot be read (0: none)
    std::string badText;
    bool ok() const { return badRow == 0; }
};

// Rows 1..rows of columns 1..labelColumns (1 or 2).
LabelTimes readLabelTimes(const DataGrid &grid, int rows, int labelColumns, const LocalZone &zone);

// A time as the zone's wall clock with its offset, "2026-01-01 01:00:00+01:00".
std::string timestampText(double utc, const LocalZone &zone);

// One timestamp's text as wall-clock seconds and, when it names one, its offset from UTC.
// False when the text is not a time this adapter reads.
bool parseTimestamp(std::string_view text, double &seconds, bool &hasOffset, double &offset);

} // namespace vez
