// The label column of the results grid: as wide as its longest label, never narrower than the
// widths it always had; the trailer's long lines do not widen it.
#include "results/resultsgridformat.h"
#include "testregistry.h"

#include <QTest>

class ResultsGridFormatTest : public QObject {
    Q_OBJECT
private slots:
    void labelColumnWidth_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("columns");
        QTest::addColumn<int>("width");
        QTest::newRow("short labels, one column") << QStringList{"Data set", "Temp (83.144 kJ/mole)"} << 2 << 30;
        QTest::newRow("short labels, three columns") << QStringList{"Data set", "P1 (83.144 kJ/mole)"} << 4 << 20;
        QTest::newRow("swept energy, three columns")
            << QStringList{"Data set", "Probe 1 (20.786 kJ/mole)", "Probe 12 (166.288 kJ/mole)"} << 4 << 26;
        QTest::newRow("long label, one column") << QStringList{"Data set", "Row average low/high (166.288 kJ/mole)"} << 2
                                                << 38;
    }
    void labelColumnWidth()
    {
        QFETCH(QStringList, labels);
        QFETCH(int, columns);
        QFETCH(int, width);
        vez::DataGrid grid;
        int row = 1;
        for (const QString &label : labels) {
            grid.setCell(1, row, label.toStdString());
            for (int c = 2; c <= columns; ++c)
                grid.setCell(c, row, "25.9");
            ++row;
        }
        // The trailer: an empty line, the file, the date and the maker's three lines.
        grid.setCell(1, row + 1, "a_source_file_with_a_very_long_name_indeed.csv");
        for (int r = row + 2; r < row + ResultsGridFormat::kTrailerLines; ++r)
            grid.setCell(1, r, "KALORIX II, Version 2.0, October 2007, a long trailer line");
        QCOMPARE(grid.rowsInUse(), row - 1 + ResultsGridFormat::kTrailerLines);
        QCOMPARE(ResultsGridFormat::labelColumnWidth(grid), size_t(width));
    }
};

VEZ_TEST(ResultsGridFormatTest)
#include "resultsgridformattest.moc"
