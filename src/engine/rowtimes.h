#pragma once
// The times of a logger export's rows as UTC seconds: the stamps the load read (see CsvFormat),
// a stamp that named its offset as written, any other as wall-clock time in a zone, whose
// rules resolve the repeated and the skipped hour at a change of daylight saving.
#include "engine/csvformat.h"
#include "engine/datagrid.h"
#include "engine/localzone.h"
#include "engine/message.h"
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
    // Rows whose wall-clock time does not exist in the zone (the clocks moved forward over it):
    // their time is NaN, and they take part nowhere unless refused.
    std::vector<int> missingRows;
    std::string missingText;  // the first one's refusal: "row 2: 2026-03-29 02:00 does not exist in ..."
    bool ok() const { return badRow == 0; }
};

// Rows 1 .. rows. Empty times and badRow 0 when the format found no time column.
RowTimes rowTimes(const DataGrid &grid, const CsvFormat &format, int rows, const LocalZone &zone);

// A time as the zone's wall clock with its offset, "2026-01-01 01:00:00+01:00".
std::string timestampText(double utc, const LocalZone &zone);

// A time the user typed ("2026-01-01 00:00", "01.03.2026", "2026-01-01T00:00Z") as UTC seconds:
// wall-clock time in the zone unless it names its offset. Nothing when it is no time.
std::optional<double> typedTime(std::string_view text, const LocalZone &zone);

// A period typed as two times (an empty text leaves that end open), named in the messages as
// `fromName` and `toName`. Raises std::invalid_argument for a text that is no time, or a period
// that ends before it starts.
TimePeriod typedPeriod(std::string_view from, std::string_view to, const LocalZone &zone, const std::string &fromName,
                       const std::string &toName);

// How a period's ends are named, and where a period that cannot be used is said: the window
// says it in a box of its own ("The period cannot be used: no reading in the period."), a
// command line names the file first ("probes.csv: no reading in the period").
struct PeriodWords {
    enum class Place { Window, Command } place = Place::Command;
    std::string fromName = "--from", toName = "--to";
};

// A period that cannot be used, for `why`, in the words of the place: the window's box, or the
// command's line about `source`.
Message periodRefusal(const PeriodWords &words, const std::string &source, const std::string &why);

// A file cut to the rows of a period, and why not when it cannot be.
struct PeriodCut {
    enum class Stop { None, NoPeriod, NoTimes, BadTime, NoReading } stop = Stop::None;
    int badRow = 0;        // BadTime: the row and its time cells as written
    std::string badText;   // NoPeriod: what is wrong with the typed texts
    int kept = 0;          // rows kept
    std::vector<int> rows; // the file's row of each row kept, from 0 for the header
    std::string text;      // the period as the trailer names it (periodText)
    // Why the cut stopped, the period's ends named as `words` name them.
    std::string why(const PeriodWords &words) const;
    // The stop as `words`' place says it, about the source named `source`.
    Message refusal(const PeriodWords &words, const std::string &source) const { return periodRefusal(words, source, why(words)); }
};

// Copies the header and the rows of `grid` whose time (read in the zone) lies in the period into
// `out`, the format's times with them into `outFormat`, so every computation on the copy counts
// rows within the period. `out` and `outFormat` may be `grid` and `format` themselves. On a stop
// nothing is written.
PeriodCut cutToPeriod(const DataGrid &grid, const CsvFormat &format, const TimePeriod &period, const LocalZone &zone,
                      DataGrid &out, CsvFormat &outFormat);

// The period typed as `from` and `to` (typedPeriod, its ends named as `words` names them), cut
// from the file as cutToPeriod cuts it: the window's period and a command's alike. Texts that
// are no period stop it as NoPeriod.
PeriodCut cutTypedPeriod(std::string_view from, std::string_view to, const LocalZone &zone, const PeriodWords &words,
                         const DataGrid &grid, const CsvFormat &format, DataGrid &out, CsvFormat &outFormat);

// The rows a time-weighted computation skipped because their time went backwards, as a note:
// "row 7 skipped: its time goes backwards", or the count and the first ten rows. Empty for none.
// Rows listed in `missing` are named for their cause: "row 3 skipped: its local time does not
// exist (the clocks moved forward)".
std::string skippedRowsText(const std::vector<size_t> &rows, const std::vector<size_t> &missing = {});

// A period as the file's trailer line names it: "2026-01-01 00:00 \u2013 2026-02-01 00:00", wall-clock
// time in the zone; an open end is the first or last reading kept.
std::string periodText(const TimePeriod &period, const std::vector<double> &keptTimes, const LocalZone &zone);

} // namespace vez
