#include "source/delimitedload.h"
#include "engine/rowtap.h"
#include "testregistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <random>
#include <vector>

using vez::DataGrid;

namespace {

struct CellExpect {
    int col;
    int row;
    const char *text;
};
using CellExpects = std::vector<CellExpect>;

std::string fixture(const char *name) { return std::string(VEZ_TEST_DATA) + "/" + name; }

// The rules of the split, a byte at a time: a field that starts with a quote runs to its
// closing quote ("" for a quote, never over a line end) and takes what follows up to the next
// delimiter or line end; CR LF, LF and CR end a line. Also the file's line (counted by LF) of
// the first quote that its line does not close, 0 for none.
struct Split {
    std::vector<std::vector<std::string>> rows;
    size_t unclosedLine = 0;
};
Split splitByTheRules(std::string_view t, char delimiter)
{
    Split out;
    size_t i = 0;
    const size_t n = t.size();
    while (i < n) {
        const size_t rowStart = i;
        std::vector<std::string> row;
        for (;;) {
            std::string cell;
            if (i < n && t[i] == '"') {
                bool closed = false;
                for (++i; i < n && t[i] != '\r' && t[i] != '\n'; ++i) {
                    if (t[i] == '"' && i + 1 < n && t[i + 1] == '"') {
                        cell += '"';
                        ++i;
                    } else if (t[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        cell += t[i];
                    }
                }
                if (!closed && out.unclosedLine == 0)
                    out.unclosedLine = size_t(std::count(t.begin(), t.begin() + std::ptrdiff_t(rowStart), '\n')) + 1;
            }
            while (i < n && t[i] != delimiter && t[i] != '\r' && t[i] != '\n')
                cell += t[i++];
            row.push_back(std::move(cell));
            if (i < n && t[i] == delimiter) {
                ++i;
                continue;
            }
            break;
        }
        if (i < n)
            i += t[i] == '\r' && i + 1 < n && t[i + 1] == '\n' ? 2 : 1;
        out.rows.push_back(std::move(row));
    }
    return out;
}

// Keeps the first two cells the split tells it, by line.
class KeptCells : public vez::RowTap {
public:
    std::vector<std::pair<std::string, std::string>> lines;
    void begin(int, size_t rowBound) override { lines.assign(rowBound, {}); }
    void rows(int, size_t index, const vez::TapRow *rows, size_t count) override
    {
        for (size_t k = 0; k < count; ++k)
            lines[index + k] = {std::string(rows[k].first), std::string(rows[k].second)};
    }
    void move(size_t from, size_t to, size_t count) override
    {
        if (from != to)
            std::move(lines.begin() + std::ptrdiff_t(from), lines.begin() + std::ptrdiff_t(from + count),
                  lines.begin() + std::ptrdiff_t(to));
    }
    void end(size_t count) override { lines.resize(count); }
};

} // namespace

Q_DECLARE_METATYPE(CellExpects)

class DelimitedLoadTest : public QObject {
    Q_OBJECT
private slots:
    void loadsFixture_data();
    void loadsFixture();
    void unreadablePathFailsAndEmptiesGrid_data();
    void unreadablePathFailsAndEmptiesGrid();
    void loadGivesFreshSheet();
    void utf8Validation_data();
    void utf8Validation();
    void plainAsciiLook_data();
    void plainAsciiLook();
    void randomTextSplitsCellForCell_data();
    void randomTextSplitsCellForCell();
    void oddTextSplitsByTheRules_data();
    void oddTextSplitsByTheRules();
    void tallyBoundsEveryLine_data();
    void tallyBoundsEveryLine();
};

void DelimitedLoadTest::loadsFixture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<char>("delimiter");
    QTest::addColumn<bool>("header");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");
    QTest::addColumn<CellExpects>("cells");

