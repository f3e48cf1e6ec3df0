// Loads a year of one-minute logger readings (525,600 rows x 10 columns) into a DataGrid with
// the delimited-text load and prints the load time (median of 3) and the peak resident size
// against the file size.
//
//   bench_gridload [FILE]     without FILE a file is generated in the temp folder
#include "engine/datagrid.h"
#include "peakrss.h"
#include "source/delimitedload.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// 365 days of 1,440 minutes give 525,600 rows, and the month table below has no leap day, so the
// rows run exactly from 01/01 through 12/31.
const int yearRows = 525600;

// "Date,Time,Probe 1..Probe 8", dates 01/01/2026 on, times 00:00 on, readings like 21.37.
bool generate(const std::string &path)
{
    // Binary mode writes the explicit "\r\n" line ends as they are on every platform.
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    std::fputs("Date,Time,Probe 1,Probe 2,Probe 3,Probe 4,Probe 5,Probe 6,Probe 7,Probe 8\r\n", f);
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // A fixed seed makes every generated file identical, so times from different runs compare.
    unsigned seed = 12345;
    int month = 0, day = 1;
    for (int row = 0; row < yearRows; ++row) {
        const int minute = row % 1440;
        // The day advances only at each midnight after the first row and wraps into the next month
        // past its length; row 44,640 (31 × 1,440) becomes 02/01.
        if (row > 0 && minute == 0 && ++day > monthDays[month]) {
            day = 1;
            ++month;
        }
        std::fprintf(f, "%02d/%02d/2026,%02d:%02d", month + 1, day, minute / 60, minute % 60);
        for (int probe = 0; probe < 8; ++probe) {
            // A linear congruential step whose unsigned arithmetic wraps modulo 2^32.
            seed = seed * 1103515245u + 12345u;
            // (seed >> 8) % 800 lies in 0..799, so each probe reads 18.00 plus up to 7.99 plus
            // 0.10 per probe; 2137 hundredths print as "21.37".
            const int hundredths = 1800 + int((seed >> 8) % 800) + probe * 10;
            std::fprintf(f, ",%d.%02d", hundredths / 100, hundredths % 100);
        }
        std::fputs("\r\n", f);
    }
    // The result of fclose is checked too, so a failure to flush buffered rows still counts as a
    // failed write.
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char **argv)
{
    std::string path;
    bool generated = false;
    if (argc > 1) {
        path = argv[1];
    } else {
        path = (std::filesystem::temp_directory_path() / "bench_gridload_year.csv").string();
        std::printf("generating %s ...\n", path.c_str());
        if (!generate(path)) {
            std::fprintf(stderr, "bench_gridload: cannot write %s\n", path.c_str());
            return 2;
        }
        generated = true;
    }
    std::error_code ec;
    // The error_code overload reports a missing or unreadable file without throwing.
    const auto fileBytes = std::filesystem::file_size(path, ec);
    if (ec) {
        std::fprintf(stderr, "bench_gridload: cannot read %s\n", path.c_str());
        return 2;
    }

    // The idle figure is read before the grid exists; the later peak is a high-water mark, so the
    // difference is what the loads add.
    const long long idleRss = peakRssBytes();
    vez::DataGrid grid;
    std::vector<double> seconds;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        if (!vez::loadDelimitedText(grid, path, ',', true)) {
            std::fprintf(stderr, "bench_gridload: the load failed\n");
            return 1;
        }
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const long long peakRss = peakRssBytes();
    // With three sorted times, seconds[1] is the median and the ends are the fastest and the
    // slowest.
    std::sort(seconds.begin(), seconds.end());

    const double mb = 1024.0 * 1024.0;
    std::printf("file:          %s\n", path.c_str());
    std::printf("file size:     %.1f MB\n", double(fileBytes) / mb);
    std::printf("grid:          %d columns x %d rows in use\n", grid.columnsInUse(), grid.rowsInUse());
    std::printf("load time:     %.3f s (median of 3; %.3f .. %.3f)\n", seconds[1], seconds.front(), seconds.back());
    std::printf("cell storage:  %.1f MB (%.2f x file)\n", double(grid.memoryBytes()) / mb,
                double(grid.memoryBytes()) / double(fileBytes));
    // peakRssBytes gives 0 where the platform does not say, and then the line is left out.
    if (peakRss > 0)
        std::printf("peak RSS:      %.1f MB, %.1f MB above idle (%.2f x file)\n", double(peakRss) / mb,
                    double(peakRss - idleRss) / mb, double(peakRss - idleRss) / double(fileBytes));
    // Only a file this run generated is removed; a removal error is ignored.
    if (generated)
        std::filesystem::remove(path, ec);
    return 0;
}
