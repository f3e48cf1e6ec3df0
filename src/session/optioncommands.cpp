// The option cascade: what each option's change hides, clears or sets, and whether it computes
// again. A box set from here runs its own handler at that step, inside this one, so its request
// for a computation waits for this handler to finish (re-entry in windowsession.cpp).
#include "session/windowsession.h"

#include "engine/csvlayout.h"
#include "engine/messages.h"
#include "engine/series.h"

namespace session {

namespace {

using C = Control;
using G = ControlGroup;

const char *const kListTip = " Select a source file from the list to compute VEZ. ";
const char *const kRefreshTip = " Refresh list of source files from the path shown above. ";
const char *const kCsvListTip = " Displays selected data from source file when appropriate. ";
const char *const kCsvFrameTitle = "Process CSV file";

// The results grid and the reading list emptied and the graphs closed.
Answer &resetResults(Answer &a)
{
    return a.hide(C::fpResult).add(Act::ClearReadingList).add(Act::ClosePlot);
}

} // namespace

Answer WindowSession::rowAverageChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.hide(C::fpResult);
    if (options.rowAverage) {
        a.check(C::chkLowHigh, false).pick(C::cboColumn, 0).add(Act::ClosePlot);
        // With "All data sets" set, the recalculation goes too.
        a.add(Act::ClearReadingList).hide(C::cmdGraphSelected).group(G::Count, false);
        if (options.allDataSets)
            a.hide(C::cmdRecalc);
    } else {
        a.hide(C::cmdRecalc).group(G::Result, false).add(Act::ClearReadingList);
        a.hide(C::cmdGraphSelected).group(G::Count, false);
    }
    // Neither box's handler nor the column's touches the row mode, and the computation waits.
    shared.rowSummaryMode = 0;
    return a.add(Act::Compute);
}

Answer WindowSession::rowLowHighChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.hide(C::fpResult);
    if (options.rowLowHigh) {
        a.check(C::chkAverages, false).pick(C::cboColumn, 0).add(Act::ClosePlot);
        if (options.allDataSets)
            a.hide(C::cmdRecalc).group(G::Result, false);
        else
            a.group(G::Result, true).add(Act::ClearResult);
    } else {
        a.hide(C::cmdRecalc).group(G::Result, false);
    }
    a.add(Act::ClearReadingList).hide(C::cmdGraphSelected).group(G::Count, false);
    return a.add(Act::Compute);
}

// The column list again, from the first column that is no label. With the caption "Exclude
// columns 1, 2" a checked box starts after column 2, so each item names the column that the
// computation and the graphs read for it. The pick of "All columns" computes.
Answer WindowSession::excludeLabelsChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.hide(C::fpResult);
    return a.add(columnChoices(exclusionCount())).pick(C::cboColumn, 0);
}

// The time-weighted series reads columns 1 and 2 only: no column, row or data-set choice.
Answer WindowSession::unequalTimeChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    const bool on = options.unequalTime;
    a.hide(C::picEquation).text(Act::FrameTitle, kCsvFrameTitle).show(C::fraCSV);
    a.group(G::CsvChoices, !on);
    if (on)
        a.hide(C::chkExcludeColumn1);
    a.show(C::cmdComputeVEZ).show(C::chkUnequalTime).add(Act::ClosePlot).hide(C::fpResult);
    return a;
}

Answer WindowSession::sweepChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    if (!options.csv())
        a.pick(C::cboData, -1).show(C::picEquation).hide(C::fraCSV).hide(C::cmdRecalc);
    a.hide(C::fpResult).add(Act::ClearReadingList).group(G::Count, false).group(G::Result, false);
    a.add(Act::ClosePlot);
    // Without a file there is nothing to compute: the box cleared by Change folder must not end
    // in "Must select a source file first.".
    if (options.csv() && fileListed())
        a.add(Act::ComputeAlways);
    return a;
}

