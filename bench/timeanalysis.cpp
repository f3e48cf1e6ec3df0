// The time analysis of a year of one-minute logger readings: per probe the statistics, the
// limits 15-25 degrees with their excursions and the 30-day rolling VEZ. Prints the times of
// its steps after the file's load and "seconds: X", the analysis itself (median of the runs),
// and the figures per probe as CSV for the comparison with the pandas reference.
//
//   bench_timeanalysis FILE [--runs N]
#include "engine/datagrid.h"
#include "engine/formula.h"
#include "engine/csvlayout.h"
#include "engine/parallel.h"
#include "engine/rowtimes.h"
#include "engine/series.h"
#include "engine/timeanalysis.h"
#include "source/csvload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_timeanalysis FILE [--runs N]\n");
        return 2;
    }
    int runs = 5;
    for (int i = 2; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0)
            runs = std::max(1, std::atoi(argv[i + 1]));

    vez::DataGrid grid;
    vez::CsvFormat format;
    auto t0 = Clock::now();
    // The load as vezcalc reads the file: the format, and the time stamps parsed on the way.
    if (!vez::loadCsvSource(grid, argv[1], {}, vez::NumberLocale{".", ""}, vez::DateOrder::Unknown, format)) {
        std::fprintf(stderr, "bench_timeanalysis: cannot load %s\n", argv[1]);
        return 1;
    }
    const double load = since(t0);
    const int rows = grid.rowsInUse(), columns = vez::CsvLayout::dataColumnCount(grid, format);
    const int labels = vez::CsvLayout::detectExclusion(grid, format), probes = columns - labels;

    t0 = Clock::now();
    const vez::RowTimes times = vez::rowTimes(grid, format, rows, vez::LocalZone("UTC"));
    const double timestamps = since(t0);
    if (!times.ok()) {
        std::fprintf(stderr, "bench_timeanalysis: row %d: no time in \"%s\"\n", times.badRow, times.badText.c_str());
        return 1;
    }
    vez::WorkerPool pool(int(std::max(1u, std::thread::hardware_concurrency())));
    t0 = Clock::now();
    const vez::SeriesContext ctx{grid, rows, false, format.numbers};
    const std::vector<vez::RowValues> values = vez::columnValues(ctx, labels + 1, probes, pool);
    std::vector<std::vector<double>> byRow(static_cast<size_t>(probes));
    for (int p = 0; p < probes; ++p)
        byRow[size_t(p)].assign(values[size_t(p)].value.begin() + 1, values[size_t(p)].value.end());
    const double conversion = since(t0);

    vez::TimeAnalysisOptions options;
    options.eOverR = vez::eOverR(83.144);
    options.limits = vez::Limits{15, 25};
    std::vector<vez::ProbeAnalysis> result(static_cast<size_t>(probes));
    std::vector<double> seconds;
    for (int run = 0; run < runs; ++run) {
        t0 = Clock::now();
        options.series.nominal = vez::nominalInterval(times.times);
        pool.run(probes, [&](int p) { result[size_t(p)] = vez::analyseProbe(times.times, byRow[size_t(p)], options); });
        seconds.push_back(since(t0));
    }

    std::printf("rows: %d, probes: %d, threads: %d\n", rows, probes, pool.size());
    std::printf("load %.3f s, timestamps %.3f s, cells to numbers %.3f s\n", load, timestamps, conversion);
    std::printf("probe,readings,min,max,mean,tw_mean,sd,vez_c,below_h,above_h,excursions,max_rolling_vez_c,max_rolling_end\n");
    for (int p = 0; p < probes; ++p) {
        const vez::ProbeAnalysis &a = result[size_t(p)];
        std::printf("%s,%zu,%.2f,%.2f,%.6f,%.6f,%.6f,%.6f,%.4f,%.4f,%zu,%.6f,%.0f\n",
                    std::string(grid.cell(labels + 1 + p, 0)).c_str(), a.stats.readings, a.stats.min, a.stats.max,
                    a.stats.mean, a.stats.timeWeightedMean, a.stats.sd, a.stats.vez.celsius,
                    a.limits->below.seconds / 3600, a.limits->above.seconds / 3600,
                    a.limits->below.count + a.limits->above.count, a.rolling.bestCelsius, a.rolling.bestEnd);
    }
    std::printf("seconds: %.4f\n", median(seconds));
    return 0;
}
