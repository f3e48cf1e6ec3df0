// The graph commands of the main window: the profile of the reading list, every column of the
// loaded file, and a selected block. The session plans each graph (its readings, range,
// captions, or how the command stops); the window draws the plan into its graph window, into
// a fresh picture that replaces the shown one only once the whole drawing succeeded.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/clock.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "graphs/allcolumnsgraph.h"
#include "graphs/profilegraph.h"
#include "graphs/selectedgraph.h"
#include "source/systemlocale.h"

#include <QLocale>

vez::SeriesContext FrmMeanKineticTemp::seriesContext() const
{
    const SharedValues &sh = m_ctx.shared;
    // The rows the computation read: within its period, when it had one.
    const session::LoadedFile &file = m_session.loadedFile();
    return vez::SeriesContext{m_session.computedGrid(), m_session.computedRows(), sh.dataInF != 0,
                              file.cellNumbers(SystemLocale::numbers()), file.columnUnits(m_session.options.fahrenheit),
                              m_session.computedFileRows()};
}

// What the boxes show that the captions repeat, and today's date.
session::GraphTexts FrmMeanKineticTemp::graphTexts() const
{
    session::GraphTexts t;
    t.dateLine = QLocale::system().toString(m_ctx.clock.today(), QLocale::LongFormat).toStdString();
    const session::ShownResult &shown = m_session.shownResult();
    t.vez = shown.vez;
    t.fahrenheit = shown.fahrenheit;
    t.fileName = m_session.listedFile().toStdString();
    return t;
}

// The one way a graph reaches the screen: its window placed as the window's kind asks, the
// whole graph drawn into a fresh picture, and that picture shown only once the drawing is done
// (a failure leaves the old one). `draw` returns the drawing's reading scale. While a report
// draws the graph again, it goes onto the report's canvas and no window is touched.
double FrmMeanKineticTemp::drawInto(PlotWindow *w, const std::function<double(Canvas &)> &draw, bool focusGraph)
{
    if (m_reportCanvas)
        return draw(*m_reportCanvas);  // the report's copy of the graph; the window stays as it is
    w->placeOnScreen();
    std::unique_ptr<QtCanvas> drawing = w->newDrawing();
    const double scale = draw(*drawing);
    w->showDrawing(std::move(drawing));
    w->show();
    if (focusGraph) {
        w->raise();
        w->activateWindow();
    } else {
        activateWindow();
    }
    return scale;
}

// ---- The profile graph ----

void FrmMeanKineticTemp::cmdGraph_Click()
{
    m_ctx.errors.run("vez79", [this] {
        m_graphs.ClearPlotPicture();
        m_session.pressInDrawing = false;
        drawProfileGraph(session::GraphUse::Command, {});
    });
}

bool FrmMeanKineticTemp::drawProfileGraph(session::GraphUse use, const std::function<void(Canvas &, double)> &afterCaption)
{
    const vez::SeriesContext ctx = seriesContext();
    const vez::NumberLocale locale = SystemLocale::numbers();
    session::ProfilePlan plan;
    if (!m_session.profileGraph(use, graphTexts(), ctx, locale, plan)) {
        apply(plan.stop);
        return false;
    }
    plan.graph.afterCaption = afterCaption;
    // While the report draws it again, no window is touched and the window's scale stays.
    const double scale = drawInto(m_reportCanvas ? nullptr : m_graphs.plot(),
                                  [&](Canvas &c) { return plot::drawProfile(c, plan.graph, locale); }, true);
    if (m_reportCanvas)
        return true;
    m_ctx.shared.plotXScale = scale;
    m_lastGraph = LastGraph::Profile;
    m_lastGraphByCommand = use == session::GraphUse::Command;
    return true;
}

// ---- The all-columns graph ----

void FrmMeanKineticTemp::cmdGraphAllCols_Click()
{
    m_ctx.errors.run("vez179", [this] {
        m_graphs.ClearPlotPicture();
        m_session.pressInDrawing = false;
        if (m_session.options.allDataSets)
            lstAverage->list().clear();
        AllColumnsUse use;
        drawAllColumnsGraph(use);
    });
}

bool FrmMeanKineticTemp::drawAllColumnsGraph(const AllColumnsUse &use)
{
    const vez::SeriesContext ctx = seriesContext();
    session::AllColumnsPlan plan;
    if (!m_session.allColumnsGraph(use.kind, graphTexts(), ctx, SystemLocale::numbers(), use.block, plan)) {
        apply(plan.stop);
        return false;
    }
    plan.graph.afterBody = use.afterBody;
    PlotWindow *w = m_reportCanvas ? nullptr : use.block ? m_graphs.selected() : m_graphs.plot();
    const double scale = drawInto(w, [&](Canvas &c) {
        const double scale = plot::drawAllColumns(c, plan.graph, plan.locale).scale;
        if (plan.afterDrawing && !m_reportCanvas)  // the report's copy leaves the reading list as it is
            plan.afterDrawing();
        return scale;
    }, use.kind != session::GraphUse::Command);
    if (m_reportCanvas)
        return true;
    m_ctx.shared.plotXScale = scale;
    if (!use.block) {
        m_lastGraph = LastGraph::AllColumns;
        m_lastGraphByCommand = use.kind == session::GraphUse::Command;
    }
    if (use.block) {  // the selected-range window's readout counts from the block's start
        m_session.selectedFirst = long(use.block->first);
        m_session.selectedScale = scale;
    }
    return true;
}

// ---- The selected-range graph ----

void FrmMeanKineticTemp::cmdGraphSelected_Click()
{
    if (busy())
        return;
    m_ctx.errors.run("vez31", [this] {
        m_graphs.CloseGraphSelected();
        plot::Run run;
        listSelectedRun(run);
        const long readings = m_session.readingsOf(lstTemp->list().count());
        cmdRecalc_Click();
        drawSelectedGraph(run, readings, false);
    });
}

void FrmMeanKineticTemp::drawSelectedGraph(const plot::Run &run, long readings, bool overlay)
{
    const vez::NumberLocale locale = SystemLocale::numbers();
    session::SelectedPlan plan;
    m_session.selectedGraph(run, readings, overlay, graphTexts(), locale, plan);
    m_ctx.shared.plotXScale =
        drawInto(m_graphs.selected(), [&](Canvas &c) { return plot::drawSelected(c, plan.graph, locale); }, true);
    m_session.selectedFirst = run.first;
    m_session.selectedScale = m_ctx.shared.plotXScale;
}