Answer WindowSession::allDataSetsChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.hide(C::fpResult);
    const bool on = options.allDataSets;
    if (on && shared.dataRowCount < 10) {
        // Clearing the box runs this handler again, which computes.
        a.add(Act::NormalPointer).message(vez::messages::notEnoughRowsForAllDataSets(false));
        return a.check(C::chkAllDataSet, false);
    }
    if (on || options.rowAverage || options.rowLowHigh || options.columnIndex > 0) {
        a.hide(C::cmdRecalc).group(G::Result, false).add(Act::ClearReadingList).group(G::Count, false);
        a.add(Act::ClosePlot);
    }
    return a.add(Act::Compute);
}

Answer WindowSession::columnTyped(bool busy)
{
    Answer a;
    if (busy)
        return a;
    resetResults(a);
    shared.rowSummaryMode = options.column == vez::kAllColumns ? 1 : 0;
    return a.add(Act::Compute);
}

// A pick while a computation runs is let go: the run has read its column already.
Answer WindowSession::columnPicked(bool busy)
{
    Answer a;
    if (busy)
        return a;
    resetResults(a);
    if (options.columnIndex == 0)
        a.hide(C::cmdRecalc).group(G::Count, false).group(G::Result, false);
    else if (!options.allDataSets)
        a.group(G::Result, true).add(Act::ClearResult);
    return a.add(Act::Compute);
}

// A typed change and a pick of the data set do the same.
Answer WindowSession::dataSetChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.hide(C::fpResult).add(Act::ClearReadingList).group(G::Count, false).add(Act::ClosePlot);
    return a.add(Act::Compute);
}

Answer WindowSession::dataInFChanged(bool busy)
{
    Answer a;
    if (busy)
        return a;
    a.add(Act::ClearResult).hide(C::fpResult).hide(C::fpVEZ).pick(C::cboData, -1).group(G::Count, false);
    a.add(Act::EmptyListTip).text(Act::Tip, kListTip, C::cboData).text(Act::Tip, kRefreshTip, C::cmdRefresh);
    a.hide(C::cmdRecalc).hide(C::cmdGraph).hide(C::cmdGraphSelected).add(Act::ClearReadingList).add(Act::ClosePlot);
    return a;
}

// A reading file's graph is drawn again (the user goes on in the main window); a CSV file's
// run computes again.
Answer WindowSession::pointsOnlyChanged()
{
    Answer a;
    if (!fileListed())
        return a;
    if (!options.csv())
        return a.add(Act::DrawProfile).add(Act::ActivateWindow);
    return a.add(Act::Compute);
}

Answer WindowSession::sourceTypeChosen(SourceType type)
{
    Answer a;
    a.add(Act::ClearFileList).hide(C::lstTemp).hide(C::fpVEZ).hide(C::cmdGraph).hide(C::cmdGraphSelected);
    a.group(G::Result, false).add(Act::ClosePlot);
    if (type == SourceType::Csv) {
        a.show(C::cmdComputeVEZ).show(C::chkUnequalTime).show(C::cmdGraphAllCols).group(G::CsvChoices, true);
        a.text(Act::FrameTitle, kCsvFrameTitle).hide(C::cmdRecalc).show(C::picEquation).hide(C::fraCSV);
        a.group(G::Count, false).text(Act::Tip, kCsvListTip, C::lstTemp);
        a.text(Act::Tip, kListTip, C::cboData).text(Act::Tip, kRefreshTip, C::cmdRefresh);
        Step files{Act::FillFileList};
        files.text = "*.csv";
        files.value = 1;
        return a.add(std::move(files));
    }
    shared.rowSummaryMode = 0;
    a.add(Act::PlaceEquation).show(C::picEquation).hide(C::fraCSV).group(G::Count, false);
    a.add(Act::EmptyListTip).text(Act::Tip, kListTip, C::cboData).text(Act::Tip, kRefreshTip, C::cmdRefresh);
    a.text(Act::FillFileList, "*.VEZ");
    // Listing the files runs no handler: the mode can go now.
    shared.multiResultMode = 0;
    return a;
}

} // namespace session
