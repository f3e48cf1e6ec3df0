// Marking a block with the mouse on the plot window: a press repaints the graph and marks the
// block's start, a release marks its end, selects the block in the reading list and graphs it
// in the selected-range window. Also what the graph windows show of the reading under the
// pointer, and how they are wired when they are created.
#include "app/frmmeankinetictemp.h"

#include "app/appcontext.h"
#include "app/busypointer.h"
#include "app/dialogs.h"
#include "app/readinglistview.h"
#include "engine/readinglist.h"
#include "engine/vezerror.h"
#include "graphview/graphexport.h"
#include "graphs/plotframe.h"

#include <QCoreApplication>
#include <QPushButton>
#include <cmath>

void FrmMeanKineticTemp::wirePlotWindow(PlotWindow &w)
{
    if (w.kind() == PlotKind::Plot) {
        w.onMouseMove = [this](double x, double y) { picPlot_MouseMove(x, y); };
        w.onMouseDown = [this](double x, double y) { picPlot_MouseDown(x, y); };
        w.onMouseUp = [this](double x, double y) { picPlot_MouseUp(x, y); };
    }
    PlotWindow *window = &w;
    w.hoverText = [this, window](double x, double y) { return hoverReadout(*window, x, y); };
    w.askSaveFileName = [this](const QString &suggested) {
        return m_ctx.dialogs.saveFileName(QStringLiteral("Save graph as"), suggested, graphFileFilters());
    };
    w.onSaveFailed = [this](const QString &path) {
        m_ctx.dialogs.show(vez::Message{"KALORIX II", vez::MessageIcon::Critical, vez::MessageButtons::Ok,
                                        vez::Message::Default::First, 0,
                                        {"The graph could not be saved as", path.toStdString()}});
    };
}

// "Reading 12, row 14: 21.5" for the reading under the pointer.
QString FrmMeanKineticTemp::hoverReadout(const PlotWindow &w, double x, double y) const
{
    return QString::fromStdString(m_session.hoverReadout(w.kind() == PlotKind::Selected, x, y));
}

// The mouse is left alone while a computation runs, and a press only counts on a graph that
// is on display in the plot window.
bool FrmMeanKineticTemp::plotMouseIgnored() const
{
    return busy() || !m_graphs.frmPlot;
}

void FrmMeanKineticTemp::picPlot_MouseMove(double x, double y)
{
    if (plotMouseIgnored())
        return;
    m_ctx.errors.run("vez92", [&] {
        const size_t n = lstTemp->list().count();
        if (n < 2)
            return;
        m_ctx.shared.plotXScale = plot::readingScale(n);
        if (plot::inFrame(x, y))
            m_ctx.shared.blockEnd = plot::positionAt(x, m_ctx.shared.plotXScale);
    });
}

void FrmMeanKineticTemp::picPlot_MouseDown(double x, double y)
{
    if (plotMouseIgnored())
        return;
    m_ctx.errors.run("vez91", [&] {
        SharedValues &sh = m_ctx.shared;
        m_session.pressInDrawing = false;
        if (sh.multiResultMode == 1) {
            if (!plot::inFrame(x, y))
                return;
            m_graphs.ClearPlotPicture();
            cmdGraphSelected->hide();
            AllColumnsUse use;
            use.kind = session::GraphUse::Repaint;
            use.afterBody = [&](Canvas &c, double scale) {
                if (m_session.blockPressed(true, x, y, scale))
                    plot::drawBlockMarker(c, x);
            };
            drawAllColumnsGraph(use);
            return;
        }
        const size_t n = lstTemp->list().count();
        if (n < 2 || !plot::inFrame(x, y))
            return;  // one reading has no scale to mark a block on
        sh.plotXScale = plot::readingScale(n);
        QCoreApplication::processEvents();
        if (!m_graphs.frmPlot || lstTemp->list().count() != n)
            return;  // the events that ran took the graph away
        m_graphs.frmPlot->clearPicture();
        lstTemp->list().selectNone();
        drawProfileGraph(session::GraphUse::Repaint, [&](Canvas &c, double scale) {
            if (m_session.blockPressed(false, x, y, scale))
                plot::drawBlockMarker(c, x);
        });
    });
}

void FrmMeanKineticTemp::picPlot_MouseUp(double x, double y)
{
    if (plotMouseIgnored())
        return;
    m_ctx.errors.run("vez93", [&] {
        SharedValues &sh = m_ctx.shared;
        vez::ReadingList &list = lstTemp->list();
        const size_t n = list.count();
        if (n < 2 || !plot::inFrame(x, y))
            return;
        sh.plotXScale = plot::readingScale(n);
        sh.blockEnd = plot::positionAt(x, sh.plotXScale);
        if (sh.blockEnd >= 0 && sh.blockEnd <= double(n) && m_graphs.frmPlot)
            plot::drawBlockMarker(m_graphs.frmPlot->canvas(), x);
        // Only a release after a press on the drawing now shown selects anything.
        if (!m_session.pressInDrawing)
            return;
        m_session.pressInDrawing = false;
        const std::optional<plot::Run> block = m_session.blockReleased();
        if (!block)
            return;
        lstTemp->scrollToReading(size_t(block->first)); // the marked block in sight in the list
        plot::Run run;
        listSelectedRun(run);

        m_graphs.CloseGraphSelected();
        if (sh.multiResultMode == 1) {
            AllColumnsUse use;
            use.kind = session::GraphUse::Repaint;
            use.block = std::make_pair(size_t(run.first), size_t(run.last));
            drawAllColumnsGraph(use);
            cmdGraphSelected->hide();
            return;
        }
        const long readings = m_session.readingsOf(size_t(run.size()));
        drawSelectedGraph(run, readings, sh.lowHighMode == 1 && !lstAverage->list().empty());
    });
}
