// Drawing a year-long all-columns graph: eight probes of 525,600 one-minute readings, each as
// points and joining lines in its colour, with a width-3 row-average line over them, onto a
// 1300 x 700 pixel picture, by the program's own all-columns drawing. Prints the median time of a few runs ("seconds: X") and what the
// picture keeps. With --export DIR it also writes the picture as PNG, SVG and PDF and prints
// their sizes and times.
#include "graphs/allcolumnsgraph.h"
#include "graphview/graphexport.h"
#include "graphview/qtcanvas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

constexpr std::size_t rows = 525600;
constexpr int probes = 8;
constexpr double gap = std::numeric_limits<double>::quiet_NaN();

// Degrees per probe: a daily cycle, a slow drift, noise in hundredths, a few excursions above
// 30 degrees and now and then a missed reading.
std::vector<std::vector<double>> yearOfReadings()
{
    std::mt19937 rng(20260101);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::normal_distribution<double> noise(0.0, 0.08), drift(0.0, 0.35);
    std::vector<std::vector<double>> series(probes, std::vector<double>(rows));
    for (auto &t : series) {
        const double level = 21 + 2 * uniform(rng), swing = 2 + 1.5 * uniform(rng), phase = 6.283 * uniform(rng);
        double knot = drift(rng), next = drift(rng);
        for (std::size_t i = 0; i < rows; ++i) {
            if (i % 60 == 0) {
                knot = next;
                next = drift(rng);
            }
            const double d = knot + (next - knot) * double(i % 60) / 60.0;
            t[i] = std::round((level + swing * std::sin(6.283 * double(i) / 1440 + phase) + d + noise(rng)) * 100) / 100;
        }
        for (int e = 0; e < 4; ++e) {
            const std::size_t start = std::size_t(uniform(rng) * double(rows - 200));
            for (std::size_t k = 0; k < 90; ++k)
                t[start + k] = std::max(t[start + k], 30.5 + 3 * std::sin(3.1416 * double(k) / 90));
        }
    }
    for (std::size_t i = 1234; i < rows; i += 2500)
        for (auto &t : series)
            t[i] = gap;
    return series;
}

// The row averages the main window lists, one per row that has readings.
std::vector<double> rowAverages(const std::vector<std::vector<double>> &degrees)
{
    std::vector<double> out;
    out.reserve(rows);
    for (std::size_t i = 0; i < rows; ++i) {
        if (std::isnan(degrees[0][i]))
            continue;  // missed readings come as whole rows
        double sum = 0;
        for (const auto &t : degrees)
            sum += t[i];
        out.push_back(sum / probes);
    }
    return out;
}

// The program's own all-columns graph: each probe's readings (missed ones left out, as the
// window hands them over), the row averages over them, legends, captions, frame and grid.
void drawAllColumns(QtCanvas &canvas, const std::vector<std::vector<double>> &degrees,
                    const std::vector<double> &averages, const plot::ReadingRange &range)
{
    const vez::NumberLocale locale{};
    plot::AllColumnsGraph g;
    g.columns = probes;
    g.series = [&degrees](int d, std::vector<double> &out) {
        for (const double t : degrees[std::size_t(d - 1)])
            if (!std::isnan(t))
                out.push_back(t);
    };
    for (int p = 1; p <= probes; ++p)
        g.headers.push_back("Probe " + std::to_string(p));
    g.captions.line2 = "File: year.csv";
    g.captions.dateLine = "Thursday, 1 January 2026";
    g.axis = plot::axisRange(range.max, range.min, locale);
    g.averages = averages;
    g.line1 = [&](long n) { return plot::allColumnsCaption(n, range, locale); };
    canvas.clear();
    plot::drawAllColumns(canvas, g, locale);
    canvas.image();  // into pixels: what the window shows
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString exportDir;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--export") && i + 1 < argc)
            exportDir = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: bench_graphdraw [--runs N] [--export DIR]\n");
            return 2;
        }
    }

    const std::vector<std::vector<double>> degrees = yearOfReadings();
    const std::vector<double> averages = rowAverages(degrees);
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const auto &t : degrees)
        for (const double x : t)
            if (!std::isnan(x)) {
                lo = std::min(lo, x);
                hi = std::max(hi, x);
            }
    const plot::ReadingRange range = plot::makeRange(hi, lo, false, {});
    QtCanvas canvas(QSize(1300, 700), 96);
    std::vector<double> times;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer clock;
        clock.start();
        drawAllColumns(canvas, degrees, averages, range);
        times.push_back(clock.nsecsElapsed() / 1e9);
    }
    std::printf("all columns, %d probes x %zu readings onto 1300 x 700 pixels, %d runs\n", probes, rows, runs);
    std::printf("picture keeps %zu operations, %.1f KB\n", canvas.operationCount(), canvas.retainedBytes() / 1024.0);
    std::printf("seconds: %.3f\n", median(times));

    if (!exportDir.isEmpty()) {
        QDir().mkpath(exportDir);
        for (const char *suffix : {"png", "svg", "pdf"}) {
            const QString path = QDir(exportDir).filePath(QStringLiteral("allcolumns.") + QLatin1String(suffix));
            QElapsedTimer clock;
            clock.start();
            const bool ok = exportPicture(canvas, path);
            std::printf("export %s: %s, %.3f s, %.1f KB\n", suffix, ok ? "ok" : "FAILED", clock.nsecsElapsed() / 1e9,
                        QFileInfo(path).size() / 1024.0);
        }
    }
    return 0;
}