    QTest::newRow("quotes") << "quotes.csv" << ',' << true << 3 << 4
        << CellExpects{{1, 0, "Name"}, {1, 1, "Smith, J"}, {2, 1, "He said \"hi\""}, {3, 1, "5\" probe"},
                       {1, 2, "ab"}, {2, 2, ""}, {3, 2, "x"},
                       // An unclosed quote holds the delimiter but ends with its line.
                       {1, 3, "open, never closed"}, {2, 3, ""}, {1, 4, "next"}, {3, 4, "ok"}};
    QTest::newRow("line ends CR, LF and CR LF") << "line_ends_cr_lf_crlf.csv" << ',' << true << 2 << 3
        << CellExpects{{2, 0, "h2"}, {1, 1, "a"}, {2, 1, "1"}, {1, 2, "b"}, {2, 2, "2"}, {1, 3, "c"}, {2, 3, "3"}};
    QTest::newRow("UTF-8 byte order mark dropped") << "bom_utf8.csv" << ',' << true << 2 << 1
        << CellExpects{{1, 0, "Probe"}, {2, 1, "21.5"}};
    QTest::newRow("Windows-1252 read as such") << "windows1252.csv" << ',' << true << 2 << 2
        << CellExpects{{2, 0, "Temp\u00e9rature \u00b0C"}, {1, 1, "K\u00fchlraum"}, {1, 2, "\u20ac"},
                       {2, 2, "\u201cq\u201d"}};
    QTest::newRow("ragged rows padded") << "ragged_rows.csv" << ',' << true << 4 << 4
        << CellExpects{{3, 0, "c"}, {4, 0, ""}, {1, 1, "1"}, {2, 1, ""}, {4, 2, "4"}, {1, 3, ""},
                       {1, 4, "5"}, {2, 4, "6"}, {3, 4, ""}};
    QTest::newRow("trailing empty lines and fields") << "trailing_empty_lines.csv" << ',' << true << 2 << 2
        << CellExpects{{2, 2, "4"}, {3, 2, ""}, {1, 3, ""}};
    QTest::newRow("empty file") << "empty_file.csv" << ',' << true << 0 << 0 << CellExpects{{1, 0, ""}, {1, 1, ""}};
    QTest::newRow("tab, first line to row 1") << "tab_first_line_row1.txt" << '\t' << false << 2 << 4
        << CellExpects{{1, 0, ""}, {1, 1, "Data set"}, {2, 1, "All rows"}, {1, 2, "Probe 1, inside"},
                       {2, 2, "25.9"}, {1, 3, ""}, {1, 4, "run.csv"}};
}

void DelimitedLoadTest::loadsFixture()
{
    QFETCH(QString, file);
    QFETCH(char, delimiter);
    QFETCH(bool, header);
    QFETCH(int, columns);
    QFETCH(int, rows);
    QFETCH(CellExpects, cells);

    DataGrid grid;
    QVERIFY(vez::loadDelimitedText(grid, fixture(file.toUtf8().constData()), delimiter, header));
    QCOMPARE(grid.columnsInUse(), columns);
    QCOMPARE(grid.rowsInUse(), rows);
    for (const CellExpect &e : cells) {
        grid.setActiveCol(e.col);
        grid.setActiveRow(e.row);
        QCOMPARE(QString::fromStdString(grid.text()), QString::fromUtf8(e.text));
    }
}

void DelimitedLoadTest::unreadablePathFailsAndEmptiesGrid_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << QString(VEZ_TEST_DATA "/no_such_file.csv");
    QTest::newRow("a folder") << QString(VEZ_TEST_DATA);
}

void DelimitedLoadTest::unreadablePathFailsAndEmptiesGrid()
{
    QFETCH(QString, path);
    DataGrid grid;
    QVERIFY(vez::loadDelimitedText(grid, fixture("ragged_rows.csv"), ',', true));
    grid.setCell(5, 7, "kept?");
    QVERIFY(!vez::loadDelimitedText(grid, path.toStdString(), ',', true));
    QCOMPARE(grid.columnsInUse(), 0);
    QCOMPARE(grid.rowsInUse(), 0);
    QVERIFY(grid.cell(1, 0).empty());
    QVERIFY(grid.cell(5, 7).empty());
}

void DelimitedLoadTest::loadGivesFreshSheet()
{
    DataGrid grid;
    int changes = 0;
    grid.setChangeListener([&] { ++changes; });
    grid.setCell(9, 9, "old");
    grid.setActiveCol(-1);
    grid.setActiveRow(-1);
    grid.setBackColor(0xC0FFC0);
    grid.setColumnWidth(1, 20);
    grid.setRowCount(50);
    changes = 0;

    QVERIFY(vez::loadDelimitedText(grid, fixture("line_ends_cr_lf_crlf.csv"), ',', true));
    QVERIFY(changes <= 2);  // per load, never per cell
    QVERIFY(grid.cell(9, 9).empty());
    QVERIFY(!grid.styleAt(1, 1).backColor);
    QCOMPARE(grid.columnWidth(1), -1.0);
    QCOMPARE(grid.rowCount(), 3);
    QCOMPARE(std::string(grid.cell(1, 3)), std::string("c"));
}

