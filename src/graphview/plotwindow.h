#pragma once
// The two graph windows: the plot window (frmPlot) and the selected-range window
// (frmGraphSelected). A white picture (picPlot) on a 30-twip margin of the window's colour,
// a hidden Cancel button that Esc presses, and the mouse in the picture's user units for the
// block selection. Ctrl+C copies the graph to the clipboard; Ctrl+S and the context menu save
// it as PNG, SVG or PDF.
//
// The graph commands draw into newDrawing() and hand it to showDrawing() only when the whole
// drawing succeeded, so a failure never leaves half a graph on the screen; the block markers
// of the mouse handlers go straight onto the picture through canvas().
#include "graphview/qtcanvas.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class PlotPicture;
class GraphKeeping;
class QPushButton;

enum class PlotKind { Plot, Selected };

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlotWindow(PlotKind kind, QWidget *parent = nullptr);
    ~PlotWindow() override;

    PlotKind kind() const { return m_kind; }
    PlotPicture *picPlot() const { return m_picture; }
    QPushButton *cmdCancel() const { return m_cancel; }

    // The picture on display; drawing on it schedules a repaint.
    Canvas &canvas();
    const QtCanvas &drawing() const { return *m_drawing; }
    void clearPicture();
    // A fresh, empty picture the size of picPlot, to draw a whole graph into.
    std::unique_ptr<QtCanvas> newDrawing() const;
    void showDrawing(std::unique_ptr<QtCanvas> drawing);

    // Width from the screen, picPlot 80 twips narrower; frmPlot at the top left,
    // frmGraphSelected 250 twips in and 500 twips above the bottom of the screen.
    void placeOnScreen();

    // The title without the hover readout.
    QString baseTitle() const { return m_baseTitle; }
    void setBaseTitle(const QString &title);

    // Mouse events in user units (the picture's 640 x 350 scale), any button. While one of
    // them runs, further mouse events are ignored (a handler may let pending events run).
    // A handler that closes this window lets it go with close() and deleteLater(), never
    // with delete: the picture box is still inside its own event.
    std::function<void(double x, double y)> onMouseDown, onMouseMove, onMouseUp;
    // cmdCancel and Esc; when unset the window closes itself.
    std::function<void()> onCancel;
    // The readout after the base title while the pointer is over the picture; an empty text
    // shows the plain base title.
    std::function<QString(double x, double y)> hoverText;
    // The save dialog: the chosen path, or nothing when cancelled.
    std::function<std::optional<QString>(const QString &suggestedName)> askSaveFileName;
    // A save that failed; the window itself shows nothing.
    std::function<void(const QString &path)> onSaveFailed;

    void cmdCancel_Click();
    // Copies the graph as an image to the clipboard.
    void copyGraph();
    // Asks for a file and saves the graph; false only when the chosen file could not be written.
    // A PNG has the screen's resolution, or `printDpi` dots per inch when given.
    bool saveGraph(double printDpi = 0);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeDesigned();
    void attach();
    void dispatch(const std::function<void(double, double)> &handler, QPointF user);
    void showHover(QPointF user);

    PlotKind m_kind;
    QString m_baseTitle;
    PlotPicture *m_picture = nullptr;
    QPushButton *m_cancel = nullptr;
    GraphKeeping *m_keeping = nullptr;
    std::unique_ptr<QtCanvas> m_drawing;
    bool m_inHandler = false;
};
