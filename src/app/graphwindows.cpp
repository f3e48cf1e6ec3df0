#include "app/graphwindows.h"

#include "app/errorreport.h"

GraphWindows::~GraphWindows()
{
    delete frmGraphSelected.data();
    delete frmPlot.data();
}

PlotWindow *GraphWindows::plot()
{
    return frmPlot ? frmPlot.data() : create(frmPlot, PlotKind::Plot);
}

PlotWindow *GraphWindows::selected()
{
    return frmGraphSelected ? frmGraphSelected.data() : create(frmGraphSelected, PlotKind::Selected);
}

PlotWindow *GraphWindows::create(QPointer<PlotWindow> &slot, PlotKind kind)
{
    auto *w = new PlotWindow(kind);
    // Closed from the window manager too, the instance goes; the next use makes a fresh one.
    w->setAttribute(Qt::WA_DeleteOnClose);
    slot = w;
    w->onCancel = [this, &slot] { drop(slot); };
    if (onCreated)
        onCreated(*w);
    return w;
}

// The pointer is let go before the window closes, so a window whose own close handler closes
// the graph windows again finds nothing left to close; it is deleted once its events are done.
void GraphWindows::drop(QPointer<PlotWindow> &window)
{
    PlotWindow *w = window.data();
    window = nullptr;
    if (!w)
        return;
    w->close();
    w->deleteLater();
}

void GraphWindows::ClearPlotPicture()
{
    m_errors.runModule("p02", [this] {
        if (frmPlot && frmPlot->isVisible())
            frmPlot->clearPicture();
        CloseGraphSelected();
    });
}

void GraphWindows::CloseGraphSelected()
{
    m_errors.runModule("p03", [this] {
        if (frmGraphSelected && frmGraphSelected->isVisible())
            drop(frmGraphSelected);
    });
}

void GraphWindows::ClosePlot()
{
    m_errors.runModule("p04", [this] {
        if (frmPlot && frmPlot->isVisible())
            drop(frmPlot);
        CloseGraphSelected();
    });
}
