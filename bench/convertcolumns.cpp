// The conversion of a loaded file's probe columns into codes by row, on its own: loads FILE
// (a delimited file, comma-separated, a header row) and converts columns FIRST .. LAST
// together, RUNS times on one thread, on two, and on one with a memo, printing the fastest and
// the median time of each. The file's load is not timed.
//
//   bench_convertcolumns FILE [FIRST LAST [RUNS]]     defaults: 3 10 21 (a year file's probes)
#include "engine/columnreadings.h"
#include "engine/parallel.h"
#include "source/delimitedload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_convertcolumns FILE [FIRST LAST [RUNS]]\n");
        return 2;
    }
    const int first = argc > 3 ? std::atoi(argv[2]) : 3;
    const int last = argc > 3 ? std::atoi(argv[3]) : 10;
    const int runs = std::max(1, argc > 4 ? std::atoi(argv[4]) : 21);
    vez::DataGrid grid;
    if (!vez::loadDelimitedText(grid, argv[1], ',', true)) {
        std::fprintf(stderr, "bench_convertcolumns: cannot load %s\n", argv[1]);
        return 1;
    }
    const vez::SeriesContext ctx{grid, grid.rowsInUse(), false, {}};
    // On one thread, on two, and on one with a memo of texts kept from run to run (as a summary
    // of many files keeps it).
    for (int threads : {1, 2, 0}) {
        vez::WorkerPool pool(std::max(threads, 1));
        vez::ReadingMemo memo;
        std::vector<double> ms;
        size_t values = 0;
        for (int run = 0; run < runs; ++run) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<vez::ColumnReadings> columns =
                vez::columnReadings(ctx, first, last - first + 1, pool, threads == 0 ? &memo : nullptr);
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            values = 0;
            for (const vez::ColumnReadings &c : columns)
                values += c.distinct.size();
        }
        std::sort(ms.begin(), ms.end());
        const char *how = threads == 0 ? "with a memo" : threads == 1 ? "1 thread   " : "2 threads  ";
        std::printf("%s: %.3f ms fastest, %.3f ms median (%d runs; %zu distinct values)\n", how, ms.front(),
                    ms[ms.size() / 2], runs, values);
    }
    return 0;
}
