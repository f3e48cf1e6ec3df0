#pragma once
// Turning the loaded grid into the readings the formula averages: which columns and rows, row
// averages and row low/high values, degrees F converted, the reading-list entries, and the
// time-weighted series. Each cell is converted once; the computation then works on numbers,
// which are exactly the numbers the reading list's texts give back.
#include "engine/datagrid.h"
#include "engine/numbertext.h"
#include "engine/readinglist.h"
#include "engine/tempunit.h"

#include <array>
#include <cstdint>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace vez {

// The ten data sets: set k takes the rows r with r mod (k + 1) = 0.
extern const std::array<const char *, 10> kDataSetNames;
// The position of a data-set text in the list; 0 when it is not there.
int dataSetIndex(std::string_view text);
constexpr const char *kAllColumns = "All columns";
// The characters a numeric cell (and a time-weight cell) may hold.
constexpr std::string_view kNumericCharacters = "0123456789.,/- ";
bool isNumericText(std::string_view trimmedText);

struct ColumnRange {
    int first = 1;
    int last = 0;
    bool allColumns = true;
    int count() const { return last - first + 1; }
};

// "All columns" -> exclusion + 1 .. dataColumnCount; a name equal to entry k of `names` (the
// name of each column from exclusion + 1, first match wins) -> column k + exclusion. A name
// that matches nothing is taken as "All columns".
ColumnRange resolveRange(std::string_view choice, const std::vector<std::string> &names, int exclusionCount,
                         int dataColumnCount);

// Readings by row, 1..rows (index 0 unused). NaN marks a row without a reading (an empty cell in
// a column series, a skipped row in a row series); failRows lists the rows whose text is no
// number, which end a run that reaches them.
struct RowValues {
    std::vector<double> value;
    std::vector<int> failRows;
    std::vector<int> pairRows;  // rows whose cell was a low/high pair (a column series reads its midpoint)
    static bool isEmpty(double v) { return std::isnan(v); }
    static double empty() { return std::numeric_limits<double>::quiet_NaN(); }
};

struct SeriesContext {
    const DataGrid &grid;
    int rows = 0;  // dataRowCount
    bool dataInF = false;
    NumberLocale locale;
    // Each grid column's unit (index 0 unused) where the headers give the columns units of
    // their own; a column past its end, or None, reads as dataInF says. Empty: every column so.
    std::vector<TempUnit> columnUnits = {};
    // The file's row number of each grid row where the grid holds some of a file's rows (a
    // period of it); null: the grid's rows are the file's. Lists and refusals name file rows.
    const std::vector<int> *fileRows = nullptr;
    int fileRow(int r) const { return fileRows && size_t(r) < fileRows->size() ? (*fileRows)[size_t(r)] : r; }
    // Celsius, Fahrenheit or Kelvin: what column `col`'s cells are written in.
    TempUnit unitOf(int col) const
    {
        const TempUnit u = size_t(col) < columnUnits.size() ? columnUnits[size_t(col)] : TempUnit::None;
        return u != TempUnit::None ? u : dataInF ? TempUnit::Fahrenheit : TempUnit::Celsius;
    }
};

// Degrees F -> the general-format text of degrees C, as every F cell is rewritten.
std::string fahrenheitCellText(std::string_view text, const NumberLocale &locale);

// Why a cell of a column in `unit` gives no reading ("is not a number", "is at or below
// absolute zero ..."), and the refusal that names its row, column and text (a ReadRefusal).
std::string cellFailure(std::string_view text, const SeriesContext &ctx, TempUnit unit);
[[noreturn]] void refuseCell(const SeriesContext &ctx, int col, int row);

