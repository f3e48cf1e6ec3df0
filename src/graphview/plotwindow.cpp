/*
 * Builds either graph window: a picture on a coloured margin, a Cancel button out of sight, and a
 * GraphKeeping for copy and save, all laid out in twips turned into pixels with the screen's
 * logical dpi. The picture's signals reach the public mouse handlers through dispatch, which
 * blocks re-entry and survives the window being deleted during a handler. The window owns the
 * drawing on display. showDrawing swaps in a new one and detaches the old one's change handler,
 * and attach wires the new one to the picture.
 */
#include "graphview/plotwindow.h"

#include "graphview/graphkeeping.h"
#include "graphview/plotpicture.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <cmath>

namespace {

const QString plotTip = QStringLiteral(
    " Alt+Print Screen to copy graph to Clipboard. Esc to remove graph. Red vertical lines indicate selected block. ");
const QString selectedTip = QStringLiteral(" Alt+Print Screen to copy graph to Clipboard. Esc to remove graph. ");

// Designed layout, in twips.
constexpr double clientWidth = 11805;
constexpr double clientHeight = 6765;
// 11805 - 2 x 30 = 11745 and 6765 - 2 x 30 = 6705, so the 30-twip margin is the same on all four
// sides.
constexpr double pictureMargin = 30;
constexpr double pictureWidth = 11745;
constexpr double pictureHeight = 6705;
constexpr double cancelWidth = 1095;
constexpr double cancelHeight = 375;

} // namespace

PlotWindow::PlotWindow(PlotKind kind, QWidget *parent) : QWidget(parent, Qt::Window), m_kind(kind)
{
    const bool plot = kind == PlotKind::Plot;
    setObjectName(plot ? QStringLiteral("frmPlot") : QStringLiteral("frmGraphSelected"));
    setBaseTitle(plot ? QStringLiteral("KALORIX II - Graph") : QStringLiteral("KALORIX II - Selected Readings"));

    QPalette margin = palette();
    // Yellow for the plot window, red for the selected-range window. Auto-fill paints it in the
    // margin around the picture.
    margin.setColor(QPalette::Window, plot ? QColor(255, 255, 0) : QColor(255, 0, 0));
    setPalette(margin);
    setAutoFillBackground(true);

    m_picture = new PlotPicture(this);
    m_picture->setObjectName(QStringLiteral("picPlot"));
    m_picture->setToolTip(plot ? plotTip : selectedTip);
    // Right-click requests arrive as customContextMenuRequested and go to GraphKeeping's menu.
    m_picture->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_picture, &PlotPicture::pressed, this, [this](QPointF p) { dispatch(onMouseDown, p); });
    connect(m_picture, &PlotPicture::released, this, [this](QPointF p) { dispatch(onMouseUp, p); });
    connect(m_picture, &PlotPicture::moved, this, [this](QPointF p) {
        // During a handler, the hover readout is not updated either.
        if (m_inHandler)
            return;
        showHover(p);
        dispatch(onMouseMove, p);
    });
    // Leaving the picture drops the readout from the title.
    connect(m_picture, &PlotPicture::left, this, [this] { setWindowTitle(m_baseTitle); });
    // The lambdas read m_drawing and m_picture when called, so a drawing swapped in later is the
    // one saved. The two hooks are passed as members, so later assignments to them take effect.
    m_keeping = new GraphKeeping(
        this, [this]() -> const QtCanvas & { return *m_drawing; }, [this] { return m_picture->shownImage(); },
        plot ? QStringLiteral("VEZ graph") : QStringLiteral("VEZ selected readings"), askSaveFileName, onSaveFailed);
    connect(m_picture, &PlotPicture::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_keeping->showMenu(m_picture, pos); });

    // Below the client area, out of sight; Esc reaches it through keyPressEvent.
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    // The button never takes focus; keyPressEvent clicks it for Esc.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    connect(m_cancel, &QPushButton::clicked, this, &PlotWindow::cmdCancel_Click);

    // Layout comes first: newDrawing takes its size from the picture, and attach needs m_drawing.
    placeDesigned();
    m_drawing = newDrawing();
    attach();
}

PlotWindow::~PlotWindow() = default;

void PlotWindow::setBaseTitle(const QString &title)
{
    m_baseTitle = title;
    setWindowTitle(title);
}

namespace {

double logicalDpi(const QWidget *w)
{
    const QScreen *screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // Without any screen, 96 dpi is assumed.
    return screen ? screen->logicalDotsPerInch() : 96.0;
}

// 1440 twips per inch: at 96 dpi a pixel is 15 twips.
double twipsPerPixel(const QWidget *w) { return 1440.0 / logicalDpi(w); }

// For example, 11805 twips at 15 twips per pixel gives 787 pixels.
int pixels(const QWidget *w, double twips) { return int(std::lround(twips / twipsPerPixel(w))); }

} // namespace

