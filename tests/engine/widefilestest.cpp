// Files of odd shapes: rows of very different lengths and wide header-only files. The grid
// stores what the file holds, a column without data costs nothing, and one run starts its
// worker threads once.
#include "testregistry.h"

#include "engine/computerun.h"
#include "engine/datagrid.h"
#include "engine/parallel.h"
#include "engine/series.h"

#include <QTest>
#include <string>
#include <vector>

using namespace vez;

namespace {

// A loaded grid of ragged rows, as the delimited load hands it over: the header line with
// `headerFields` fields, then `rows` lines of one reading each.
DataGrid raggedGrid(int headerFields, int rows)
{
    std::string buffer;
    std::vector<uint32_t> offsets, rowStarts;
    auto cell = [&](const std::string &text) {
        offsets.push_back(uint32_t(buffer.size()));
        buffer += text;
    };
    rowStarts.push_back(0);
    for (int c = 1; c <= headerFields; ++c) {
        std::string name = "P";
        name += std::to_string(c);
        cell(name);
    }
    rowStarts.push_back(uint32_t(offsets.size()));
    for (int r = 1; r <= rows; ++r) {
        cell(std::to_string(20 + r % 7));
        rowStarts.push_back(uint32_t(offsets.size()));
    }
    offsets.push_back(uint32_t(buffer.size()));
    DataGrid g;
    g.assignLoadedRows(std::move(buffer), std::move(offsets), std::move(rowStarts), headerFields, 0);
    return g;
}

ComputeRequest request(const DataGrid &g)
{
    ComputeRequest rq;
    rq.grid = &g;
    rq.dataColumnCount = g.columnsInUse();
    rq.dataRowCount = g.rowsInUse();
    for (int c = 1; c <= rq.dataColumnCount; ++c)
        rq.columnItems.emplace_back(g.cell(c, 0));
    rq.buildDisplay = false;
    return rq;
}

} // namespace

class WideFilesTest : public QObject {
    Q_OBJECT
private slots:
    // A wide header over short rows: the rows are not padded to the header's width.
    void raggedRowsStoreWhatTheFileHolds()
    {
        const DataGrid g = raggedGrid(5000, 20000);
        QCOMPARE(g.columnsInUse(), 5000);
        QCOMPARE(g.rowsInUse(), 20000);
        QCOMPARE(g.cell(1, 7), std::string_view("20"));
        QCOMPARE(g.cell(2, 7), std::string_view());
        QCOMPARE(g.cell(5000, 0), std::string_view("P5000"));
        QCOMPARE(g.cellsInRow(0), 5000);
        QCOMPARE(g.cellsInRow(3), 1);
        QCOMPARE(g.lastRowInColumn(1), 20000);
        QCOMPARE(g.lastRowInColumn(2), 0);
        // About 25,000 cells of a few bytes: padding would be 100 million offsets.
        QVERIFY2(g.memoryBytes() < 1'000'000, std::to_string(g.memoryBytes()).c_str());
    }

    // Rows that do not fit their counts leave the grid empty.
    void inconsistentRowsAreRefused()
    {
        DataGrid g;
        g.assignLoadedRows("abc", {0, 1, 2, 3}, {0, 3}, 2, 0);  // three cells in a row of two
        QCOMPARE(g.columnsInUse(), 0);
        g.assignLoadedRows("abc", {0, 1, 2, 3}, {0, 1, 2}, 2, 0);  // the rows end before the cells
        QCOMPARE(g.columnsInUse(), 0);
        g.assignLoadedRows("abc", {0, 1, 2, 3}, {0, 1, 3}, 2, 0);
        QCOMPARE(g.cell(2, 1), std::string_view("c"));
    }

    // The columns past every line's end give no values at all, and the run stops at the first
    // of them (no data) having started no more threads than the pool's.
    void emptyColumnsCostNothing()
    {
        const DataGrid g = raggedGrid(20000, 3000);
        ComputeRequest rq = request(g);
        SeriesContext ctx{g, rq.dataRowCount, false, {}};
        WorkerPool pool(2);
        const std::vector<RowValues> values = columnValues(ctx, 1, 4, pool);
        QCOMPARE(values[0].value.size(), size_t(3001));
        QCOMPARE(values[1].value.size(), size_t(1));

        const long before = WorkerPool::threadsStarted();
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::NoData);
        QVERIFY(WorkerPool::threadsStarted() - before <= rq.threads - 1);
    }

    // A header line alone: no data, whatever its width.
    void headerOnlyLine()
    {
        const DataGrid g = raggedGrid(200000, 0);
        const ComputeOutcome out = runCompute(request(g));
        QCOMPARE(out.stop, StopKind::NoData);
    }

    // Row averages over ragged rows: a kept row that a later column does not reach is a
    // failure (type mismatch), as an empty cell in it is.
    void rowWalkOverRaggedRows()
    {
        const DataGrid g = raggedGrid(3, 12);
        ComputeRequest rq = request(g);
        rq.average = true;
        const ComputeOutcome out = runCompute(rq);
        QCOMPARE(out.stop, StopKind::Error);
        QCOMPARE(out.errorNumber, 13);
    }

    // The pool: every index once, the failure passed on, and the threads kept between loops.
    void poolRunsEveryIndexOnce()
    {
        WorkerPool pool(3);
        std::vector<int> hits(1000, 0);
        const long before = WorkerPool::threadsStarted();
        for (int round = 0; round < 50; ++round)
            pool.run(int(hits.size()), [&](int i) { ++hits[size_t(i)]; });
        QCOMPARE(WorkerPool::threadsStarted() - before, 2L);
        for (int h : hits)
            QCOMPARE(h, 50);
        bool thrown = false;
        try {
            pool.run(10, [](int i) {
                if (i == 7)
                    throw std::runtime_error("seven");
            });
        } catch (const std::runtime_error &) {
            thrown = true;
        }
        QVERIFY(thrown);
    }
};

VEZ_TEST(WideFilesTest)
#include "widefilestest.moc"
