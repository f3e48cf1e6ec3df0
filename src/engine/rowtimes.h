#pragma once
// The times of a logger export's rows as UTC seconds: the stamps the load read (see CsvFormat),
// a stamp that named its offset as written, any other as wall-clock time in a zone, whose
// rules resolve the repeated and the skipped hour at a change of daylight saving.
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/timeseries.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

struct RowTimes {
    std::vector<double> times;  // UTC seconds, one per data row (row r at index r - 1)
    int badRow = 0;             // the first row without a readable time (0: none)
    std::string badText;        // its time cells as written
    bool ok() const { return badRow == 0; }
};

// Rows 1 .. rows. Empty times and badRow 0 when the format found no time column.
RowTimes rowTimes(const DataGrid &grid, const CsvFormat &format, int rows, const LocalZone &zone);

// A time as the zone's wall clock with its offset, "2026-01-01 01:00:00+01:00".
std::string timestampText(double utc, const LocalZone &zone);

// A time the user typed ("2026-01-01 00:00", "01.03.2026", "2026-01-01T00:00Z") as UTC seconds:
// wall-clock time in the zone unless it names its offset. Nothing when it is no time.
std::optional<double> typedTime(std::string_view text, const LocalZone &zone);

// Keeps the header and the rows whose time (`times`, as rowTimes gives them) lies in the period,
// the format's times with them, so every computation on the grid counts rows within the period.
// The number of rows kept.
int keepRowsInPeriod(DataGrid &grid, CsvFormat &format, const std::vector<double> &times, const TimePeriod &period);

// A period as the file's trailer line names it: "2026-01-01 00:00 \u2013 2026-02-01 00:00", wall-clock
// time in the zone; an open end is the first or last reading kept.
std::string periodText(const TimePeriod &period, const std::vector<double> &keptTimes, const LocalZone &zone);

} // namespace vez
