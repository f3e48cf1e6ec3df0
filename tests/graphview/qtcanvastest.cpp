#include "graphs/plotframe.h"
#include "graphview/qtcanvas.h"
#include "graphs/recordingcanvas.h"
#include "testregistry.h"

#include <QPainter>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr double gap = std::numeric_limits<double>::quiet_NaN();
const QRgb white = qRgb(255, 255, 255);

bool inked(const QImage &image, int x, int y) { return image.pixel(x, y) != white; }

// The inked pixels of a rectangle.
int ink(const QImage &image, QRect area)
{
    int n = 0;
    area &= image.rect();
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += inked(image, x, y);
    return n;
}

QRect inkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A reproducible series around `level` with a daily-like swing and noise.
std::vector<double> wavySeries(std::size_t n, double level, double swing)
{
    std::vector<double> ys(n);
    uint32_t seed = 12345;
    for (std::size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        const double noise = (seed >> 8) / double(1 << 24) - 0.5;
        ys[i] = level + swing * std::sin(double(i) / 1440.0 * 6.283) + noise * swing * 0.3;
    }
    return ys;
}

} // namespace

class QtCanvasTest : public QObject {
    Q_OBJECT
private slots:
    // 1280 x 700 pixels: two pixels a user unit both ways.
    void lineLandsOnMappedPixelsWithItsWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }
    void lineLandsOnMappedPixelsWithItsWidth()
    {
        QFETCH(int, width);
        QtCanvas canvas(QSize(1280, 700), 96);
        canvas.setLineWidth(width);
        canvas.line(80, 28, 559, 28);
        const QImage &image = canvas.image();
        int thickness = 0;
        for (int y = 50; y < 63; ++y)
            thickness += inked(image, 640, y);
        QCOMPARE(thickness, width);
        QVERIFY(inked(image, 640, 56));
        QVERIFY(inked(image, 162, 56));
        QVERIFY(inked(image, 1116, 56));
        QVERIFY(!inked(image, 156, 56));
        QVERIFY(!inked(image, 1122, 56));
        QCOMPARE(ink(image, QRect(0, 0, 1280, 50)), 0);
    }

    void thinLineIncludesBothEnds()
    {
        QtCanvas canvas(QSize(640, 350), 96);
        canvas.line(80, 28, 559, 28);
        canvas.line(80, 28, 80, 306.25);
        const QImage &image = canvas.image();
        QVERIFY(inked(image, 80, 28));
        QVERIFY(inked(image, 559, 28));
        QVERIFY(!inked(image, 560, 28));
        QVERIFY(inked(image, 80, 306));
        QVERIFY(!inked(image, 79, 200));
        QVERIFY(inked(image, 80, 200));
    }

    void colourComesAsBgr()
    {
        QtCanvas canvas(QSize(640, 350), 96);
        canvas.setForeColor(0x0000FF);  // light red
        canvas.line(10, 10, 100, 10);
        canvas.setForeColor(0xFF0000);  // light blue
        canvas.line(10, 20, 100, 20);
        canvas.setForeColor(0xCFCFCF);  // grid grey
        canvas.line(10, 30, 100, 30);
        const QImage &image = canvas.image();
        QCOMPARE(image.pixel(50, 10), qRgb(255, 0, 0));
        QCOMPARE(image.pixel(50, 20), qRgb(0, 0, 255));
        QCOMPARE(image.pixel(50, 30), qRgb(207, 207, 207));
    }

    // Radius 2 in x-scale pixels: 4 pixels on 1280 x 700 both ways, an outline.
    void circleIsRoundOutline()
    {
        QtCanvas single(QSize(1280, 700), 96);
        single.circle(320, 175, 2);
        QtCanvas batch(QSize(1280, 700), 96);
        const double ys[] = {gap, 175, gap};
        batch.circles(300, 20, ys, 2);
        for (const QtCanvas *canvas : {&single, &batch}) {
            const QImage &image = canvas->image();
            QVERIFY(inked(image, 644, 350));
            QVERIFY(inked(image, 636, 350));
            QVERIFY(inked(image, 640, 346));
            QVERIFY(inked(image, 640, 354));
            QVERIFY(!inked(image, 640, 350));
            QCOMPARE(inkBounds(image), QRect(636, 346, 9, 9));
        }
        QCOMPARE(single.image(), batch.image());
    }

    void textIsTopLeftAnchoredAtPointSize()
    {
        QtCanvas canvas(QSize(1280, 700), 96);
        canvas.setFont(10, true);
        canvas.print(100, 100, "H");
        const QRect bounds = inkBounds(canvas.image());
        QVERIFY2(bounds.left() >= 200 && bounds.left() <= 203, qPrintable(QString::number(bounds.left())));
        QVERIFY2(bounds.top() >= 200 && bounds.top() <= 205, qPrintable(QString::number(bounds.top())));
        // 10 points at 96 dpi: a capital about 9.5 pixels high.
        QVERIFY2(bounds.height() >= 8 && bounds.height() <= 11, qPrintable(QString::number(bounds.height())));

        // The same text on a screen of twice the DPI is twice as high in pixels.
        QtCanvas sharp(QSize(1280, 700), 192);
        sharp.setFont(10, true);
        sharp.print(100, 100, "H");
        const QRect big = inkBounds(sharp.image());
        QVERIFY(std::abs(big.height() - 2 * bounds.height()) <= 2);
    }

    void missingReadingBreaksTheLineAndHasNoCircle()
    {
        QtCanvas canvas(QSize(640, 350), 96);
        const double ys[] = {100, 100, gap, 100, 100};
        canvas.polyline(0, 100, ys);
        canvas.circles(0, 100, ys, 2);
        const QImage &image = canvas.image();
        QVERIFY(inked(image, 50, 100));
        QVERIFY(inked(image, 350, 100));
        QCOMPARE(ink(image, QRect(110, 90, 180, 20)), 0);  // nothing between readings 1 and 3

        // A reading alone between two missing ones has no line to draw.
        QtCanvas lone(QSize(640, 350), 96);
        const double alone[] = {gap, 100, gap, gap};
        lone.polyline(0, 100, alone);
        QCOMPARE(lone.operationCount(), std::size_t(0));
    }

    // A year of one-minute readings: the reduced picture keeps a single spike and stays small.
    void spikeSurvivesTheReduction()
    {
        const std::size_t n = 525600;
        const std::size_t spikeAt = 262817;
        std::vector<double> degrees(n, 20.0);
        degrees[spikeAt] = 40.0;
        // Axis 16 to 44 degrees over the frame.
        std::vector<double> ys(n);
        for (std::size_t i = 0; i < n; ++i)
            ys[i] = 306.25 - (degrees[i] - 16) * 278.25 / 28;
        const double dx = 479.0 / double(n - 1);

        QtCanvas canvas(QSize(1300, 700), 96);
        canvas.polyline(80, dx, ys);
        const QImage &image = canvas.image();
        const int spikeX = int(std::lround((80 + spikeAt * dx) * 1300 / 640));
        const int spikeY = int(std::lround(ys[spikeAt] * 2));
        QVERIFY(ink(image, QRect(spikeX - 1, spikeY - 1, 3, 3)) > 0);
        QCOMPARE(ink(image, QRect(spikeX - 3, spikeY - 12, 7, 8)), 0);  // and no higher
        QVERIFY(ink(image, QRect(spikeX - 1, (spikeY + int(ys[0] * 2)) / 2, 3, 1)) > 0);  // the way up

        QtCanvas dots(QSize(1300, 700), 96);
        dots.circles(80, dx, ys, 2);
        const QImage &stamped = dots.image();
        QVERIFY(ink(stamped, QRect(spikeX - 6, spikeY - 6, 13, 13)) > 0);

        // Never every reading: a few points a pixel column.
        QVERIFY2(canvas.retainedBytes() < 100000, qPrintable(QString::number(canvas.retainedBytes())));
        QVERIFY2(dots.retainedBytes() < 100000, qPrintable(QString::number(dots.retainedBytes())));
    }

    // Every pixel column shows the vertical extent of ink that drawing every reading gives, to
    // within a pixel either way (the rasteriser puts a segment's end cap now and then into the
    // neighbouring column).
    void reducedLineKeepsEachColumnsInk()
    {
        const std::size_t n = 60000;
        std::vector<double> ys = wavySeries(n, 170, 90);
        ys[n / 3] = gap;
        ys[n / 3 + 1] = gap;
        const double dx = 479.0 / double(n - 1);
        const QSize size(900, 500);

        QtCanvas canvas(size, 96);
        canvas.polyline(80, dx, ys);
        const QImage &reduced = canvas.image();

        QImage naive(size, QImage::Format_RGB32);
        naive.fill(Qt::white);
        {
            QPainter painter(&naive);
            painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap));
            const double sx = size.width() / 640.0, sy = size.height() / 350.0;
            for (std::size_t i = 1; i < n; ++i)
                if (!std::isnan(ys[i - 1]) && !std::isnan(ys[i]))
                    painter.drawLine(QPointF((80 + (i - 1) * dx) * sx, ys[i - 1] * sy),
                                     QPointF((80 + i * dx) * sx, ys[i] * sy));
        }
        QVERIFY(canvas.retainedBytes() < 4 * 900 * 40);

        struct Extent {
            int top = 1 << 20, bottom = -1;
        };
        auto extents = [&](const QImage &image) {
            std::vector<Extent> columns(size.width());
            for (int x = 0; x < size.width(); ++x)
                for (int y = 0; y < size.height(); ++y)
                    if (inked(image, x, y)) {
                        columns[x].top = std::min(columns[x].top, y);
                        columns[x].bottom = y;
                    }
            return columns;
        };
        const std::vector<Extent> mine = extents(reduced), every = extents(naive);
        // Each column's ink lies within the other picture's ink of the column and its neighbours.
        auto within = [&](const std::vector<Extent> &a, const std::vector<Extent> &b, int x) {
            if (a[x].bottom < 0)
                return true;
            Extent around;
            for (int k = std::max(0, x - 1); k <= std::min(size.width() - 1, x + 1); ++k) {
                around.top = std::min(around.top, b[k].top);
                around.bottom = std::max(around.bottom, b[k].bottom);
            }
            return a[x].top >= around.top - 1 && a[x].bottom <= around.bottom + 1;
        };
        int columns = 0;
        for (int x = 0; x < size.width(); ++x) {
            columns += every[x].bottom >= 0;
            QVERIFY2(within(every, mine, x) && within(mine, every, x),
                     qPrintable(QStringLiteral("column %1: %2-%3 reduced, %4-%5 every reading")
                                    .arg(x).arg(mine[x].top).arg(mine[x].bottom).arg(every[x].top).arg(every[x].bottom)));
        }
        QVERIFY(columns > 600);
    }

    // A long series handed over in pieces keeps what the whole series keeps, whichever circles
    // the picture keeps, with gaps and extremes on the pieces' seams.
    void piecesDrawWhatTheWholeSeriesDraws()
    {
        const std::size_t n = 30000;
        std::vector<double> ys = wavySeries(n, 170, 90);
        for (std::size_t i : {std::size_t(8191), std::size_t(8192), std::size_t(20000)})
            ys[i] = gap;
        ys[16383] = 20;  // a spike at the end of a piece
        ys[16384] = 330; // and the other way at the start of the next
        const double dx = 479.0 / double(n - 1);
        bool inOrder = true;
        std::size_t next = 0;
        const SeriesPieces pieces{n, [&](std::size_t from, std::span<double> out) {
                                      inOrder = inOrder && (from == next || from == 0);
                                      next = from + out.size();
                                      std::copy_n(ys.begin() + std::ptrdiff_t(from), out.size(), out.begin());
                                  }};
        const auto recorded = [](const QtCanvas &canvas) {
            RecordingCanvas rec;
            canvas.replay(rec);
            std::vector<std::vector<double>> ops;
            for (const RecordingCanvas::Op &op : rec.ops)
                ops.push_back({double(op.kind), double(op.color), op.x1, op.y1, op.x2, op.y2});
            return ops;
        };
        for (const QtCanvas::CircleKeep keep : {QtCanvas::CircleKeep::EveryPosition, QtCanvas::CircleKeep::ColumnExtremes}) {
            QtCanvas whole(QSize(900, 500), 96), inPieces(QSize(900, 500), 96);
            whole.setCircleKeep(keep);
            inPieces.setCircleKeep(keep);
            whole.circles(80, dx, ys, 2);
            whole.polyline(80, dx, ys);
            inPieces.circlesPieces(80, dx, pieces, 2);
            inPieces.polylinePieces(80, dx, pieces);
            QVERIFY(inOrder);
            QVERIFY(whole.operationCount() > 0);
            QCOMPARE(inPieces.operationCount(), whole.operationCount());
            QVERIFY(recorded(inPieces) == recorded(whole));
            QCOMPARE(inPieces.image(), whole.image());
        }
    }

    // A long series keeps, in every pixel column, exactly the readings the reduction names:
    // the circles at the column's highest and lowest pixel row of the readings inside the
    // picture, the line through each unbroken stretch's first, lowest, highest and last reading.
    // Worked out here reading by reading.
    void longSeriesKeepsEachPixelColumnsOwnReadings()
    {
        const std::size_t n = 200000;
        std::vector<double> ys = wavySeries(n, 170, 90);
        ys[70001] = gap;
        ys[90000] = 5000;  // far below the picture
        ys[90001] = -40;   // above it
        const QSize size(2244, 1227);
        const double x0 = 80 * 479.0 / 569, dx = 479.0 / 569 * 479.0 / double(n - 1);
        const double sx = size.width() / 640.0, sy = size.height() / 350.0;
        const auto pixel = [&](std::size_t i, double offset) { return std::floor((x0 + double(i) * dx) * sx + offset); };

        QtCanvas canvas(size, 300);
        canvas.setCircleKeep(QtCanvas::CircleKeep::ColumnExtremes);
        canvas.circles(x0, dx, ys, 2 * 479.0 / 569);
        canvas.polyline(x0, dx, ys);
        RecordingCanvas rec;
        canvas.replay(rec);

        // Circles: (column, top) and (column, bottom) of the readings inside the picture.
        const int margin = int(std::ceil(2 * 479.0 / 569 * sx)) + 2;
        std::vector<std::pair<float, float>> expected, got;
        double column = gap, top = 0, bottom = 0;
        const auto close = [&] {
            if (std::isnan(column))
                return;
            expected.emplace_back(float(column / sx), float(top / sy));
            if (bottom != top)
                expected.emplace_back(float(column / sx), float(bottom / sy));
        };
        for (std::size_t i = 0; i < n; ++i) {
            const double px = pixel(i, 0.5), py = std::floor(ys[i] * sy + 0.5);
            if (std::isnan(ys[i]) || py < -margin || py >= size.height() + margin)
                continue;
            if (px != column) {
                close();
                column = px;
                top = bottom = py;
            }
            top = std::min(top, py);
            bottom = std::max(bottom, py);
        }
        close();
        for (const RecordingCanvas::Op *op : rec.of(RecordingCanvas::Kind::Circle))
            got.emplace_back(float(op->x1), float(op->y1));
        QCOMPARE(got.size(), expected.size());
        QVERIFY(got == expected);

        // The line: the readings it passes through.
        std::set<std::size_t> kept, through;
        for (const RecordingCanvas::Op *op : rec.of(RecordingCanvas::Kind::Line))
            for (const double x : {op->x1, op->x2})
                through.insert(std::size_t(std::llround((x - x0) / dx)));
        std::size_t first = 0, low = 0, high = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            const bool ends = i == n || std::isnan(ys[i]) || i == 0 || std::isnan(ys[i - 1]) || pixel(i, 0) != pixel(i - 1, 0);
            if (ends && i > first) {
                kept.insert({first, low, high, i - 1});
                first = low = high = i;
            }
            if (i == n || std::isnan(ys[i])) {
                first = low = high = i + 1;
                continue;
            }
            if (ends)
                first = low = high = i;
            low = ys[i] < ys[low] ? i : low;
            high = ys[i] > ys[high] ? i : high;
        }
        QVERIFY(kept.size() > 4000);
        QVERIFY(through == kept);
    }

    void clearEmptiesThePicture()
    {
        QtCanvas canvas(QSize(640, 350), 96);
        int changes = 0;
        canvas.setChangeHandler([&] { ++changes; });
        canvas.line(0, 0, 640, 350);
        canvas.print(10, 10, "x");
        QVERIFY(ink(canvas.image(), canvas.image().rect()) > 0);
        canvas.clear();
        QCOMPARE(canvas.operationCount(), std::size_t(0));
        QCOMPARE(ink(canvas.image(), canvas.image().rect()), 0);
        QCOMPARE(changes, 3);
        canvas.line(0, 100, 640, 100);
        QVERIFY(inked(canvas.image(), 320, 100));
    }

    // Drawing that arrives after the picture was shown lands in it; a resized window gets the
    // same drawing at its own size.
    void pictureGrowsAndRescales()
    {
        QtCanvas canvas(QSize(1280, 700), 96);
        canvas.line(80, 28, 559, 28);
        QVERIFY(inked(canvas.image(), 640, 56));
        canvas.line(80, 306.25, 559, 306.25);
        QVERIFY(inked(canvas.image(), 640, 56));
        QVERIFY(inked(canvas.image(), 640, 612));
        const QImage small = canvas.imageAt(QSize(640, 350));
        QVERIFY(inked(small, 320, 28));
        QVERIFY(inked(small, 320, 306));
        QVERIFY(!inked(small, 320, 56));
    }
    // A find on a long list marks every reading (here some 55 a pixel column): the recording
    // canvas keeps every marker, the Qt canvas one per pixel column, with the same ink.
    void markersKeepOnePerPixelColumn()
    {
        constexpr std::size_t n = 52560;
        const double scale = 479.0 / double(n - 1);
        RecordingCanvas recording;
        QtCanvas reduced(QSize(1280, 700), 96);
        for (std::size_t i = 0; i < n; ++i) {
            plot::drawMarker(recording, 80 + scale * double(i), plot::kLightBlue);
            plot::drawMarker(reduced, 80 + scale * double(i), plot::kLightBlue);
        }
        QCOMPARE(recording.of(RecordingCanvas::Kind::Line).size(), n);
        QCOMPARE(reduced.operationCount(), std::size_t(1));
        QVERIFY(reduced.retainedBytes() < 1000 * 4 * sizeof(double) + 1024);

        // Every line drawn one by one gives the same picture.
        QImage naive(1280, 700, QImage::Format_RGB32);
        naive.fill(Qt::white);
        {
            QPainter p(&naive);
            p.setPen(QPen(QColor(0, 0, 255), 1, Qt::SolidLine, Qt::SquareCap));
            for (std::size_t i = 0; i < n; ++i) {
                const double x = (80 + scale * double(i)) * 2;
                p.drawLine(QLineF(x, plot::kBottom * 2, x, plot::kMarkerTop * 2));
            }
        }
        QCOMPARE(reduced.image().convertToFormat(QImage::Format_RGB32), naive);
        QCOMPARE(ink(naive, QRect(0, 400, 1280, 1)), 1118 - 160 + 1);
    }

    // Only the same pixels in the same run of colour go: a red marker between two blue ones
    // in one column leaves the column blue, as drawing all three would.
    void aMarkerOverAnotherColourStays()
    {
        QtCanvas c(QSize(640, 350), 96);
        plot::drawMarker(c, 100, plot::kLightBlue);
        plot::drawMarker(c, 100, plot::kLightRed);
        QCOMPARE(c.image().pixel(100, 200), qRgb(255, 0, 0));
        plot::drawMarker(c, 100.2, plot::kLightBlue);
        QCOMPARE(c.image().pixel(100, 200), qRgb(0, 0, 255));
        QCOMPARE(c.operationCount(), std::size_t(3));
        // A longer upright line in a column already marked is other pixels: it stays.
        c.setForeColor(plot::kLightBlue);
        c.line(300, 10, 300, 340);
        c.line(300, 10, 300, 340);
        c.line(300, 5, 300, 340);
        QCOMPARE(c.image().pixel(300, 6), qRgb(0, 0, 255));
    }
};

VEZ_TEST(QtCanvasTest)
#include "qtcanvastest.moc"