void DelimitedLoadTest::utf8Validation_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII longer than a word") << QByteArray("Date,Time,Probe 1,Probe 2") << true;
    QTest::newRow("two-byte") << QByteArray("21.5 \xC2\xB0" "C") << true;
    QTest::newRow("four-byte") << QByteArray("\xF0\x9F\x98\x80") << true;
    QTest::newRow("Windows-1252 e acute") << QByteArray("Temp\xE9rature") << false;
    QTest::newRow("cut short at the end") << QByteArray("abc\xC3") << false;
    QTest::newRow("overlong") << QByteArray("\xC0\xAF") << false;
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
    QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    // Long plain stretches are skipped in blocks: what follows them is still looked at.
    const QByteArray plain(100, 'a');
    QTest::newRow("e acute after a long plain stretch") << plain + "\xE9" + plain << false;
    QTest::newRow("two-byte across a block's end") << QByteArray(63, 'a') + "\xC2\xB0" + plain << true;
    QTest::newRow("cut short after 128 plain bytes") << QByteArray(128, 'a') + "\xC3" << false;
}

void DelimitedLoadTest::utf8Validation()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(vez::isValidUtf8(std::string_view(bytes.constData(), size_t(bytes.size()))), valid);
}

void DelimitedLoadTest::plainAsciiLook_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("plain");
    const QByteArray stretch(5000, 'a');  // past the 64-byte blocks and the 4096-byte stretches
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("short, every byte 1 to 127") << [] {
        QByteArray all;
        for (int c = 1; c < 128; ++c)
            all += char(c);
        return all;
    }() << true;
    QTest::newRow("long plain") << stretch + "\x7F" << true;
    for (const char odd : {'\0', '\x80', '\xFF'}) {
        const QString name = QStringLiteral("byte %1 ").arg(int(uint8_t(odd)));
        QTest::newRow(qPrintable(name + "first")) << QByteArray(1, odd) + stretch << false;
        QTest::newRow(qPrintable(name + "in the blocks")) << stretch.left(4095) + QByteArray(1, odd) + stretch << false;
        QTest::newRow(qPrintable(name + "last")) << stretch + QByteArray(1, odd) << false;
    }
    QTest::newRow("UTF-8 byte order mark") << QByteArray("\xEF\xBB\xBF" "a,b") << false;
}

// One look answers whether a file has a NUL byte and whether its bytes need decoding.
void DelimitedLoadTest::plainAsciiLook()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, plain);
    QCOMPARE(vez::isPlainAscii(std::string_view(bytes.constData(), size_t(bytes.size()))), plain);
}

void DelimitedLoadTest::randomTextSplitsCellForCell_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<unsigned>("seed");
    // A few kilobytes (one thread) and past a megabyte (the text shared out over threads).
    QTest::newRow("small") << 300 << 1u;
    QTest::newRow("small, other seed") << 300 << 7u;
    QTest::newRow("shared out") << 20000 << 3u;
}

// Rows of random cells (plain, empty, long, quoted with delimiters, quotes and blanks inside)
// and line ends (LF, CR LF, CR, none at the end): every cell reads back as written, wherever
// the cells fall against the split's blocks.
void DelimitedLoadTest::randomTextSplitsCellForCell()
{
    QFETCH(int, rows);
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    const auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const std::string letters = "abcXYZ0123456789.-/: ";
    std::vector<std::vector<std::string>> cells;
    std::string text;
    for (int r = 0; r < rows; ++r) {
        std::vector<std::string> row(size_t(1 + pick(12)));
        for (size_t c = 0; c < row.size(); ++c) {
            std::string &cell = row[c];
            const int kind = pick(10);
            const int length = kind == 0 ? 0 : kind == 1 ? 60 + pick(90) : pick(9);
            for (int i = 0; i < length; ++i)
                cell += letters[size_t(pick(int(letters.size())))];
            if (row.size() == 1 && cell.empty())
                cell.push_back('x');  // an empty line would join a CR before it into one CR LF end
            if (c > 0)
                text += ',';
            if (kind >= 8) {
                cell.insert(cell.begin() + pick(int(cell.size()) + 1), kind == 8 ? ',' : '"');
                text += '"';
                for (char ch : cell)
                    text += ch == '"' ? std::string("\"\"") : std::string(1, ch);
                text += '"';
            } else {
                text += cell;
            }
        }
        if (r + 1 < rows) {
            const int end = pick(3);
            text += end == 0 ? "\n" : end == 1 ? "\r\n" : "\r";
        }
        cells.push_back(std::move(row));
    }

    DataGrid grid;
    QVERIFY(vez::loadDelimitedBytes(grid, text, ',', true));
    for (size_t r = 0; r < cells.size(); ++r) {
        for (size_t c = 0; c < cells[r].size(); ++c) {
            if (grid.cell(int(c) + 1, int(r)) != cells[r][c])
                QFAIL(qPrintable(QStringLiteral("row %1 column %2: '%3', not '%4'")
                                     .arg(r).arg(c + 1)
                                     .arg(QString::fromStdString(std::string(grid.cell(int(c) + 1, int(r)))),
                                          QString::fromStdString(cells[r][c]))));
        }
        QCOMPARE(grid.cellsInRow(int(r)), int(cells[r].size()));
    }
}

