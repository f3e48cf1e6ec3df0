// A CSV file read into the session's grid: the look of the grid, its label columns, the lists
// of choices, the question about the time-weighted mode and the computation at the end.
#include "session/windowsession.h"

#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/numbertext.h"
#include "engine/series.h"

#include <algorithm>

namespace session {

namespace {

using C = Control;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kRed = 0x0000FF;

} // namespace

ComputeStart WindowSession::computeStarts(const vez::NumberLocale &locale, const vez::CsvFormat *format)
{
    ComputeStart start;
    shared.rowSummaryMode = (options.column == vez::kAllColumns || options.rowLowHigh) ? 1 : 0;
    shared.pointsOnly = options.pointsOnly ? 1 : 0;
    if (m_listed.trimmed().isEmpty()) {
        start.answer.message(vez::messages::mustSelectSourceFile());
        return start;
    }
    const vez::DataGrid *grid = &data.sourceGrid;
    if (std::optional<vez::Message> stop = choosePeriod(grid, format)) {
        start.answer.hide(C::fpResult).add(Act::ClearResult).add(Act::ClearReadingList).add(Act::ClosePlot);
        start.answer.message(*stop);
        return start;
    }
    // The label columns as the box leaves them out of the loaded file; the period only where
    // its rows were cut.
    vez::Computation c = options.computation();
    c.exclude = exclusionCount();
    if (!m_period.active()) {
        c.from.clear();
        c.to.clear();
    }
    vez::RoadOptions road;
    road.locale = locale;
    road.fromName = kFromName;
    road.toName = kToName;
    start.built = vez::buildRequest(c, *grid, format, road);
    if (m_period.active())
        start.built->request.fileRows = m_period.fileRows();
    // A check that clears an option says so and clears its box (its handler runs) first.
    for (const vez::RequestNote &note : start.built->notes) {
        const bool allDataSets = note.cleared == vez::RequestNote::Cleared::AllDataSets;
        start.answer.message(note.message).check(allDataSets ? C::chkAllDataSet : C::chkUnequalTime, false);
    }
    return start;
}

Step WindowSession::columnChoices(int exclusion) const
{
    Step fill{Act::FillChoices, C::cboColumn};
    fill.items.emplace_back(vez::kAllColumns);
    for (std::string &item : vez::CsvLayout::columnItems(data.sourceGrid, shared.dataColumnCount, exclusion))
        fill.items.push_back(std::move(item));
    return fill;
}

void WindowSession::fileRead(const vez::CsvFormat &format)
{
    vez::DataGrid &g = data.sourceGrid;
    g.setActiveCol(-1);
    g.setActiveRow(-1);
    g.setFontName("Arial");
    g.setBackColor(kWhite);
    keepFormat(format);
    m_period.forget();
    formatTakesThreshold();
    shared.dataColumnCount = int16_t(vez::CsvLayout::dataColumnCount(g, format));
    shared.dataRowCount = g.rowsInUse();
    measureSourceColumns();
    g.setActiveCol(-1);
    g.setActiveRow(-1);
    g.setStatic(true);
    g.setDisplaySetting(2);
    g.setColumnWidth(0, 6);
}

void WindowSession::fileRefused()
{
    data.sourceGrid.clear();
    m_period.forget();
    shared.dataColumnCount = 0;
    shared.dataRowCount = 0;
    loadDone();
}

Answer WindowSession::fileLoaded()
{
    const vez::DataGrid &g = data.sourceGrid;
    Answer a;
    Step dataSets{Act::FillChoices, C::cboDataSet};
    dataSets.items.assign(vez::kDataSetNames.begin(), vez::kDataSetNames.end());
    a.add(std::move(dataSets)).pick(C::cboDataSet, 0);

    a.check(C::chkExcludeColumn1, false);
    // A date beside a time keeps the look of its characters, as it always had.
    const bool label2 = vez::CsvLayout::isLabelColumn(g, m_file.format, 2);
    int exclusion = (label2 ? vez::CsvLayout::isLabelCell(g, 1) : vez::CsvLayout::isLabelColumn(g, m_file.format, 1)) ? 1 : 0;
    Step labels{Act::LabelColumns};
    labels.value = 1;
    a.add(labels).check(C::chkExcludeColumn1, exclusion == 1);
    if (exclusion == 1)
        markLabelColumn(1);
    if (label2) {
        exclusion = 2;  // column 1 keeps its look, whatever it is
        labels.value = 2;
        a.add(labels).check(C::chkExcludeColumn1, true);
        markLabelColumn(2);
    }
    m_detectedLabels = exclusion;
    a.add(columnChoices(exclusion)).pick(C::cboColumn, 0);

    if (options.unequalTime) {
        Step ask{Act::AskToClear, C::chkUnequalTime};
        ask.message = vez::messages::clearUnequalTimeQuestion();
        a.add(Act::Beep).add(std::move(ask));
    }
    // None of the handlers above touches the row mode.
    shared.rowSummaryMode = 1;
    return a.add(Act::RunCompute);
}

// Each column as wide as its longest text, header included. This walks every cell of the file,
// so it looks at byte lengths first: a text has no more characters than bytes.
void WindowSession::measureSourceColumns()
{
    vez::DataGrid &g = data.sourceGrid;
    const int columns = shared.dataColumnCount;
    const int rows = shared.dataRowCount;
    std::vector<size_t> widths(size_t(columns) + 1, 0);
    std::vector<std::string_view> texts(size_t(columns) + 1);
    for (int r = 0; r <= rows; ++r) {
        // Only the cells the row holds: a short row costs what it holds, not the widest row.
        const int cells = std::min(columns, g.cellsInRow(r));
        g.rowCells(r, 1, cells, texts.data() + 1);
        for (int c = 1; c <= cells; ++c) {
            const std::string_view text = texts[size_t(c)];
            size_t &w = widths[size_t(c)];
            if (text.size() > w)
                w = std::max(w, vez::characterCount(text));
        }
    }
    // In one operation: the view measures its columns once, not once per column.
    g.setColumnWidths(1, std::vector<double>(widths.begin() + 1, widths.end()));
}

// A label column: red and bold, so the user sees it takes no part.
void WindowSession::markLabelColumn(int col)
{
    vez::DataGrid &g = data.sourceGrid;
    g.setActiveCol(col);
    g.setActiveRow(-1);
    g.setForeColor(kRed);
    g.setBold(true);
    g.setDisplaySetting(col);  // the per-column setting: 1 for column 1, 2 for column 2
}

} // namespace session
