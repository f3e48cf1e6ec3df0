#pragma once
// The routines by which every command clears or closes the two graph windows: the plot window
// (frmPlot) and the selected-range window (frmGraphSelected). Each records its trace tag and
// runs under the error trap. A window is created on first use and dropped when closed, so the
// next use starts with an empty picture.
#include "graphview/plotwindow.h"

#include <QPointer>
#include <functional>

class ErrorReport;

class GraphWindows {
public:
    explicit GraphWindows(ErrorReport &errors) : m_errors(errors) {}
    ~GraphWindows();
    GraphWindows(const GraphWindows &) = delete;
    GraphWindows &operator=(const GraphWindows &) = delete;

    // "p02": clears the plot window's picture when it is shown, then CloseGraphSelected.
    void ClearPlotPicture();
    // "p03": closes the selected-range window when it is shown and drops it.
    void CloseGraphSelected();
    // "p04": closes the plot window when it is shown and drops it, then CloseGraphSelected.
    void ClosePlot();

    // The windows, created on first use.
    PlotWindow *plot();
    PlotWindow *selected();
    // Wires a window that has just been created (its mouse, saves and readout).
    std::function<void(PlotWindow &)> onCreated;

    // The windows while they exist.
    QPointer<PlotWindow> frmPlot;
    QPointer<PlotWindow> frmGraphSelected;

private:
    PlotWindow *create(QPointer<PlotWindow> &slot, PlotKind kind);
    static void drop(QPointer<PlotWindow> &window);
    ErrorReport &m_errors;
};