void PlotWindow::placeDesigned()
{
    resize(pixels(this, clientWidth), pixels(this, clientHeight));
    m_picture->setGeometry(pixels(this, pictureMargin), pixels(this, pictureMargin), pixels(this, pictureWidth),
                           pixels(this, pictureHeight));
    // Both tops lie below the 6765-twip client height, so the button is out of sight.
    const double cancelTop = m_kind == PlotKind::Plot ? 7230 : 7260;
    m_cancel->setGeometry(0, pixels(this, cancelTop), pixels(this, cancelWidth), pixels(this, cancelHeight));
}

void PlotWindow::placeOnScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const double tpp = twipsPerPixel(this);
    const QRect area = screen->geometry();
    const double screenWidth = area.width() * tpp;
    const double screenHeight = area.height() * tpp;

    // The frame the window manager adds is known once the window has been shown.
    const int frameExtraHeight = std::max(0, frameGeometry().height() - height());
    // For example, a 1920-pixel screen at 96 dpi is 28800 twips wide: the window becomes 28300
    // twips (1887 pixels) and the picture 28220 twips (1881 pixels). The height is left as it is,
    // and the width is never under 1000 twips.
    const double width = std::max(1000.0, screenWidth - 500);
    resize(pixels(this, width), height());
    m_picture->resize(std::max(1, pixels(this, width - 80)), m_picture->height());

    if (m_kind == PlotKind::Plot) {
        // At 96 dpi, 1 twip rounds to 0 pixels.
        move(area.x() + pixels(this, 1), area.y());
    } else {
        // This is the outer height in twips, frame included, so the frame's bottom ends 500 twips
        // above the screen's bottom; the window is never placed above the screen's top.
        const double windowHeight = (height() + frameExtraHeight) * tpp;
        const double top = std::max(0.0, screenHeight - windowHeight - 500);
        move(area.x() + pixels(this, 250), area.y() + pixels(this, top));
    }
}

Canvas &PlotWindow::canvas() { return *m_drawing; }

void PlotWindow::clearPicture() { m_drawing->clear(); }

std::unique_ptr<QtCanvas> PlotWindow::newDrawing() const
{
    // The drawing gets the picture's size and pixel ratio and the window's screen dpi.
    return std::make_unique<QtCanvas>(m_picture->size(), logicalDpi(this), m_picture->devicePixelRatioF());
}

void PlotWindow::showDrawing(std::unique_ptr<QtCanvas> drawing)
{
    // A null drawing leaves the current one on display.
    if (!drawing)
        return;
    // The old drawing is destroyed by the assignment, and its handler no longer reaches the
    // picture.
    m_drawing->setChangeHandler({});
    m_drawing = std::move(drawing);
    attach();
}

void PlotWindow::attach()
{
    PlotPicture *picture = m_picture;
    // The handler captures the picture rather than the window.
    m_drawing->setChangeHandler([picture] { picture->drawingChanged(); });
    m_picture->setDrawing(m_drawing.get());
}

// A handler may let pending events run and may even close this window: further mouse events
// are ignored until it returns, and nothing here is touched after a close that deleted us.
void PlotWindow::dispatch(const std::function<void(double, double)> &handler, QPointF user)
{
    // A nested call, or a handler that is not set, does nothing.
    if (m_inHandler || !handler)
        return;
    const auto run = handler;  // the handler may replace itself
    // The QPointer becomes null if the handler deleted the window.
    QPointer<PlotWindow> self(this);
    m_inHandler = true;
    run(user.x(), user.y());
    if (self)
        m_inHandler = false;
}

void PlotWindow::showHover(QPointF user)
{
    const QString readout = hoverText ? hoverText(user.x(), user.y()) : QString();
    setWindowTitle(readout.isEmpty() ? m_baseTitle : m_baseTitle + QStringLiteral(" - ") + readout);
}

void PlotWindow::cmdCancel_Click()
{
    if (onCancel) {
        // The handler is called through a copy, so it may replace onCancel while it runs.
        const auto cancel = onCancel;
        cancel();
    } else {
        close();
    }
}

void PlotWindow::copyGraph() { m_keeping->copyGraph(); }

bool PlotWindow::saveGraph(double printDpi) { return m_keeping->saveGraph(printDpi); }

void PlotWindow::keyPressEvent(QKeyEvent *event)
{
    // Only a plain Esc counts. click() emits clicked, which runs cmdCancel_Click.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_cancel->click();
        return;
    }
    if (m_keeping->keyPressed(event))
        return;
    QWidget::keyPressEvent(event);
}
