/*
 * Checks PlotWindow, the non-modal window holding a graph picture, in both PlotKind forms. The
 * tests cover layout given in twips, Esc and an out-of-sight Cancel button, and mouse positions
 * delivered in 640 by 350 user units with the right button kept for the copy/save menu. They also
 * cover handlers guarded against re-entry, the hover readout in the title, drawing on or swapping
 * the displayed picture, placement from the screen size, and saving or copying. Each test sets the
 * window's callback members before sending the events they observe.
 */
#include "graphview/plotpicture.h"
#include "graphview/plotwindow.h"
#include "testregistry.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

// Registers PlotKind with Qt's meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(PlotKind)

namespace {

// The picture spans 640 by 350 user units whatever its pixel size, so on a 1280-pixel-wide picture
// x 80 lands on pixel 160, truncated by int().
QPoint pixelOf(const PlotWindow &w, double x, double y)
{
    const QWidget *picture = w.picPlot();
    return QPoint(int(x * picture->width() / 640.0), int(y * picture->height() / 350.0));
}

// A twip is 1/1440 inch, so at 96 logical dpi 11805 twips round to 787 pixels.
int twipsToPixels(double twips) { return int(std::lround(twips * QGuiApplication::primaryScreen()->logicalDotsPerInch() / 1440.0)); }

} // namespace

