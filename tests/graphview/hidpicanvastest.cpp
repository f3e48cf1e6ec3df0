// The picture on a screen of more device pixels than logical ones: as many device pixels as the
// screen has, pens and text scaled with them, the reduction per device pixel column, and saved
// pictures at the screen's resolution or a chosen one.
#include "graphs/plotgeometry.h"
#include "graphview/graphexport.h"
#include "graphview/qtcanvas.h"
#include "testregistry.h"

#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <vector>

namespace {

const QRgb white = qRgb(255, 255, 255);

QRect inkBounds(const QImage &image, QRect area)
{
    QRect bounds;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != white)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

std::vector<double> swinging(size_t n)
{
    std::vector<double> ys(n);
    for (size_t i = 0; i < n; ++i)
        ys[i] = 175 + 100 * std::sin(double(i) * 0.37) + double(i % 7);
    return ys;
}

// A small graph: a thin and a wide line, a circle (its centre snaps to the device pixel it
// lands on) and a caption.
void drawSample(QtCanvas &c, bool circle = true)
{
    c.setForeColor(0);
    c.setLineWidth(1);
    c.line(20, 50, 300, 50);
    c.setLineWidth(3);
    c.line(20, 100, 300, 100);
    c.setLineWidth(1);
    if (circle)
        c.circle(400, 100, 4);
    c.setFont(10, true);
    c.print(20, 200, "Temperature Reading Sequence");
}

} // namespace

class HiDpiCanvasTest : public QObject {
    Q_OBJECT
private slots:
    void picturesHaveTheDevicePixels_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<int>("thin");
        QTest::addColumn<int>("wide");
        QTest::newRow("100 %") << 1.0 << QSize(834, 298) << 1 << 3;
        QTest::newRow("150 %") << 1.5 << QSize(1251, 447) << 2 << 5;
        QTest::newRow("200 %") << 2.0 << QSize(1668, 596) << 2 << 6;
    }
    void picturesHaveTheDevicePixels()
    {
        QFETCH(double, ratio);
        QFETCH(QSize, pixels);
        QFETCH(int, thin);
        QFETCH(int, wide);
        QtCanvas c(QSize(834, 298), 96, ratio);
        QCOMPARE(c.logicalSize(), QSize(834, 298));
        QCOMPARE(c.size(), pixels);
        QCOMPARE(c.pictureDpi(), 96 * ratio);
        drawSample(c);
        const QImage &image = c.image();
        QCOMPARE(image.size(), pixels);
        const int x = pixels.width() / 4;
        const auto band = [&](double from, double to) {
            const int top = int(from * image.height() / plot::kUserHeight);
            return QRect(x, top, 1, int(to * image.height() / plot::kUserHeight) - top);
        };
        QCOMPARE(inkBounds(image, band(0, 75)).height(), thin);
        QCOMPARE(inkBounds(image, band(75, 125)).height(), wide);
        // The caption is as tall, in logical pixels, at every ratio.
        const QRect text = inkBounds(image, QRect(0, int(190 * image.height() / plot::kUserHeight), image.width(),
                                                  image.height() / 4));
        QtCanvas plain(QSize(834, 298), 96, 1);
        drawSample(plain);
        const QRect plainText = inkBounds(plain.image(), QRect(0, int(190 * 298 / plot::kUserHeight), 834, 298 / 4));
        QVERIFY2(std::abs(text.height() / ratio - plainText.height()) <= 1.5,
                 qPrintable(QString("%1 vs %2").arg(text.height()).arg(plainText.height())));
        QVERIFY(std::abs(text.width() / ratio - plainText.width()) <= 0.05 * plainText.width() + 2);
    }

    // The reduction keeps up to four points per device pixel column: twice the columns, about
    // twice the points, and the picture the same as drawing every reading.
    void reductionWorksPerDevicePixel()
    {
        const std::vector<double> ys = swinging(200000);
        const double dx = 479.0 / double(ys.size() - 1);
        QtCanvas one(QSize(834, 298), 96, 1), two(QSize(834, 298), 96, 2);
        one.polyline(80, dx, ys);
        two.polyline(80, dx, ys);
        const double grown = double(two.retainedBytes()) / double(one.retainedBytes());
        QVERIFY2(grown > 1.6 && grown < 2.4, qPrintable(QString::number(grown)));
    }

    // A picture drawn again at another ratio is the picture a canvas of that ratio draws.
    void imageAtRatioMatchesADrawingAtThatRatio()
    {
        QtCanvas one(QSize(834, 298), 96, 1), two(QSize(834, 298), 96, 2);
        drawSample(one, false);
        drawSample(two, false);
        const QImage again = one.imageAtRatio(2);
        QCOMPARE(again.size(), two.image().size());
        QCOMPARE(again, two.image());
    }

    void savedPicturesHaveTheScreensOrTheChosenResolution()
    {
        QTemporaryDir dir;
        QtCanvas c(QSize(834, 298), 96, 1.5);
        drawSample(c);
        const QString screen = dir.filePath("screen.png"), print = dir.filePath("print.png");
        QVERIFY(exportPicture(c, screen));
        QVERIFY(exportPicture(c, print, 300.0 / 96));
        const QImage saved(screen), printed(print);
        QCOMPARE(saved.size(), QSize(1251, 447));
        QCOMPARE(printed.size(), QSize(2606, 931));
        QCOMPARE(std::lround(saved.dotsPerMeterX() * 0.0254), 144L);
        QCOMPARE(std::lround(printed.dotsPerMeterX() * 0.0254), 300L);
    }
};

VEZ_TEST(HiDpiCanvasTest)
#include "hidpicanvastest.moc"
