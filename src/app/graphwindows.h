#pragma once
// The routines by which every command clears or closes the two graph windows: the plot window
// (frmPlot) and the selected-range window (frmGraphSelected). Each records its trace tag and
// runs under the error trap. A window is created on first use and dropped when closed.
#include <QPointer>
#include <QWidget>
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

    // The windows, while they exist (the graph windows set these when they are created).
    QPointer<QWidget> frmPlot;
    QPointer<QWidget> frmGraphSelected;
    // How the plot window's picture is cleared (set together with frmPlot).
    std::function<void()> clearPlotPicture;

private:
    static void drop(QPointer<QWidget> &window);
    ErrorReport &m_errors;
};
