/*
 * Loads a logger file once under a call's options and answers questions about it: the format
 * found, the probe names, the left-out columns, the row times and one probe's readings. The
 * constructor settles the grid, format, label count and probe names that the later methods read.
 * Times and readings are worked out afresh on each call and raise ReadRefusal for a time or cell
 * that cannot be read.
 */
#include "sourcefile.h"

#include "cli/cliinput.h"
#include "engine/csvlayout.h"
#include "engine/localzone.h"
#include "engine/parallel.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "engine/vezerror.h"
#include "source/refusedfile.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

SourceFile::SourceFile(const CliArgs &a) : m_args(a)
{
    // A load that fails without raising becomes FileRefused, which the module turns into its
    // unreadable-file error.
    if (!loadCsvInput(m_args, m_grid, m_args.file, m_format))
        throw vez::FileRefused(vez::ErrPathFileAccess, m_args.file, "the file cannot be read");
    // An exclude count given in the options wins over the label columns the layout detects.
    m_labels = m_args.settings.exclude ? *m_args.settings.exclude : vez::CsvLayout::detectExclusion(m_grid, m_format);
    const int columns = vez::CsvLayout::dataColumnCount(m_grid, m_format);
    m_probes = vez::CsvLayout::columnNames(m_grid, &m_format, columns, m_labels);
}

std::vector<std::pair<std::string, std::string>> SourceFile::formatFields() const
{
    const vez::CsvFormat &f = m_format;
    const char *order = f.dateOrder == vez::DateOrder::DayMonth   ? "day-month"
                        : f.dateOrder == vez::DateOrder::MonthDay ? "month-day"
                                                                   : "";
    // For a workbook (sheetNumber above 0) delimiter and decimal are left blank.
    return {{"line", f.line()},
            {"delimiter", f.sheetNumber > 0 ? std::string() : std::string(1, f.delimiter)},
            {"decimal", f.sheetNumber > 0 ? std::string() : f.numbers.decimal},
            {"preamble_lines", std::to_string(f.preambleLines)},
            {"unit", f.unit == vez::TempUnit::None ? std::string() : vez::unitSymbol(f.unit)},
            {"date_order", order},
            {"sheet", f.sheetName},
            {"step_seconds", std::to_string(f.step)}};
}

std::vector<std::string> SourceFile::leftOut() const
{
    std::vector<std::string> out;
    for (const vez::LeftOutColumn &c : m_format.leftOut)
        out.push_back(c.header + ": " + c.why);
    return out;
}

std::vector<double> SourceFile::times() const
{
    if (!m_format.hasTimes())
        return {};
    // Row times are read in the zone the settings name and come back as UTC seconds.
    const vez::LocalZone zone(m_args.settings.zone);
    vez::RowTimes t = vez::rowTimes(m_grid, m_format, m_grid.rowsInUse(), zone);
    if (!t.ok())
        throw vez::ReadRefusal("row " + std::to_string(t.badRow) + ": cannot read the time \"" + t.badText + "\"",
                               m_args.file);
    return std::move(t.times);
}

std::vector<double> SourceFile::readings(const std::string &name) const
{
    const auto at = std::find(m_probes.begin(), m_probes.end(), name);
    if (at == m_probes.end())
        throw std::out_of_range("no probe \"" + name + "\"");
    // For example, with 1 label column, the second probe (index 1) is grid column 1 + 1 + 1 = 3.
    const int column = m_labels + 1 + int(at - m_probes.begin());
    const vez::SeriesContext ctx{m_grid, m_grid.rowsInUse(), m_format.inFahrenheit(m_args.settings.fahrenheit), m_format.numbers,
                                 m_format.unitsFor(m_args.settings.fahrenheit)};
    // One worker and one column asked for, so columnValues gives a single RowValues, the one
    // front() takes.
    vez::WorkerPool here(1);
    std::vector<vez::RowValues> values = vez::columnValues(ctx, column, 1, here);
    vez::RowValues &v = values.front();
    // Only the first failing row is handed to refuseCell, so the refusal names that one cell.
    if (!v.failRows.empty())
        vez::refuseCell(ctx, column, v.failRows.front());
    // A column reaches only as far as its last cell: the rows after it are empty.
    v.value.resize(size_t(ctx.rows) + 1, vez::RowValues::empty());
    return std::move(v.value);
}