class PlotWindowTest : public QObject {
    Q_OBJECT
private slots:
    void windowsAsDesigned_data()
    {
        QTest::addColumn<PlotKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QColor>("margin");
        QTest::addColumn<int>("cancelTop");
        // cancelTop is in twips below the 6765-twip client height, so Cancel lies out of sight.
        // margin is the colour of the 30-twip border around the picture.
        QTest::newRow("plot") << PlotKind::Plot << "frmPlot"
                              << " Alt+Print Screen to copy graph to Clipboard. Esc to remove graph. Red vertical "
                                 "lines indicate selected block. "
                              << QColor(255, 255, 0) << 7230;
        QTest::newRow("selected") << PlotKind::Selected << "frmGraphSelected"
                                  << " Alt+Print Screen to copy graph to Clipboard. Esc to remove graph. "
                                  << QColor(255, 0, 0) << 7260;
    }
    void windowsAsDesigned()
    {
        QFETCH(PlotKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, tip);
        QFETCH(QColor, margin);
        QFETCH(int, cancelTop);
        PlotWindow w(kind);
        QCOMPARE(w.objectName(), name);
        QVERIFY(w.isWindow());
        QVERIFY(!w.isModal());
        QWidget *picture = w.findChild<QWidget *>(QStringLiteral("picPlot"));
        QVERIFY(picture);
        QCOMPARE(picture->toolTip(), tip);
        auto *cancel = w.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));

        // Designed: client 11805 x 6765 twips, the picture at 30, 30 and 11745 x 6705.
        QCOMPARE(w.size(), QSize(twipsToPixels(11805), twipsToPixels(6765)));
        QCOMPARE(picture->geometry(), QRect(twipsToPixels(30), twipsToPixels(30), twipsToPixels(11745), twipsToPixels(6705)));
        QCOMPARE(cancel->y(), twipsToPixels(cancelTop));
        QVERIFY(cancel->y() >= w.height());  // out of sight

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The corners fall in the border and show the margin colour, while the centre is the white
        // picture.
        const QImage shot = w.grab().toImage();
        QCOMPARE(shot.pixelColor(0, 0), margin);
        QCOMPARE(shot.pixelColor(w.width() - 1, w.height() - 1), margin);
        QCOMPARE(shot.pixelColor(w.width() / 2, w.height() / 2), QColor(Qt::white));
    }

    void escClosesOrCallsCancel()
    {
        // The Plot window, with no onCancel set, hides on Esc. The Selected window with onCancel
        // set passes both Esc and a Cancel click to it and stays visible.
        PlotWindow closes(PlotKind::Plot);
        closes.show();
        QVERIFY(QTest::qWaitForWindowExposed(&closes));
        QTest::keyClick(&closes, Qt::Key_Escape);
        QVERIFY(!closes.isVisible());

        PlotWindow handled(PlotKind::Selected);
        int cancels = 0;
        handled.onCancel = [&] { ++cancels; };
        handled.show();
        QVERIFY(QTest::qWaitForWindowExposed(&handled));
        QTest::keyClick(&handled, Qt::Key_Escape);
        handled.cmdCancel()->click();
        QCOMPARE(cancels, 2);
        QVERIFY(handled.isVisible());
    }

    void mouseComesInUserUnits()
    {
        PlotWindow w(PlotKind::Plot);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QList<QPointF> downs, ups;
        w.onMouseDown = [&](double x, double y) { downs << QPointF(x, y); };
        w.onMouseUp = [&](double x, double y) { ups << QPointF(x, y); };
        // The press and release fall on opposite frame corners, and the middle click adds one more
        // down and one more up.
        const QPoint frameLeftTop = pixelOf(w, 80, 28);
        QTest::mousePress(w.picPlot(), Qt::LeftButton, {}, frameLeftTop);
        QTest::mouseRelease(w.picPlot(), Qt::LeftButton, {}, pixelOf(w, 559, 306.25));
        QTest::mouseClick(w.picPlot(), Qt::MiddleButton, {}, pixelOf(w, 300, 100));  // any button
        QCOMPARE(downs.size(), 2);
        QCOMPARE(ups.size(), 2);
        // but the one that brings the copy/save menu: it must not erase the marked block.
        QTest::mouseClick(w.picPlot(), Qt::RightButton, {}, pixelOf(w, 300, 100));
        QCOMPARE(downs.size(), 2);
        QCOMPARE(ups.size(), 2);
        // One pixel's worth of user units, the most that truncation in pixelOf can lose.
        const double unitX = 640.0 / w.picPlot()->width(), unitY = 350.0 / w.picPlot()->height();
        QVERIFY(std::abs(downs[0].x() - 80) <= unitX && std::abs(downs[0].y() - 28) <= unitY);
        QVERIFY(std::abs(ups[0].x() - 559) <= unitX && std::abs(ups[0].y() - 306.25) <= unitY);
        // Exact equality shows the handler gets the pixel times 640 / width, with no offset or
        // rounding.
        QCOMPARE(downs[0].x(), frameLeftTop.x() * unitX);
    }

    // A handler that lets pending events run sees no second mouse event inside itself.
    void handlersAreNotReentered()
    {
        PlotWindow w(PlotKind::Plot);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int downs = 0, moves = 0;
        // Both events are sent from inside the handler; the counts below show neither reaches
        // onMouseDown or onMouseMove while it runs.
        w.onMouseDown = [&](double, double) {
            ++downs;
            QTest::mousePress(w.picPlot(), Qt::LeftButton, {}, QPoint(20, 20));
            QTest::mouseMove(w.picPlot(), QPoint(30, 30));
        };
        w.onMouseMove = [&](double, double) { ++moves; };
        QTest::mousePress(w.picPlot(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(downs, 1);
        QCOMPARE(moves, 0);
        QTest::mouseRelease(w.picPlot(), Qt::LeftButton, {}, QPoint(10, 10));
        // A click after the handler returned is delivered again, so the guard lasts only for the
        // handler's run.
        QTest::mouseClick(w.picPlot(), Qt::LeftButton, {}, QPoint(40, 40));
        QCOMPARE(downs, 2);
    }

    void hoverReadoutInTitle()
    {
        PlotWindow w(PlotKind::Plot);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QString base = w.windowTitle();
        QVERIFY(!base.isEmpty());
        // A non-empty hover text is added to the title after " - ", and an empty one leaves the
        // base title.
        w.hoverText = [](double x, double) { return x < 320 ? QStringLiteral("reading 5") : QString(); };
        QTest::mouseMove(w.picPlot(), pixelOf(w, 100, 100));
        QCOMPARE(w.windowTitle(), base + QStringLiteral(" - reading 5"));
        QTest::mouseMove(w.picPlot(), pixelOf(w, 400, 100));
        QCOMPARE(w.windowTitle(), base);
    }

    // The block markers go straight onto the picture on display; a whole graph is swapped in.
    void drawingsShowInThePicture()
    {
        PlotWindow w(PlotKind::Plot);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QPoint marker = pixelOf(w, 300, 200);
        auto shown = [&] { return w.picPlot()->grab().toImage().pixelColor(marker); };

        // 0x0000FF is expected to show as red (255, 0, 0).
        w.canvas().setForeColor(0x0000FF);
        w.canvas().line(300, 306.25, 300, 38);
        QCOMPARE(shown(), QColor(255, 0, 0));

        // newDrawing hands over a canvas sized to the picture, and its drawing stays hidden until
        // showDrawing takes it. The swapped-in drawing then replaces the whole picture, red marker
        // included.
        std::unique_ptr<QtCanvas> graph = w.newDrawing();
        QCOMPARE(graph->size(), w.picPlot()->size());
        graph->line(0, 200, 640, 200);
        QCOMPARE(shown(), QColor(255, 0, 0));  // not shown before it is handed over
        w.showDrawing(std::move(graph));
        QCOMPARE(shown(), QColor(Qt::black));

        w.clearPicture();
        QCOMPARE(shown(), QColor(Qt::white));
    }

    void placedFromTheScreen_data()
    {
        QTest::addColumn<PlotKind>("kind");
        QTest::newRow("plot") << PlotKind::Plot;
        QTest::newRow("selected") << PlotKind::Selected;
    }
    void placedFromTheScreen()
    {
        QFETCH(PlotKind, kind);
        PlotWindow w(kind);
        // Width is the screen width minus 500 twips, and the picture is 80 twips narrower and 6705
        // twips tall. Plot goes to the screen's top-left; Selected sits 250 twips in and 500 twips
        // above the bottom.
        w.placeOnScreen();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const double tpp = 1440.0 / QGuiApplication::primaryScreen()->logicalDotsPerInch();
        const double width = screen.width() * tpp - 500;
        QCOMPARE(w.width(), twipsToPixels(width));
        QCOMPARE(w.picPlot()->width(), twipsToPixels(width - 80));
        QCOMPARE(w.picPlot()->height(), twipsToPixels(6705));
        if (kind == PlotKind::Plot) {
            QCOMPARE(w.pos(), screen.topLeft());
        } else {
            QCOMPARE(w.x(), screen.x() + twipsToPixels(250));
            QCOMPARE(w.y(), screen.y() + twipsToPixels(screen.height() * tpp - w.height() * tpp - 500));
        }
        // A drawing made now fills the placed picture.
        QCOMPARE(w.newDrawing()->size(), w.picPlot()->size());
    }

    void saveAsksAndReportsFailure()
    {
        QTemporaryDir dir;
        PlotWindow w(PlotKind::Selected);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.canvas().line(80, 28, 559, 306.25);
        QStringList suggested, failed;
        std::optional<QString> answer;
        // The callback is given a suggested .png name and returns the chosen path, or nullopt to
        // cancel. The chosen suffix decides the format, so graph.svg gets SVG text.
        w.askSaveFileName = [&](const QString &name) {
            suggested << name;
            return answer;
        };
        w.onSaveFailed = [&](const QString &path) { failed << path; };

        answer = dir.filePath(QStringLiteral("graph.svg"));
        QTest::keyClick(&w, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(suggested.size(), 1);
        QVERIFY(suggested[0].endsWith(QLatin1String(".png")));
        QFile svg(*answer);
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QVERIFY(svg.readAll().contains("<svg"));

        answer = std::nullopt;  // cancelled: nothing written, nothing failed
        QVERIFY(w.saveGraph());
        answer = dir.filePath(QStringLiteral("no such folder/graph.png"));
        // A path in a missing folder makes saveGraph return false and passes that path to
        // onSaveFailed once.
        QVERIFY(!w.saveGraph());
        QCOMPARE(failed, QStringList{*answer});
    }

    void copyPutsTheGraphOnTheClipboard()
    {
        PlotWindow w(PlotKind::Plot);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.canvas().line(0, 175, 640, 175);
        // Clearing first ensures the image read back comes from Ctrl+C and not from an earlier
        // copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&w, Qt::Key_C, Qt::ControlModifier);
        const QImage copied = QGuiApplication::clipboard()->image();
        QCOMPARE(copied.size(), w.picPlot()->size());
        // The copy has the picture's widget size, so user y 175 of 350 falls at half its height.
        QCOMPARE(copied.pixelColor(copied.width() / 2, int(175.0 * copied.height() / 350)),
                 QColor(Qt::black));
    }
};

VEZ_TEST(PlotWindowTest)
#include "plotwindowtest.moc"
