// What a computation leaves in VEZ_Result.csv and in the results grid loaded from it, and that
// vezcalc writes the same file for the same file and options.
#include "app/busypointer.h"
#include "app/gridview.h"
#include "engine/makerinfo.h"
#include "results/resultfile.h"
#include "testregistry.h"
#include "cli/vezcalcrun.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// The colour a row of the results grid shows (0 for the grid's own).
uint32_t rowColour(const vez::DataGrid &g, int row) { return g.styleAt(1, row).backColor.value_or(0); }

constexpr uint32_t W = 0xFFFFFF, G = 0xC0FFC0;

QByteArray trailer(const QString &source, const QDate &date)
{
    return "\r\n" + source.toUtf8() + "\r\n" + QByteArray::fromStdString(ResultFile::dateText(date)) + "\r\n"
           + maker::kProductVersionLine + "\r\n" + maker::kCompanyUrl + "\r\n" + maker::kRightsNotice + "\r\n";
}

} // namespace

class ResultFileTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // One result: eight lines, CR LF; the grid shows them from row 1, row 2 white.
    void singleResult()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "Temp"));
        QCOMPARE(f.resultFile(), "Data set\tAll rows\r\nTemp (83.144 kJ/mole)\t25.9\r\n"
                                     + trailer("one_column.csv", QDate(2007, 10, 15)));
        QCOMPARE(f.shared().resultFilePath, QDir::toNativeSeparators(f.resultPath()));

        const vez::DataGrid &g = w.fpResult->grid();
        QCOMPARE(g.rowsInUse(), 8);
        QCOMPARE(g.cell(1, 1), std::string_view("Data set"));
        QCOMPARE(g.cell(2, 2), std::string_view("25.9"));
        QCOMPARE(g.cell(1, 4), std::string_view("one_column.csv"));
        QCOMPARE(rowColour(g, 1), 0u);
        QCOMPARE(rowColour(g, 2), W);
        for (int r = 3; r <= 8; ++r)
            QCOMPARE(rowColour(g, r), 0u);
        QCOMPARE(g.columnWidth(1), 30.0); // two columns in use
        QCOMPARE(g.columnWidth(2), 8.0);  // "All rows"
        QCOMPARE(g.styleAt(1, 1).fontName.value_or(""), std::string("Arial"));
        QVERIFY(g.styleAt(2, 2).isStatic.value_or(false));
    }

    // A file name with a line break and a tab cannot write a result line of its own into the
    // file or the grid: its control characters are blanks.
    void controlCharactersInTheFileName()
    {
        WindowFixture f;
        const QString name = "x\r\nProbe 9\t99.9.csv";
        f.addFile(name, "Temp\r\n25\r\n");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick(name));
        // Control characters of the name show as escapes: the trailer stays one line a field.
        QCOMPARE(f.resultFile(), "Data set\tAll rows\r\nTemp (83.144 kJ/mole)\t25\r\n"
                                     + trailer("x\\x0D\\x0AProbe 9\\x0999.9.csv", QDate(2007, 10, 15)));
        const vez::DataGrid &g = w.fpResult->grid();
        QCOMPARE(g.rowsInUse(), 8);
        QCOMPARE(g.cell(1, 4), std::string_view("x\\x0D\\x0AProbe 9\\x0999.9.csv"));
        QCOMPARE(g.cell(2, 4), std::string_view());
    }

    // A result file that is a link leading elsewhere (planted in the program's folder) is not
    // written through: the report names the link.
    void resultFileLinkIsNotFollowed()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        const QString target = f.programFolder() + "/elsewhere.csv";
        QVERIFY(QFile::link(target, f.resultPath()));
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(!QFile::exists(target));
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II - Error encountered!"));
        QVERIFY2(f.dialogs().lastText().contains(QDir::toNativeSeparators(f.resultPath()) + " is a link to "),
                 qPrintable(f.dialogs().lastText()));
        Q_UNUSED(w);
    }

    // Three columns with the sweep: blocks of three rows, white and green by energy; the
    // trailer keeps the grid's colour.
    void threeColumnsWithSweep()
    {
        WindowFixture f({"three_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.chkAE->setChecked(true);
        QVERIFY(f.pick("three_probes.csv"));
        QCOMPARE(f.resultLines().size(), 31);
        const vez::DataGrid &g = w.fpResult->grid();
        QCOMPARE(g.rowsInUse(), 31);
        const uint32_t expected[] = {0, 0, W, W, W, G, G, G, W, W, W, G, G, G, W, W, W, G, G, G,
                                     W, W, W, G, G, G, 0, 0, 0, 0, 0, 0};
        for (int r = 1; r <= 31; ++r)
            QCOMPARE(rowColour(g, r), expected[r]);
    }

    // Two runs in a row: the file holds the second one only.
    void secondRunReplacesTheFirst()
    {
        WindowFixture f({"three_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("three_probes.csv"));
        QCOMPARE(f.resultLines().size(), 10);
        QVERIFY(WindowFixture::choose(w.cboColumn, "P2"));
        const QStringList lines = f.resultLines();
        QCOMPARE(lines.size(), 8);
        QVERIFY(lines[1].startsWith("P2 (83.144 kJ/mole)\t"));
        QCOMPARE(w.fpResult->grid().rowsInUse(), 8);
        QCOMPARE(rowColour(w.fpResult->grid(), 3), 0u); // the first run's colours are gone
    }

    // vezcalc writes what the window writes, for the same file and options.
    void sameAsVezcalc_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QStringList>("options");
        for (const char *file : {"warehouse_probes.csv", "cold_room_numbered.csv"}) {
            QTest::addRow("%s default", file) << file << QStringList{};
            QTest::addRow("%s all data sets, sweep", file) << file << QStringList{"--all-data-sets", "--sweep"};
            QTest::addRow("%s row average", file) << file << QStringList{"--row-average"};
        }
        QTest::newRow("one column, every 2nd row, kcal")
            << "warehouse_probes.csv"
            << QStringList{"--column", "Probe 2", "--data-set", "Every 2nd row", "--energy", "19.87", "--kcal"};
        QTest::newRow("low/high, F") << "cold_room_numbered.csv" << QStringList{"--row-low-high", "--fahrenheit"};
        // A classical file writes the result file with the sweep only.
        for (const char *file : {"stability_chamber.VEZ", "pharmacy_minmax.VEZ"}) {
            QTest::addRow("%s sweep", file) << file << QStringList{"--sweep"};
            QTest::addRow("%s sweep, kcal", file) << file << QStringList{"--sweep", "--energy", "19.87", "--kcal"};
            QTest::addRow("%s sweep, F, 83,144", file) << file << QStringList{"--sweep", "--fahrenheit", "--energy", "83,144"};
        }
    }
    void sameAsVezcalc()
    {
        QFETCH(QString, file);
        QFETCH(QStringList, options);

        WindowFixture f({file}, QStringLiteral(VEZ_EXAMPLES));
        FrmMeanKineticTemp &w = f.start();
        const bool classical = file.endsWith(".VEZ");
        if (classical)
            w.optType(0)->setChecked(true);
        auto value = [&](const char *name) { return options.value(options.indexOf(name) + 1); };
        w.chkF->setChecked(options.contains("--fahrenheit"));
        if (options.contains("--kcal")) {
            w.optUnit(1)->setChecked(true);
            f.dialogs().clear(); // the note on the change of unit
        }
        if (options.contains("--energy"))
            w.txtActivationEnergy->setText(value("--energy"));
        if (classical)  // the sweep box empties the file choice of this source type
            w.chkAE->setChecked(options.contains("--sweep"));
        QVERIFY(f.pick(file));
        QVERIFY(WindowFixture::chooseAsVezcalc(w, options));
        w.chkAverages->setChecked(options.contains("--row-average"));
        w.chkLowHigh->setChecked(options.contains("--row-low-high"));
        QCOMPARE(f.dialogs().count(), 0);
        const QByteArray window = f.resultFile();

        const clitest::Run cli = clitest::vezcalc(options + QStringList{f.dataFolder() + file});
        QCOMPARE(cli.status, 0);
        const QByteArray &printed = cli.out;
        QVERIFY(window.count("\r\n") >= 8);
        QCOMPARE(clitest::withoutDate(printed), clitest::withoutDate(window));
    }
};

VEZ_TEST(ResultFileTest)
#include "resultfiletest.moc"
