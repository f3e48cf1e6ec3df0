// A report's graph of long series keeps, per pixel column, only the highest and the lowest
// circle of each series. Its page rendered at 300 dpi must have ink over exactly the rows the
// full drawing's page has, in every pixel column, from a much smaller PDF.
#include "graphs/plotframe.h"
#include "graphs/plotgeometry.h"
#include "graphview/qtcanvas.h"
#include "report/graphlayout.h"
#include "report/recordreport.h"
#include "testregistry.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <cmath>
#include <memory>
#include <random>

using namespace RecordReport;

namespace {

// Three probes of `rows` one-minute readings: a daily cycle, noise, a few gaps and a spike.
std::vector<std::vector<double>> probes(size_t rows)
{
    std::mt19937 random(35);
    std::normal_distribution<double> noise(0.0, 0.3);
    std::vector<std::vector<double>> out(3, std::vector<double>(rows));
    for (size_t p = 0; p < out.size(); ++p)
        for (size_t i = 0; i < rows; ++i)
            out[p][i] = 20 + 2.0 * double(p) + 3 * std::sin(6.2831853 * double(i) / 1440 + double(p)) + noise(random);
    out[1][rows / 3] = 35;
    return out;
}

// The readings as the all-columns graph draws them (circles and a joining line per probe, the
// row averages as a wide line over them), without frame, grid and texts: in a column crossed
// by the frame or a grid line those would hide where the readings' ink ends.
std::function<void(Canvas &)> drawing(const std::vector<std::vector<double>> &columns, const std::vector<double> &averages)
{
    return [&columns, &averages](Canvas &c) {
        const vez::NumberLocale locale;
        const plot::Axis axis = plot::axisRange(35, 16, locale);
        const double scale = plot::xScale(double(averages.size()));
        for (size_t d = 0; d < columns.size(); ++d) {
            const std::vector<double> ys = plot::heights(axis, columns[d]);
            c.setForeColor(plot::columnColor(int(d) + 1));
            c.circles(plot::kLeft, scale, ys, 2);
            c.setLineWidth(1);
            c.polyline(plot::kLeft, scale, ys);
        }
        c.setLineWidth(3);
        c.setForeColor(plot::kLightRed);
        c.polyline(plot::kLeft, scale, plot::heights(axis, averages));
    };
}

QByteArray reportWith(const Graph &graph)
{
    Facts f;
    f.computed = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    FileRecord r;
    r.input.path = QStringLiteral("/data/probes.csv");
    r.graphs.push_back(graph);
    f.files.push_back(r);
    return pdf(f);
}

// The PDF's pages rendered at 300 dpi in grey.
std::vector<QImage> rendered(const QByteArray &pdf, QTemporaryDir &dir, const QString &name)
{
    QFile file(dir.filePath(name + ".pdf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    file.close();
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {"-r", "300", "-gray", file.fileName(), dir.filePath(name)});
    p.waitForFinished(120000);
    std::vector<QImage> pages;
    for (int n = 1;; ++n) {
        QImage page(dir.filePath(QStringLiteral("%1-%2.pgm").arg(name).arg(n)));
        if (page.isNull())
            page = QImage(dir.filePath(QStringLiteral("%1-%2.pgm").arg(name).arg(n, 2, 10, QLatin1Char('0'))));
        if (page.isNull())
            return pages;
        pages.push_back(page.convertToFormat(QImage::Format_Grayscale8));
    }
}

// Where two renderings of a page differ in a pixel column's drawn range, or "" where they do
// not. The page is cut into blocks at the rows blank in both (the graph is one block, each
// line of text another), and in each block every column's first and last inked row must agree.
QString rangeDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("pages of different sizes");
    const int w = a.width();
    std::vector<int> firstA, lastA, firstB, lastB;
    int top = -1;
    for (int y = 0; y <= a.height(); ++y) {
        const uchar *ra = y < a.height() ? a.constScanLine(y) : nullptr;
        const uchar *rb = y < a.height() ? b.constScanLine(y) : nullptr;
        bool blank = true;
        for (int x = 0; ra && x < w && blank; ++x)
            blank = ra[x] == 255 && rb[x] == 255;
        if (!blank) {
            if (top < 0) {
                top = y;
                firstA.assign(size_t(w), -1);
                lastA = firstB = lastB = firstA;
            }
            for (int x = 0; x < w; ++x) {
                if (ra[x] < 255) {
                    firstA[size_t(x)] = firstA[size_t(x)] < 0 ? y : firstA[size_t(x)];
                    lastA[size_t(x)] = y;
                }
                if (rb[x] < 255) {
                    firstB[size_t(x)] = firstB[size_t(x)] < 0 ? y : firstB[size_t(x)];
                    lastB[size_t(x)] = y;
                }
            }
            continue;
        }
        if (top < 0)
            continue;
        for (size_t x = 0; x < size_t(w); ++x)
            if (firstA[x] != firstB[x] || lastA[x] != lastB[x])
                return QStringLiteral("column %1 of rows %2..%3: ink %4..%5 against %6..%7")
                    .arg(x).arg(top).arg(y - 1).arg(firstA[x]).arg(lastA[x]).arg(firstB[x]).arg(lastB[x]);
        top = -1;
    }
    return {};
}

} // namespace

class ReportGraphTest : public QObject {
    Q_OBJECT
private slots:
    void denseSeriesKeepTheirInkPerColumn()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        // About a hundred readings per pixel column of the page.
        const std::vector<std::vector<double>> columns = probes(200'000);
        std::vector<double> averages(columns[0].size());
        for (size_t i = 0; i < averages.size(); ++i)
            averages[i] = (columns[0][i] + columns[1][i] + columns[2][i]) / 3;

        const Graph reduced = graph(QStringLiteral("All columns"), drawing(columns, averages));
        QVERIFY(reduced.canvas);
        auto canvas = std::make_shared<QtCanvas>(reduced.canvas->size(), reduced.canvas->dpi());
        GraphPageLayout page(*canvas);
        drawing(columns, averages)(page);
        const Graph full{QStringLiteral("All columns"), canvas, QString()};

        const QByteArray small = reportWith(reduced), whole = reportWith(full);
        QVERIFY2(small.size() * 5 < whole.size(), qPrintable(QStringLiteral("%1 against %2").arg(small.size()).arg(whole.size())));

        QTemporaryDir dir;
        const std::vector<QImage> a = rendered(small, dir, QStringLiteral("reduced"));
        const std::vector<QImage> b = rendered(whole, dir, QStringLiteral("full"));
        QVERIFY(a.size() >= 2);
        QCOMPARE(a.size(), b.size());
        for (size_t page = 0; page < a.size(); ++page) {
            const QString difference = rangeDifference(a[page], b[page]);
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("page %1, ").arg(page + 1) + difference));
        }
    }
};

VEZ_TEST(ReportGraphTest)
#include "reportgraphtest.moc"