void DelimitedLoadTest::oddTextSplitsByTheRules_data()
{
    QTest::addColumn<QByteArray>("alphabet");
    QTest::addColumn<int>("bytes");
    QTest::addColumn<unsigned>("seed");
    // Long plain stretches with a stray quote now and then; line ends of every kind in runs
    // (empty lines, CR LF cut by a block's end) and no quote; quotes everywhere (open, closed, doubled, in
    // the middle of a field); lines of hundreds of bytes. Small, and past a megabyte, where
    // the text is shared out over threads.
    const QByteArray plain = QByteArray("0123456789.-ab ,,,,\n").repeated(12) + "\r\n\r\"";
    const QByteArray ends = "12,,,,\r\r\r\n\n\n\n";
    const QByteArray quotes = "a1,,,\"\"\"\"\n\r";
    const QByteArray longLines = QByteArray(300, 'x') + ",,,,\n\r";
    QTest::newRow("plain, a stray quote") << plain << 20000 << 1u;
    QTest::newRow("plain, past a megabyte") << plain << (3 << 19) << 2u;
    QTest::newRow("line ends") << ends << 20000 << 3u;
    QTest::newRow("line ends, past a megabyte") << ends << (3 << 19) << 4u;
    QTest::newRow("quotes") << quotes << 20000 << 5u;
    QTest::newRow("quotes, past a megabyte") << quotes << (3 << 19) << 6u;
    QTest::newRow("long lines") << longLines << 200000 << 7u;
}

// Text of odd shapes, random from each alphabet: the grid, the tap's first two cells and the
// unclosed quote's line are what the rules give, cell for cell.
void DelimitedLoadTest::oddTextSplitsByTheRules()
{
    QFETCH(QByteArray, alphabet);
    QFETCH(int, bytes);
    QFETCH(unsigned, seed);
    std::mt19937 rng(seed);
    std::string text(size_t(bytes), ' ');
    for (char &c : text)
        c = alphabet[int(rng() % unsigned(alphabet.size()))];
    const Split expected = splitByTheRules(text, ',');

    // Loaded as it stands; with a tap; and as a file's bytes whose read counted them (ByteTally,
    // told of them in steps of any size) instead of the split's own first pass.
    for (const int way : {0, 1, 2}) {
        const bool tapped = way > 0;
        DataGrid grid;
        KeptCells kept;
        size_t unclosed = 0;
        if (way < 2) {
            QVERIFY(vez::loadDecodedText(grid, text, 0, ',', true, tapped ? &kept : nullptr, &unclosed));
        } else {
            vez::ByteTally tally;
            for (size_t have = 0; have < text.size();) {
                have = std::min(text.size(), have + 1 + rng() % 100000);
                tally.arrived(text.data(), have);
            }
            tally.ended(text.data(), text.size());
            std::string bytes = text;
            QCOMPARE(vez::loadPlainText(grid, bytes, 0, ',', true, &kept, &unclosed, &tally), std::optional<bool>(true));
        }
        QCOMPARE(unclosed, expected.unclosedLine);
        for (size_t r = 0; r < expected.rows.size(); ++r) {
            const std::vector<std::string> &row = expected.rows[r];
            QCOMPARE(grid.cellsInRow(int(r)), int(row.size()));
            for (size_t c = 0; c < row.size(); ++c)
                if (grid.cell(int(c) + 1, int(r)) != row[c])
                    QFAIL(qPrintable(QStringLiteral("row %1 column %2: '%3', not '%4'")
                                         .arg(r).arg(c + 1)
                                         .arg(QString::fromStdString(std::string(grid.cell(int(c) + 1, int(r)))),
                                              QString::fromStdString(row[c]))));
            if (tapped) {
                QCOMPARE(kept.lines[r].first, row[0]);
                QCOMPARE(kept.lines[r].second, row.size() > 1 ? row[1] : std::string());
            }
        }
        if (tapped)
            QCOMPARE(kept.lines.size(), expected.rows.size());
        QCOMPARE(grid.cellsInRow(int(expected.rows.size())), 0);
    }
}

