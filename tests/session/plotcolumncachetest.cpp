// The graphs' converted columns: converted once, kept per unit, dropped with the file.
#include "testregistry.h"

#include "session/plotcolumncache.h"

#include <QTest>
#include <cmath>

namespace {

vez::DataGrid grid(const std::vector<std::vector<std::string>> &rows)
{
    vez::DataGrid g;
    for (size_t r = 0; r < rows.size(); ++r)
        for (size_t c = 0; c < rows[r].size(); ++c)
            g.setCell(int(c) + 1, int(r), rows[r][c]);
    return g;
}

} // namespace

class PlotColumnCacheTest : public QObject {
    Q_OBJECT
private slots:
    // A column asked for converts the missing ones around it; a column kept from the run is
    // used as it is, not converted again (its value here differs from the cell on purpose).
    void keptColumnsAreNotConvertedAgain()
    {
        const vez::DataGrid g = grid({{"A", "B", "C"}, {"20", "21", "77"}, {"22", "23", "86"}});
        const vez::SeriesContext celsius{g, 2, false, {}};
        session::PlotColumnCache cache;
        vez::PlotColumn kept;
        kept.col = 2;
        kept.plain = {NAN, 99, 99};
        kept.min = kept.max = 99;
        cache.keep({kept}, false);
        QCOMPARE(cache.column(celsius, 1, 3, 1).value(1), 20.0f);
        QCOMPARE(cache.column(celsius, 1, 3, 2).max, 99.0);
        QCOMPARE(cache.column(celsius, 1, 3, 3).max, 86.0);
    }

    // "Data in °F" changed: every column is converted again under the new unit.
    void aChangeOfUnitConvertsAfresh()
    {
        const vez::DataGrid g = grid({{"A"}, {"77"}, {"86"}});
        session::PlotColumnCache cache;
        QCOMPARE(cache.column(vez::SeriesContext{g, 2, false, {}}, 1, 1, 1).max, 86.0);
        QCOMPARE(cache.column(vez::SeriesContext{g, 2, true, {}}, 1, 1, 1).max, 30.0);
        cache.forget();
        QCOMPARE(cache.column(vez::SeriesContext{g, 2, true, {}}, 1, 1, 1).min, 25.0);
    }
};

VEZ_TEST(PlotColumnCacheTest)
#include "plotcolumncachetest.moc"
