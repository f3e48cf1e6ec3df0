// The compute run on random files against a plain computation written the obvious way: each
// cell read on its own (from_chars, the general format for a pair's midpoint and for degrees F),
// each term exp(-EoverR / (v + 273.1)) computed for its row, each sum added in row order. The
// converted readings, the sums and the results table must agree to the last bit. Files: values
// with 0 to 3 decimals, negative ones, gaps, blank cells, low/high pairs, degrees F, and a
// column of more distinct values than a 16-bit code tells.
#include "testregistry.h"

#include "engine/columnreadings.h"
#include "engine/computerun.h"
#include "engine/formula.h"
#include "engine/parallel.h"
#include "engine/termsums.h"
#include "source/delimitedload.h"

#include <QTest>
#include <algorithm>
#include <bit>
#include <limits>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace vez;

namespace {

struct RandomFile {
    std::string text;
    int columns = 0;  // data columns after the label column
    int rows = 0;
};

// A reading with 0 to 3 decimals from -5 to 30 degrees; `wide`: three decimals from 0 to 100
// (a hundred thousand distinct texts).
std::string reading(std::mt19937_64 &g, bool wide)
{
    const int decimals = wide ? 3 : int(g() % 4);
    const long unit = long(std::pow(10, decimals));
    const long v = wide ? long(g() % 100000) : long(g() % uint64_t(35 * unit)) - 5 * unit;
    const long a = std::labs(v);
    char buf[64];
    if (decimals == 0)
        std::snprintf(buf, sizeof buf, "%s%ld", v < 0 ? "-" : "", a);
    else
        std::snprintf(buf, sizeof buf, "%s%ld.%0*ld", v < 0 ? "-" : "", a / unit, decimals, a % unit);
    return buf;
}

// How many values the columns before a wide one hold.
enum class Spread {
    Mixed,     // 0 to 3 decimals from -5 to 30: thousands
    Few,       // one decimal from 20 to 30: a hundred
    Eighths,   // one decimal, each eighth of the rows its own ten degrees: a hundred each,
               // eight hundred in all
};

std::string fewReading(std::mt19937_64 &g, int from)
{
    const long v = long(g() % 100);
    return std::to_string(from + v / 10) + "." + std::to_string(v % 10);
}

RandomFile randomFile(uint64_t seed, int rows, bool pairs, bool wideColumn, Spread spread = Spread::Mixed)
{
    std::mt19937_64 g(seed);
    RandomFile f;
    f.columns = wideColumn ? 4 : 3;
    f.rows = rows;
    f.text = "Label";
    for (int c = 1; c <= f.columns; ++c) {
        f.text += ",P";
        f.text += std::to_string(c);
    }
    f.text += "\r\n";
    for (int r = 1; r <= rows; ++r) {
        f.text += 'r';
        f.text += std::to_string(r);
        for (int c = 1; c <= f.columns; ++c) {
            f.text += ',';
            const uint64_t roll = g() % 100;
            const bool wide = wideColumn && c == f.columns;
            if (roll < 4)
                continue;  // a gap
            if (roll < 6) {
                f.text += "  ";  // blanks only: a gap too
            } else if (pairs && roll < 12) {
                f.text += reading(g, false);
                f.text += " / ";
                f.text += reading(g, false);
            } else {
                if (roll < 14)
                    f.text += ' ';
                if (wide || spread == Spread::Mixed)
                    f.text += reading(g, wide);
                else
                    f.text += fewReading(g, spread == Spread::Few ? 20 : 10 * int(int64_t(r - 1) * 8 / rows));
            }
        }
        f.text += (g() % 3 == 0) ? "\n" : "\r\n";
    }
    return f;
}

double plainNumber(std::string_view t)
{
    double v = 0;
    const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
    if (res.ec != std::errc() || res.ptr != t.data() + t.size())
        throw std::runtime_error("no number: " + std::string(t));
    return v;
}

std::string_view trimmed(std::string_view t)
{
    while (!t.empty() && t.front() == ' ')
        t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ')
        t.remove_suffix(1);
    return t;
}

// Written in the general format and read back, as the program's texts carry a value.
double throughText(double v) { return plainNumber(formatGeneralByCharconv(v)); }

// The reading of one cell, the plain way; nullopt for no reading.
std::optional<double> plainReading(std::string_view cell, bool inF)
{
    const std::string_view t = trimmed(cell);
    if (t.empty())
        return std::nullopt;
    const size_t slash = t.find('/');
    if (slash != std::string_view::npos)
        return throughText((plainNumber(trimmed(t.substr(0, slash))) + plainNumber(trimmed(t.substr(slash + 1)))) / 2);
    const double v = plainNumber(t);
    return inF ? throughText((v - 32) * 5 / 9) : v;
}

// Column c's cells, row by row, straight from the file's text.
std::vector<std::optional<double>> plainColumn(const RandomFile &f, int c, bool inF)
{
    std::vector<std::optional<double>> out(1);
    size_t at = f.text.find('\n') + 1;
    while (at < f.text.size()) {
        size_t end = f.text.find('\n', at);
        std::string_view line(f.text.data() + at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        for (int k = 0; k < c; ++k)
            line.remove_prefix(line.find(',') + 1);
        out.push_back(plainReading(line.substr(0, line.find(',')), inF));
        at = end + 1;
    }
    return out;
}

std::vector<double> sweepEnergies()
{
    std::vector<double> eors;
    const double step = 83.144 / 4;
    for (int i = 1; i <= 8; ++i)
        eors.push_back((i * step) / kGasConstant);
    return eors;
}

double plainSum(const std::vector<std::optional<double>> &values, double eor, int k)
{
    double s = 0;
    for (size_t r = size_t(k) + 1; r < values.size(); r += size_t(k) + 1)
        if (values[r])
            s += std::exp(-eor / (*values[r] + 273.1));
    return s;
}

long plainCount(const std::vector<std::optional<double>> &values, int k)
{
    long n = 0;
    for (size_t r = size_t(k) + 1; r < values.size(); r += size_t(k) + 1)
        n += values[r] ? 1 : 0;
    return n;
}

bool sameBits(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

} // namespace

class ComputeExactnessTest : public QObject {
    Q_OBJECT
private slots:
    void againstPlainComputation_data()
    {
        QTest::addColumn<quint64>("seed");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pairs");
        QTest::addColumn<bool>("inF");
        QTest::addColumn<bool>("wideColumn");
        QTest::addColumn<int>("spread");
        QTest::addColumn<bool>("byteCodes");  // the columns before a wide one, converted on two threads
        const int mixed = int(Spread::Mixed), few = int(Spread::Few), eighths = int(Spread::Eighths);
        QTest::newRow("readings, gaps") << quint64(1) << 5000 << false << false << false << mixed << false;
        QTest::newRow("readings, gaps, pairs") << quint64(2) << 7919 << true << false << false << mixed << false;
        QTest::newRow("degrees F") << quint64(3) << 6000 << false << true << false << mixed << false;
        QTest::newRow("a column of too many values for a code")
            << quint64(4) << 150000 << true << false << true << mixed << false;
        QTest::newRow("few rows") << quint64(5) << 11 << true << false << false << mixed << false;
        // Codes in bytes: a long column of few values; one whose later rows bring values that no
        // longer fit a byte; a column of few values beside one of too many for a code.
        QTest::newRow("few values") << quint64(6) << 70000 << false << false << false << few << true;
        QTest::newRow("more values later") << quint64(8) << 80000 << false << false << false << eighths << false;
        QTest::newRow("few values beside too many")
            << quint64(9) << 150000 << false << false << true << few << true;
    }
    void againstPlainComputation()
    {
        QFETCH(quint64, seed);
        QFETCH(int, rows);
        QFETCH(bool, pairs);
        QFETCH(bool, inF);
        QFETCH(bool, wideColumn);
        QFETCH(int, spread);
        QFETCH(bool, byteCodes);
        const RandomFile f = randomFile(seed, rows, pairs, wideColumn, Spread(spread));
        DataGrid grid;
        QVERIFY(loadDelimitedBytes(grid, f.text, ',', true));
        QCOMPARE(grid.rowsInUse(), rows);

        // The converted readings, row by row.
        const SeriesContext ctx{grid, rows, inF, {}};
        WorkerPool pool(2);
        const std::vector<ColumnReadings> converted = columnReadings(ctx, 2, f.columns, pool);
        std::vector<std::vector<std::optional<double>>> plain;
        for (int c = 1; c <= f.columns; ++c)
            plain.push_back(plainColumn(f, c, inF));
        QCOMPARE(converted.back().isPlain, wideColumn);
        QCOMPARE(converted.front().code.narrow(), byteCodes);
        for (int c = 0; c < f.columns; ++c) {
            const ColumnReadings &got = converted[size_t(c)];
            QVERIFY(got.failRows.empty());
            QCOMPARE(got.size(), plain[size_t(c)].size());
            for (size_t r = 1; r < got.size(); ++r) {
                const std::optional<double> &want = plain[size_t(c)][r];
                QCOMPARE(got.hasReading(r), want.has_value());
                if (want && !sameBits(got.value(r), *want))
                    QFAIL(qPrintable(QStringLiteral("column %1, row %2: %3, plainly %4")
                                         .arg(c + 1).arg(r).arg(got.value(r), 0, 'g', 17).arg(*want, 0, 'g', 17)));
            }
            // Every data set's readings, counted at once.
            long counts[10] = {};
            dataSetCounts(got, 0, 9, counts);
            for (int k = 0; k < 10; ++k) {
                long want = 0;
                for (size_t r = size_t(k) + 1; r < plain[size_t(c)].size(); r += size_t(k) + 1)
                    want += plain[size_t(c)][r].has_value() ? 1 : 0;
                QCOMPARE(counts[k], want);
            }
        }

        // The same on one thread: the rows in one part.
        WorkerPool one(1);
        const std::vector<ColumnReadings> onOne = columnReadings(ctx, 2, f.columns, one);
        for (int c = 0; c < f.columns; ++c) {
            const ColumnReadings &got = onOne[size_t(c)], &want = converted[size_t(c)];
            QCOMPARE(got.size(), want.size());
            for (size_t r = 1; r < got.size(); ++r)
                if (got.hasReading(r) != want.hasReading(r) || (got.hasReading(r) && !sameBits(got.value(r), want.value(r))))
                    QFAIL(qPrintable(QStringLiteral("on one thread: column %1, row %2").arg(c + 1).arg(r)));
        }

        // The same on one thread with a memo of cell texts kept over every case in turn (as a
        // summary keeps it over its files): earlier files' texts, other reading rules (degrees F
        // pass it by), a memo that fills up. The very same readings.
        static ReadingMemo memo;
        const std::vector<ColumnReadings> viaMemo = columnReadings(ctx, 2, f.columns, one, &memo);
        for (int c = 0; c < f.columns; ++c) {
            const ColumnReadings &got = viaMemo[size_t(c)];
            QCOMPARE(got.size(), plain[size_t(c)].size());
            for (size_t r = 1; r < got.size(); ++r) {
                const std::optional<double> &want = plain[size_t(c)][r];
                QCOMPARE(got.hasReading(r), want.has_value());
                if (want && !sameBits(got.value(r), *want))
                    QFAIL(qPrintable(QStringLiteral("with the memo: column %1, row %2").arg(c + 1).arg(r)));
            }
            // Its codes may be the memo's: the terms come from the memo's table (kept while the
            // energies stay, made anew when they change), and a graph's range is of the values
            // the column holds, not of every value the memo knows.
            double low = std::numeric_limits<double>::infinity(), high = -low;
            for (const std::optional<double> &v : plain[size_t(c)])
                if (v) {
                    low = std::min(low, *v);
                    high = std::max(high, *v);
                }
            const PlotColumn graphed = plotColumn(c + 2, got);
            if (low <= high) {
                QCOMPARE(graphed.min, low);
                QCOMPARE(graphed.max, high);
            }
            for (const std::vector<double> &energies : {std::vector<double>{sweepEnergies()[3]}, sweepEnergies()}) {
                std::vector<double> sums(energies.size() * 10);
                termSums(got, energies, 0, 9, sums.data());
                for (size_t e = 0; e < energies.size(); ++e)
                    for (int k = 0; k < 10; ++k)
                        QVERIFY2(sameBits(sums[e * 10 + size_t(k)], plainSum(plain[size_t(c)], energies[e], k)),
                                 qPrintable(QStringLiteral("with the memo: column %1, energy %2, data set %3")
                                                .arg(c + 1).arg(e).arg(k)));
            }
        }

        // The sums of every energy of a sweep and every data set.
        const std::vector<double> eors = sweepEnergies();
        for (int c = 0; c < f.columns; ++c) {
            std::vector<double> sums(eors.size() * 10);
            termSums(converted[size_t(c)], eors, 0, 9, sums.data());
            for (size_t e = 0; e < eors.size(); ++e)
                for (int k = 0; k < 10; ++k)
                    QVERIFY2(sameBits(sums[e * 10 + size_t(k)], plainSum(plain[size_t(c)], eors[e], k)),
                             qPrintable(QStringLiteral("column %1, energy %2, data set %3").arg(c + 1).arg(e).arg(k)));
        }

        // The whole results table of --all-data-sets --sweep.
        ComputeRequest rq;
        rq.grid = &grid;
        rq.dataColumnCount = grid.columnsInUse();
        rq.dataRowCount = rows;
        rq.exclusionCount = 1;
        for (int c = 1; c <= f.columns; ++c)
            rq.columnItems.push_back(std::string(grid.cell(c + 1, 0)));
        rq.allDataSets = true;
        rq.sweep = true;
        rq.dataInF = inF;
        rq.buildDisplay = false;
        const ComputeOutcome out = runCompute(rq);
        bool everySetHasReadings = true;
        for (const auto &column : plain)
            for (int k = 0; k < 10; ++k)
                everySetHasReadings = everySetHasReadings && plainCount(column, k) > 0;
        if (!everySetHasReadings) {
            QCOMPARE(int(out.stop), int(StopKind::NoData));  // a data set of a few rows may hold only gaps
            return;
        }
        QCOMPARE(int(out.stop), int(StopKind::None));
        for (size_t e = 0; e < eors.size(); ++e) {
            for (int c = 0; c < f.columns; ++c) {
                const std::vector<std::string> &line = out.table[e * size_t(f.columns) + size_t(c)];
                for (int k = 0; k < 10; ++k) {
                    const double mean = plainSum(plain[size_t(c)], eors[e], k) / double(plainCount(plain[size_t(c)], k));
                    const VezResult want = vezFromMean(eors[e], mean, Plausibility::Skip);
                    QCOMPARE(QString::fromStdString(line[size_t(k) + 1]),
                             QString::fromStdString(formatGeneralByCharconv(want.celsiusRounded)));
                }
            }
        }
    }

    // Long columns of texts that look alike, converted together on one thread and on two (each
    // part long enough to look plain decimal texts up by their digits, the one part long enough
    // for texts of five digits): every row gives what its own text reads as, under a decimal
    // point and a decimal comma, in degrees C and F. The first text of each column sets the
    // shape read quickest.
    void alikeTextsAgainstEachCell_data()
    {
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<bool>("inF");
        QTest::newRow("decimal point") << QStringLiteral(".") << false;
        QTest::newRow("decimal comma") << QStringLiteral(",") << false;
        QTest::newRow("decimal point, degrees F") << QStringLiteral(".") << true;
        QTest::newRow("decimal comma, degrees F") << QStringLiteral(",") << true;
    }
    void alikeTextsAgainstEachCell()
    {
        QFETCH(QString, decimal);
        QFETCH(bool, inF);
        const std::vector<std::string> alike = {
            "20.7", "20.70", "020.7", "20,7", "20,70", "020,7", "-20.7", "-20,7", "2.07", "207", "0207", "-0",
            "0", "-0.0", "0.0", "-0,0", "0,0", "00", "-00", "+5", "+5.5", "2.5e1", "2,5e1", " 20.7", "20.7 ",
            "1,234.5", "1.234,5", ".5", ",5", "-.5", "5.", "5,", "-", ".", ",", "-5", "-5.25", "-5,25", "9",
            "12.345", "12,345", "1.2345", "99999", "-99999", "00000", "12.3456", "123456", "20.7.1", "20,7,1",
            "--5", "20/21", "20.5 / 21,5", "abc", "2a.7", "20:7", "20.:", "-273.0", "-273,0", "-300", "21.0",
            "21", "21.00", "1e400", "25.9", "25.90", "-1.5"};
        const char delimiter = ';';
        const int rows = 120000;
        std::string file = "Label;A;B;C;D\n";
        for (int r = 1; r <= rows; ++r) {
            const size_t n = alike.size();
            // A and D: mostly one shape (D's of five digits) with the others mixed in; B and C
            // run through them all, each from another text.
            const std::string a = r % 3 ? (r % 2 ? "25.9" : "21.0") : alike[size_t(r) % n];
            const std::string d =
                r % 3 ? std::to_string(10 + r % 89) + '.' + std::to_string(100 + r % 900) : alike[size_t(r) % n];
            for (const std::string &cell :
                 {'r' + std::to_string(r), a, alike[(size_t(r) * 7 + 3) % n], alike[(size_t(r) * 13 + 40) % n]})
                file += cell + delimiter;
            file += d + '\n';
        }
        DataGrid grid;
        QVERIFY(loadDelimitedBytes(grid, file, delimiter, true));
        QCOMPARE(grid.rowsInUse(), rows);
        const NumberLocale locale{decimal.toStdString(), decimal == QLatin1String(",") ? "." : ","};
        const SeriesContext ctx{grid, rows, inF, locale};
        for (int threads : {1, 2}) {
            WorkerPool pool(threads);
            const std::vector<ColumnReadings> converted = columnReadings(ctx, 2, 4, pool);
            for (int c = 0; c < 4; ++c) {
                const ColumnReadings &got = converted[size_t(c)];
                QVERIFY(!got.isPlain);
                std::vector<int> fails, pairs;
                for (int r = 1; r <= rows; ++r) {
                    const std::string_view text = grid.cell(c + 2, r);
                    double v = 0;
                    const CellReading kind = columnCellReading(text, ctx, ctx.unitOf(c + 2), v);
                    if (kind == CellReading::NoNumber)
                        fails.push_back(r);
                    if (kind == CellReading::Pair)
                        pairs.push_back(r);
                    const bool reading = kind == CellReading::Number || kind == CellReading::Pair;
                    if (got.hasReading(size_t(r)) != reading || (reading && !sameBits(got.value(size_t(r)), v)))
                        QFAIL(qPrintable(QStringLiteral("%1 thread(s), column %2, row %3, \"%4\": %5, by itself %6")
                                             .arg(threads).arg(c + 1).arg(r)
                                             .arg(QString::fromStdString(std::string(text)))
                                             .arg(got.value(size_t(r)), 0, 'g', 17)
                                             .arg(reading ? v : RowValues::empty(), 0, 'g', 17)));
                }
                QCOMPARE(got.failRows, fails);
                QCOMPARE(got.pairRows, pairs);
            }
        }
    }
};

VEZ_TEST(ComputeExactnessTest)
#include "computeexactnesstest.moc"