void DelimitedLoadTest::tallyBoundsEveryLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<char>("delimiter");
    const QByteArray rows = QByteArray("1;2\t3,4\r\n").repeated(20000);
    QTest::newRow("comma") << rows << ',';
    QTest::newRow("semicolon") << rows << ';';
    QTest::newRow("tab") << rows << '\t';
    QTest::newRow("lone CRs, a long line") << QByteArray("a,b\r").repeated(5000) + QByteArray(70000, 'x') + "\r\r" << ',';
    QTest::newRow("a byte past ASCII late") << rows + "\xE9,1\n" + rows << ',';
    QTest::newRow("a NUL in the last bytes") << rows + "1,\0" << ',';
    QTest::newRow("a byte past ASCII early") << "\xFF" + rows << ';';
    QTest::newRow("short") << QByteArray("x,y\r") << ',';
}

// Told of a file's bytes in steps of any size (a step may end between CR and LF), the tally
// gives bounds no line exceeds and tells plain ASCII as isPlainAscii does; a load given a tally
// of bytes that are not plain leaves them as they came.
void DelimitedLoadTest::tallyBoundsEveryLine()
{
    QFETCH(QByteArray, text);
    QFETCH(char, delimiter);
    const std::string bytes = text.toStdString();
    size_t lines = 1, fields = 1, longest = 0, line = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const bool end = bytes[i] == '\n' || (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'));
        lines += end;
        fields += end || bytes[i] == delimiter;
        line = bytes[i] == '\n' || bytes[i] == '\r' ? 0 : line + 1;
        longest = std::max(longest, line);
    }
    std::mt19937 rng(11);
    for (const size_t step : {size_t(1), size_t(63), size_t(65), size_t(4096), size_t(0)}) {
        vez::ByteTally tally;
        QVERIFY(!tally.bounds(0, bytes.size(), delimiter));  // not ended
        for (size_t have = 0; have < bytes.size();) {
            have = std::min(bytes.size(), have + (step ? step : 1 + rng() % 200000));
            tally.arrived(bytes.data(), have);
        }
        tally.ended(bytes.data(), bytes.size());
        QVERIFY(tally.counted(bytes.size()));
        QVERIFY(!tally.counted(bytes.size() + 1));
        QCOMPARE(tally.plain(), vez::isPlainAscii(bytes));
        QVERIFY(!tally.bounds(0, bytes.size(), '|'));
        const std::optional<vez::TextBounds> b = tally.bounds(0, bytes.size(), delimiter);
        QVERIFY(b);
        QVERIFY(b->lines >= lines && b->fields >= fields && b->longest >= longest);
        // A stretch of whole lines (a thread's part): its own lines bound, and at most the
        // 64 KB stretches it shares with its neighbours more.
        const size_t from = bytes.find('\n', bytes.size() / 3) + 1, to = bytes.find('\n', 2 * bytes.size() / 3) + 1;
        if (from != 0 && to > from) {
            const std::string_view part = std::string_view(bytes).substr(from, to - from);
            const size_t partLines = size_t(std::count(part.begin(), part.end(), '\n')) + 1;
            const std::optional<vez::TextBounds> pb = tally.bounds(from, to, delimiter);
            QVERIFY(pb && pb->lines >= partLines && pb->lines <= partLines + 2 * 65536);
        }
        if (!tally.plain()) {
            DataGrid grid;
            std::string kept = bytes;
            QVERIFY(!vez::loadPlainText(grid, kept, 0, delimiter, true, nullptr, nullptr, &tally));
            QVERIFY(kept == bytes);
            QCOMPARE(grid.rowsInUse(), 0);
        }
    }
}

VEZ_TEST(DelimitedLoadTest)
#include "delimitedloadtest.moc"
