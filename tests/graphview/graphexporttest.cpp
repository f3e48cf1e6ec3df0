/*
 * Checks exportPicture, which writes what a QtCanvas has drawn to a file whose kind follows the
 * name's suffix in any letter case: PNG, SVG or PDF. Each test draws the same small graph, exports
 * it and inspects the written bytes. An unknown suffix, no suffix or a missing folder must fail
 * and leave no file.
 */
#include "graphview/graphexport.h"
#include "graphview/qtcanvas.h"
#include "testregistry.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <vector>

namespace {

// A small graph: frame, a series with a gap, its points, a caption.
void drawGraph(QtCanvas &canvas)
{
    canvas.line(80, 28, 559, 28);
    canvas.line(80, 306.25, 559, 306.25);
    std::vector<double> ys(2000);
    for (std::size_t i = 0; i < ys.size(); ++i)
        ys[i] = 150 + double(i % 97);
    // A NaN reading splits the series, so the export has to handle a broken line and missing
    // circle.
    ys[700] = std::numeric_limits<double>::quiet_NaN();
    canvas.setForeColor(0xFF0000);
    // Spreads the 2000 values over the frame's 479 units, from x 80 to x 559.
    canvas.polyline(80, 479.0 / 1999, ys);
    canvas.circles(80, 479.0 / 1999, ys, 2);
    canvas.setForeColor(0);
    canvas.setFont(10, true);
    canvas.print(250, 322, "Temperature Reading Sequence");
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    // An unopenable file gives an empty array, which then fails the startsWith check.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class GraphExportTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheKindOfItsSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("start");
        // Each expected start is the file signature of its format.
        QTest::newRow("png") << "graph.png" << QByteArray("\x89PNG");
        QTest::newRow("PNG") << "GRAPH.PNG" << QByteArray("\x89PNG");
        QTest::newRow("svg") << "graph.svg" << QByteArray("<?xml");
        QTest::newRow("pdf") << "graph.Pdf" << QByteArray("%PDF");
    }
    void writesTheKindOfItsSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, start);
        QTemporaryDir dir;
        QtCanvas canvas(QSize(783, 447), 96);
        drawGraph(canvas);
        const QString path = dir.filePath(name);
        QVERIFY(exportPicture(canvas, path));
        const QByteArray bytes = contents(path);
        QVERIFY2(bytes.startsWith(start), bytes.left(16).constData());
        // More than 500 bytes shows that a drawing followed the header.
        QVERIFY(bytes.size() > 500);
    }

    // The same drawing in every format: the PNG is the picture, the SVG holds its text.
    void vectorReplaysTheSameDrawing()
    {
        QTemporaryDir dir;
        QtCanvas canvas(QSize(783, 447), 96);
        drawGraph(canvas);
        QVERIFY(exportPicture(canvas, dir.filePath(QStringLiteral("g.png"))));
        QVERIFY(exportPicture(canvas, dir.filePath(QStringLiteral("g.svg"))));
        // Read back as RGB32, the PNG must match the canvas image pixel for pixel.
        QCOMPARE(QImage(dir.filePath(QStringLiteral("g.png"))).convertToFormat(QImage::Format_RGB32), canvas.image());
        const QByteArray svg = contents(dir.filePath(QStringLiteral("g.svg")));
        QVERIFY(svg.contains("Temperature Reading Sequence"));
        QVERIFY(svg.contains("viewBox=\"0 0 783 447\""));
    }

    void failsWithoutWriting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("unknown suffix") << "graph.txt";
        QTest::newRow("no suffix") << "graph";
        QTest::newRow("missing folder") << "missing/graph.png";
    }
    void failsWithoutWriting()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QtCanvas canvas(QSize(200, 100), 96);
        drawGraph(canvas);
        QVERIFY(!exportPicture(canvas, dir.filePath(name)));
        // A failed export must leave no partial file behind.
        QVERIFY(!QFile::exists(dir.filePath(name)));
    }
};

VEZ_TEST(GraphExportTest)
#include "graphexporttest.moc"
