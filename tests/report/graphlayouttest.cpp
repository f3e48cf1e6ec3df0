// The graph on the printed page: the legend right of the axis numbers and its names whole or
// shortened before their unit, the caption lines one under one above the frame.
#include "graphs/plotgeometry.h"
#include "graphs/recordingcanvas.h"
#include "report/graphlayout.h"
#include "testregistry.h"

#include <QTest>
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

class GraphLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void legendNamesShortenedBeforeTheirUnit_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fits") << "Fridge 1 [\u00B0C]" << "Fridge 1 [\u00B0C]";
        QTest::newRow("unit kept") << "Freezer door in the cold room [\u00B0C]" << "Freezer door\u2026 [\u00B0C]";
        QTest::newRow("no unit") << "Freezer door in the cold room" << "Freezer door in t\u2026";
        QTest::newRow("unit too long") << "Room [a unit far too long to keep]" << "Room [a unit far\u2026";
    }
    void legendNamesShortenedBeforeTheirUnit()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const QString got = QString::fromStdString(GraphPageLayout::shortened(name.toStdString(), 18));
        QCOMPARE(got, shown);
        QVERIFY(got.size() <= 18);
    }

    // A series in pieces is moved onto the page as the whole series is.
    void piecesMoveAsTheWholeSeries()
    {
        const std::vector<double> ys{30, 100.5, std::numeric_limits<double>::quiet_NaN(), 306.25};
        const SeriesPieces pieces{ys.size(), [&](size_t from, std::span<double> out) {
                                      std::copy_n(ys.begin() + std::ptrdiff_t(from), out.size(), out.begin());
                                  }};
        RecordingCanvas whole, inPieces;
        GraphPageLayout a(whole), b(inPieces);
        a.circles(plot::kLeft, 2.5, ys, 2);
        a.polyline(plot::kLeft, 2.5, ys);
        b.circlesPieces(plot::kLeft, 2.5, pieces, 2);
        b.polylinePieces(plot::kLeft, 2.5, pieces);
        QCOMPARE(inPieces.ops.size(), size_t(2));
        for (size_t i = 0; i < 2; ++i) {
            const RecordingCanvas::Op &w = whole.ops[i], &p = inPieces.ops[i];
            QCOMPARE(p.kind, w.kind);
            QCOMPARE(p.x1, w.x1);
            QCOMPARE(p.x2, w.x2);
            QCOMPARE(p.y2, w.y2);
            QCOMPARE(p.ys.size(), w.ys.size());
            for (size_t k = 0; k < w.ys.size(); ++k)
                QVERIFY(p.ys[k] == w.ys[k] || (std::isnan(p.ys[k]) && std::isnan(w.ys[k])));
        }
        QVERIFY(inPieces.ops[0].ys[0] != ys[0]);  // moved at all
    }

    void legendAndCaptionsClearOfTheFrame()
    {
        RecordingCanvas rec;
        GraphPageLayout page(rec);
        page.setFont(10, true);
        page.print(85, 1, "Temperature Profile for All Columns (18.3-32.8\xC2\xBA" "C)");
        page.print(85, 11, "File: a\xC2\xBA.csv");
        page.print(85, 28, "KALORIX II. Version 2.0.");
        page.print(plot::kRight, 100, " 34");               // an axis number right of the frame
        page.print(plot::kLegendTextX, plot::kTop, "Freezer door in the cold room [\xC2\xB0" "C]");
        page.line(plot::kLeft, plot::kTop, plot::kRight, plot::kTop);  // the frame's top
        const auto prints = rec.of(RecordingCanvas::Kind::Print);
        QCOMPARE(prints.size(), size_t(5));
        const double frameTop = rec.ops.back().y1;
        // A line of 10-point text is about 12 units high at any size of the picture.
        QVERIFY(prints[1]->y1 - prints[0]->y1 >= 12);
        QVERIFY(prints[2]->y1 - prints[1]->y1 >= 12);
        QVERIFY(frameTop - prints[2]->y1 >= 12);
        QCOMPARE(prints[0]->text, std::string("Temperature Profile for All Columns (18.3-32.8\xC2\xB0" "C)"));
        QCOMPARE(prints[1]->text, std::string("File: a\xC2\xBA.csv"));
        // Three characters of an axis number take some 20 units; the legend starts beyond.
        QVERIFY(prints[4]->x1 - prints[3]->x1 >= 40);
        QVERIFY(prints[4]->x1 < plot::kUserWidth - 90);  // room for its 18 characters
        QCOMPARE(QString::fromStdString(prints[4]->text), QString("Freezer door\u2026 [\u00B0C]"));
    }
};

VEZ_TEST(GraphLayoutTest)
#include "graphlayouttest.moc"
