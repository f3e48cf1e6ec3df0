#include "app/graphwindows.h"

#include "app/errorreport.h"

GraphWindows::~GraphWindows()
{
    delete frmGraphSelected.data();
    delete frmPlot.data();
}

// The pointer is let go before the window closes, so a window whose own close handler closes
// the graph windows again finds nothing left to close; it is deleted once its events are done.
void GraphWindows::drop(QPointer<QWidget> &window)
{
    QWidget *w = window.data();
    window = nullptr;
    if (!w)
        return;
    w->close();
    w->deleteLater();
}

void GraphWindows::ClearPlotPicture()
{
    m_errors.runModule("p02", [this] {
        if (frmPlot && frmPlot->isVisible() && clearPlotPicture)
            clearPlotPicture();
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
