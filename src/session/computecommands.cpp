// The compute run's start and end: what the window shows before the long run, and of its
// outcome (the single result, the count, the lists, the stops, the results table and the
// graphs). The run itself is the one road's.
#include "session/windowsession.h"

#include "engine/computerequest.h"
#include "session/graphcommand.h"

namespace session {

namespace {

using C = Control;
using G = ControlGroup;

} // namespace

Answer WindowSession::rowOptionsTakeAllColumns(const vez::ComputeRequest &rq) const
{
    Answer a;
    if ((rq.average || rq.lowHigh) && options.columnIndex != 0)
        a.pick(C::cboColumn, 0);
    return a;
}

Answer WindowSession::mainRunStarts(vez::ComputeRequest &rq, bool columnForced)
{
    if (columnForced)
        rq.columnChoice = options.column;
    if (rq.average)
        shared.rowSummaryMode = 0;
    Answer a;
    a.add(Act::Busy).openResultFile(vez::resultHeader(rq)).hide(C::cmdGraphSelected).add(Act::LoadedListTip);
    Step status{Act::StatusStart};
    status.text = "Processing ";
    status.value = 1;
    return a.add(std::move(status));
}

Answer WindowSession::unequalRunStarts(const vez::ComputeRequest &rq) const
{
    Answer a;
    return a.openResultFile(vez::resultHeader(rq)).add(Act::StatusStart);
}

vez::RoadOutcome WindowSession::run(vez::ComputeRequest &request) const
{
    return vez::run(computation(), shared.sourceFilePath.toStdString(), request);
}

Answer WindowSession::mainRunEnded(const vez::ComputeRequest &rq, vez::ComputeOutcome &&out)
{
    Answer a;
    data.plotColumns.keep(std::move(out.columns), rq.dataInF);
    shared.kcalUnit = rq.kcal ? 1 : 0;
    shared.activationEnergyText = QString::fromStdString(out.activationEnergyText);
    shared.dataSelectionText = QString::fromStdString(out.dataSelectionText);
    shared.lowHighMode = out.lowHighMode;
    if (out.multiResultModeSet)
        shared.multiResultMode = out.multiResultMode;

    a.hide(C::cmdRecalc).group(G::Result, !out.multiAtStart).result(out.vezText, out.fahrenheitText);
    const bool countShown = out.countShown >= 0;
    a.text(Act::Caption, countShown ? std::to_string(out.countShown) : std::string(), C::lblNtemp);
    a.group(G::Count, countShown);
    // Moved, not copied: a year of readings is a big list, and the old one goes first.
    data.readings.clear();
    data.readings.assign(std::move(out.entries));
    if (out.averagesSet) {
        data.rowAverages.clear();
        data.rowAverages.assign(std::move(out.averages));
    }
    a.show(C::cmdGraph, graphCommandShown(shared.multiResultMode == 0, false, data.readings.count()));

    if (out.stopped()) {
        runStopped(a, out);
    } else {
        const bool columnResults = !out.average && !out.lowHigh;
        if (out.graphProfile) {
            if (columnResults)
                a.hide(C::cmdGraphSelected);
            a.add(Act::DrawProfile);
        }
        if (columnResults && out.range.count() >= 2)
            a.add(Act::ClosePlot);  // no single profile belongs to several columns
        finishRun(a, out);
    }
    keepOutcome(rq, std::move(out));
    return a;
}

Answer WindowSession::unequalRunEnded(const vez::ComputeRequest &rq, vez::ComputeOutcome &&out)
{
    Answer a;
    shared.kcalUnit = rq.kcal ? 1 : 0;
    if (out.averagesSet)
        data.rowAverages.assign(out.averages);
    shared.activationEnergyText = QString::fromStdString(out.activationEnergyText);
    data.readings.clear();
    a.group(G::Count, false).result(out.vezText, out.fahrenheitText);
    if (out.stopped())
        runStopped(a, out);
    else
        finishRun(a, out);
    keepOutcome(rq, std::move(out));
    return a;
}

// A stop tidies up in its own order (the stop table), then says why.
Answer &WindowSession::runStopped(Answer &a, const vez::ComputeOutcome &out) const
{
    if (out.stop == vez::StopKind::Error && !out.refusal.empty()) {
        // Content that cannot be read for sure: the report names its row, column and cell.
        a.stop(Stop::ReadRefused).steps.back().text = out.refusal;
    } else if (const std::optional<Stop> stop = computeStop(out.stop)) {
        a.stop(*stop, out.message, out.errorNumber);
    }
    return a;
}

// All results are in: the result file gets its rows and trailer and shows in the grid; the
// list shows with a single result, the all-columns graph with several.
Answer &WindowSession::finishRun(Answer &a, const vez::ComputeOutcome &out)
{
    const bool several = shared.multiResultMode == 1;
    a.add(Act::StatusDone);
    if (several)
        a.add(Act::ClearReadingList);
    m_resultTable = ResultTable{out.table, out.tableColumns, out.nres, false};
    a.add(Act::ShowResultTable);
    if (!several)
        a.show(C::lstTemp);
    if (several || data.readings.empty())
        a.text(Act::Tip, "", C::lstTemp);
    if (several && !options.unequalTime)
        a.add(Act::DrawAllColumns);
    return a.add(Act::NormalPointer);
}

} // namespace session