// A column series: a cell that is empty or holds only blanks gives no entry; a cell with a "/"
// is a low/high pair read as its midpoint.
enum class CellReading : uint8_t { Blank, NoNumber, Number, Pair };
// What one cell of a column series in `unit` gives (v: its number in degrees C, for Number and
// Pair). A converted unit's cell holds no pair.
CellReading columnCellReading(std::string_view text, const SeriesContext &ctx, TempUnit unit, double &v);
// The column series of `count` columns from `firstCol`, converted together: the rows are shared
// out over the pool's threads, each reading its rows of all the columns (the grid is stored row
// by row, so it is read once). A column's values reach only as far as its last row that may
// hold text (the rows after it are empty), so a column past every line's end costs nothing.
class WorkerPool;
std::vector<RowValues> columnValues(const SeriesContext &ctx, int firstCol, int count, WorkerPool &pool);

struct ColumnReadings;
enum class RowKind { Average, LowHigh };
// The row walk over the columns of a range, fed their column values one column at a time in
// column order (so no more than one batch of columns is held at once): a row whose first cell
// is blank is skipped; every other cell of a kept row must hold a plain number (no pair), or
// the row is a failure. With `keepValues` it also gathers each kept row's low, high and sum.
class RowWalk {
public:
    RowWalk(int rows, bool keepValues);
    void addColumn(const ColumnReadings &column);
    // The row averages or low/high midpoints of the kept rows (needs keepValues).
    RowValues values(RowKind kind, const NumberLocale &locale) const;

private:
    enum State : uint8_t { Skipped, Kept, Failed };
    bool ok(size_t r) const { return m_state[r] == Kept && r < m_reach; }
    std::vector<uint8_t> m_state;
    std::vector<double> m_low, m_high, m_sum;
    bool m_keep;
    size_t m_columns = 0;
    size_t m_reach = 0;  // rows below it exist in every column so far
};

// True when a row of data set k is among the rows (failures of a data set).
bool dataSetHits(const std::vector<int> &rows, int k);
// Number of readings of data set k.
long dataSetCount(const RowValues &values, int k);

// A column converted for drawing: the readings by row as floats (NaN: no reading; plenty for a
// picture), whether a cell holds text that is no number, and the exact extremes of its
// readings. A logger column keeps a 16-bit code per row and each distinct float once; a column
// of too many distinct values keeps a float per row.
struct PlotColumn {
    int col = 0;
    std::vector<uint16_t> code;  // by row, index 0 unused: 0 no reading, c distinct[c]
    std::vector<float> distinct;  // distinct[0] is NaN
    std::vector<float> plain;     // by row, when there are no codes
    size_t size() const { return code.empty() ? plain.size() : code.size(); }
    float value(size_t r) const { return code.empty() ? plain[r] : distinct[code[r]]; }
    bool fail = false;
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool any() const { return min <= max; }
};
PlotColumn plotColumn(int col, const RowValues &values);
struct ColumnReadings;
PlotColumn plotColumn(int col, const ColumnReadings &values);

// Row averages over the cells of each row that read as numbers (a pair counts as its
// midpoint), in column order; rows without any are left out. What the graphs lay over the
// columns outside the row modes, where a gap in one probe is normal.
class LenientRowAverages {
public:
    explicit LenientRowAverages(int rows) : m_sum(size_t(std::max(0, rows)) + 1, 0.0), m_count(m_sum.size(), 0) {}
    void add(const ColumnReadings &column);
    // The averages of data set k, as texts.
    TextList texts(int k, const NumberLocale &locale) const;
    // The same as the numbers those texts read as.
    std::vector<double> values(int k, const NumberLocale &locale) const;

private:
    std::vector<double> m_sum;
    std::vector<uint32_t> m_count;
};

// The reading-list entries shown for one series (data set k).
TextList columnEntries(const SeriesContext &ctx, int col, int k);
TextList rowEntries(const SeriesContext &ctx, const ColumnRange &range, int k, RowKind kind);

// Time-weighted series from columns 1 and 2 of every row: weight = leading number of column 1,
// reading = column 2 (which must be a number). Rows with a blank column 1 are skipped.
struct WeightedSeries {
    std::vector<double> weight;
    std::vector<double> reading;
};
WeightedSeries unequalTimeSeries(const SeriesContext &ctx);
// Cell (1, 1) holds only characters of the numeric set.
bool unequalTimeCheck(const DataGrid &grid);

} // namespace vez
