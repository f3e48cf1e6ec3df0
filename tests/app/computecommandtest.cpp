// The compute command in the main window: what the single-result display, the count and the
// reading list show for each kind of run, the messages and stops, and the option handlers that
// set other options and compute again.
#include "app/busypointer.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return !w->isHidden(); }

QStringList entries(const ReadingListView *list)
{
    QStringList out;
    for (const std::string_view item : list->list().items())
        out << QString::fromUtf8(item.data(), qsizetype(item.size()));
    return out;
}

// The result lines of the file: between the header and the trailer's empty line.
QStringList resultRows(const WindowFixture &f)
{
    const QStringList lines = f.resultLines();
    const qsizetype end = lines.indexOf(QString());
    return end < 1 ? QStringList() : lines.mid(1, end - 1);
}

} // namespace

class ComputeCommandTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // One column chosen: the VEZ, the count and the readings are on show.
    void oneColumnShowsTheSingleResult()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(!shown(w.txtVEZ) && !shown(w.lstTemp)); // "All columns": a table, even of one
        QVERIFY(WindowFixture::choose(w.cboColumn, "Temp"));

        QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));
        QCOMPARE(w.lblF->text(), QString(" or 78.5 \u00BAF"));
        QCOMPARE(w.lblNtemp->text(), QString("3"));
        for (QWidget *c : std::initializer_list<QWidget *>{w.Label3, w.txtVEZ, w.lblF, w.Label1, w.lblNtemp, w.cmdFind,
                                                           w.lstTemp, w.fpResult})
            QVERIFY2(shown(c), qPrintable(c->objectName()));
        QVERIFY(shown(w.cmdGraph) && !shown(w.cmdRecalc) && !shown(w.lblStatus));
        QCOMPARE(entries(w.lstTemp), QStringList({"1         20", "2         25", "3         30"}));
        QCOMPARE(w.lstTemp->toolTip(), QString(" Select a continuous block of data and click <Graph selected> button "
                                               "to examine the temperature profile. Double-click to edit. "));
        const SharedValues &sh = f.shared();
        QCOMPARE(sh.multiResultMode, int16_t(0));
        QCOMPARE(sh.rowSummaryMode, int16_t(0));
        QCOMPARE(sh.activationEnergyText, QString("83.144 kJ/mole"));
        QCOMPARE(sh.dataSelectionText, QString("Temp"));
        QCOMPARE(resultRows(f), QStringList({"Temp (83.144 kJ/mole)\t25.9"}));
        QVERIFY(!BusyPointer::isBusy());
    }

    // The reading list of one column under each way of reading it.
    void readingList_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("dataSet");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("reports");  // a single reading has no graph: error reports

        QTest::newRow("every 3rd row of 10") << "ten_rows.csv" << "T" << "Every 3rd row" << false
                                             << QStringList{"3         23", "6         26", "9         29"} << "3" << 0;
        QTest::newRow("rows 4 and 7 empty")
            << "rows_4_and_7_empty.csv" << "T" << "All rows" << false
            << QStringList{"1         21", "2         22", "3         23", "5         25", "6         26", "8         28"}
            << "6" << 0;
        QTest::newRow("pair 20/30") << "pair_cell_20_30.csv" << "T" << "All rows" << false
                                    << QStringList{"1         20/30"} << "1" << 2;
        QTest::newRow("data in F") << "fahrenheit_77_78.csv" << "T" << "All rows" << true
                                   << QStringList{"1         25", "2         25.5555555555556"} << "2" << 0;
        QTest::newRow("item 2 after a label column") << "probe_name_column.csv" << "T2" << "All rows" << false
                                                     << QStringList{"1         22", "2         22.1"} << "2" << 0;
    }
    void readingList()
    {
        QFETCH(QString, file);
        QFETCH(QString, column);
        QFETCH(QString, dataSet);
        QFETCH(bool, fahrenheit);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        QFETCH(int, reports);

        WindowFixture f({file});
        FrmMeanKineticTemp &w = f.start();
        w.chkF->setChecked(fahrenheit);
        QVERIFY(f.pick(file));
        QVERIFY(WindowFixture::choose(w.cboColumn, column));
        QVERIFY(WindowFixture::choose(w.cboDataSet, dataSet));
        QCOMPARE(entries(w.lstTemp), expected);
        QCOMPARE(w.lblNtemp->text(), count);
        QCOMPARE(f.resultLines().value(0), "Data set\t" + dataSet);
        QCOMPARE(f.dialogs().count(), reports);
    }

    // The midpoint of a 20/30 cell is the reading 25.
    void pairCellReadsItsMidpoint()
    {
        WindowFixture f({"pair_cell_20_30.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("pair_cell_20_30.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        QCOMPARE(w.txtVEZ->text(), QString("25 \u00BAC"));
    }

    // Row low/high: the pair of each row, two readings per entry, on all columns.
    void rowLowHigh()
    {
        WindowFixture f({"row_low_high.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("row_low_high.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "B"));
        w.chkLowHigh->setChecked(true);
        QCOMPARE(w.cboColumn->currentIndex(), 0);
        QCOMPARE(entries(w.lstTemp), QStringList({"1         20 / 27.5"}));
        QCOMPARE(w.lblNtemp->text(), QString("2"));
        QVERIFY(shown(w.lblNtemp) && shown(w.lstTemp));
        QVERIFY(!shown(w.txtVEZ)); // the row options keep the single display hidden
        QCOMPARE(f.shared().lowHighMode, int16_t(1));
        QCOMPARE(f.shared().dataSelectionText, QString("Row low/high"));
        QCOMPARE(resultRows(f).value(0).section('\t', 0, 0), QString("Row low/high (83.144 kJ/mole)"));
    }

    // A row option works on all columns: checked with one column chosen, its handler goes back
    // to "All columns"; a column chosen while it is checked is put back by the run itself.
    void rowAverageForcesAllColumns()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "P2"));
        w.chkAverages->setChecked(true);
        QCOMPARE(w.cboColumn->currentText(), QString("All columns"));
        QStringList rows = resultRows(f);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].startsWith("Row average (83.144 kJ/mole)\t"));
        QCOMPARE(f.shared().dataSelectionText, QString("Row averages"));
        QCOMPARE(f.shared().rowSummaryMode, int16_t(0));
        QCOMPARE(w.lstAverage->list().count(), size_t(3));

        QVERIFY(WindowFixture::choose(w.cboColumn, "P3"));
        QCOMPARE(w.cboColumn->currentText(), QString("All columns"));
        rows = resultRows(f);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].startsWith("Row average (83.144 kJ/mole)\t"));

        w.chkLowHigh->setChecked(true);
        QVERIFY(!w.chkAverages->isChecked());
        QCOMPARE(resultRows(f).value(0).section('\t', 0, 0), QString("Row low/high (83.144 kJ/mole)"));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // All columns with the sweep: eight energies, a block of the four columns each.
    void allColumnsWithSweep()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        w.chkAE->setChecked(true);
        const QStringList rows = resultRows(f);
        QCOMPARE(rows.size(), 32);
        QCOMPARE(rows[0].section('\t', 0, 0), QString("P1 (20.786 kJ/mole)"));
        QCOMPARE(rows[3].section('\t', 0, 0), QString("P4 (20.786 kJ/mole)"));
        QCOMPARE(rows[4].section('\t', 0, 0), QString("P1 (41.572 kJ/mole)"));
        QCOMPARE(rows[31].section('\t', 0, 0), QString("P4 (166.288 kJ/mole)"));
        QCOMPARE(w.txtVEZ->text(), QString());
        QVERIFY(!shown(w.txtVEZ) && !shown(w.Label3) && !shown(w.lblNtemp) && !shown(w.lstTemp));
        // The all-columns graph leaves the last column's series in the (hidden) list.
        QCOMPARE(entries(w.lstTemp).value(0), QString("1         23.0"));
        QCOMPARE(w.lstTemp->toolTip(), QString());
        QCOMPARE(f.shared().multiResultMode, int16_t(1));
        QCOMPARE(f.shared().activationEnergyText, QString("166.288 kJ/mole"));
    }

    // Typed in kcal/mole, the sweep shows kcal/mole while it computes in kJ/mole.
    void kcalSweepTexts()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.optUnit(1)->setChecked(true);
        w.txtActivationEnergy->setText("19.87");
        w.chkAE->setChecked(true);
        f.dialogs().clear(); // "Must select a source file first." before any file
        QVERIFY(f.pick("one_column.csv"));
        const QStringList rows = resultRows(f);
        QCOMPARE(rows.size(), 8);
        QCOMPARE(rows[0].section('\t', 0, 0), QString("Temp (4.9675 kcal/mole)"));
        QCOMPARE(rows[3].section('\t', 0, 0), QString("Temp (19.87 kcal/mole)"));
        QCOMPARE(rows[7].section('\t', 0, 0), QString("Temp (39.74 kcal/mole)"));
        QCOMPARE(rows[3].section('\t', 1), QString("25.9")); // the same VEZ as 83.144 kJ/mole
        QCOMPARE(f.shared().kcalUnit, int16_t(1));
    }

    // "All data sets" on fewer than ten rows: the load's run says so, clears the box and goes
    // on with the chosen data set; the box checked by the user says so in two lines.
    void allDataSetsNeedTenRows()
    {
        WindowFixture f({"ten_rows.csv", "nine_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        w.chkAllDataSet->setChecked(true);
        QCOMPARE(resultRows(f).value(0).count('\t'), 10);
        QCOMPARE(f.dialogs().count(), 0);

        QVERIFY(f.pick("nine_rows.csv"));
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastText(), QString("The [All data sets] box is checked. However, this \r\n"
                                                 "data set does not have enough temperature data \r\n"
                                                 "to perform VEZ calculations for all data subsets.\r\n"
                                                 "This box will be cleared and then continue."));
        QVERIFY(!w.chkAllDataSet->isChecked());
        QCOMPARE(f.resultLines().value(0), QString("Data set\tAll rows"));
        QCOMPARE(resultRows(f).size(), 1);

        f.dialogs().clear();
        w.chkAllDataSet->setChecked(true);
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastText(), QString("This data set does not have enough temperature data \r\n"
                                                 "to perform VEZ calculations for all data subsets."));
        QVERIFY(!w.chkAllDataSet->isChecked());
        QVERIFY(f.window().fpResult->isVisibleTo(&w)); // computed again without the box
        QCOMPARE(resultRows(f).size(), 1);
    }

    // A column without a reading in the data set: the no-data stop, tidied up before the box.
    void noDataStops()
    {
        WindowFixture f({"empty_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        f.dialogs().pressHelp = true;
        bool tidyAtBox = false;
        f.dialogs().onShow = [&](const vez::Message &) {
            tidyAtBox = !BusyPointer::isBusy() && w.lblStatus->isHidden() && f.dialogs().beeps == 1
                        && f.resultFile() == "<missing>";  // a stop writes no result file
        };
        QVERIFY(f.pick("empty_column.csv"));
        QCOMPARE(f.dialogs().count(), 1);
        const vez::Message &m = f.dialogs().last();
        QCOMPARE(m.icon, vez::MessageIcon::Critical);
        QCOMPARE(m.buttons, vez::MessageButtons::OkHelp);
        QCOMPARE(m.defaultButton, vez::Message::Default::Help);
        QCOMPARE(f.dialogs().helpTopics, std::vector<int>{3});
        QVERIFY(f.dialogs().lastText().startsWith("The selected source file does not contain any data.\r\n"));
        QVERIFY(f.dialogs().lastText().endsWith("\r\n\r\nProcessing stops here."));
        QVERIFY(tidyAtBox);
        QVERIFY(!shown(w.fpResult));
        QVERIFY(w.lblStatus->isHidden() && w.lblStatus->text().isEmpty());
        QCOMPARE(f.shared().suppressRecompute, int16_t(2));
    }

    // The two guards of the formula stop the run at the load; the file is closed first.
    void guardsStop_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("firstLine");
        QTest::addColumn<int>("helpTopic");
        QTest::addColumn<int>("beeps");
        QTest::newRow("logarithm") << "absolute_zero.csv" << "A positive parameter has evaluated to a negative number." << 0 << 1;
        QTest::newRow("plausibility") << "hot_readings.csv" << "It is very likely that you are using a source file" << 11 << 0;
    }
    void guardsStop()
    {
        QFETCH(QString, file);
        QFETCH(QString, firstLine);
        QFETCH(int, helpTopic);
        QFETCH(int, beeps);
        WindowFixture f({file});
        f.start();
        bool closedAtBox = false;
        f.dialogs().onShow = [&](const vez::Message &) {
            closedAtBox = !BusyPointer::isBusy() && f.resultFile() == "<missing>";
        };
        QVERIFY(f.pick(file));
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastText().section("\r\n", 0, 0), firstLine);
        QCOMPARE(f.dialogs().last().icon, vez::MessageIcon::Critical);
        QCOMPARE(f.dialogs().last().helpTopic, helpTopic);
        QCOMPARE(f.dialogs().beeps, beeps);
        QVERIFY(closedAtBox);
        QVERIFY(!shown(f.window().fpResult));
        // No "Processing ." is left once the message is gone, whatever the stop.
        QVERIFY(f.window().lblStatus->isHidden() && f.window().lblStatus->text().isEmpty());
    }

    // The time-weighted mode: a time 10:30 fails the check of cell (1, 1), 10/30 passes it.
    void unequalTimeCheck_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("passes");
        QTest::newRow("10:30 fails") << "unequal_time_colon.csv" << false;
        QTest::newRow("10/30 passes") << "unequal_time_slash.csv" << true;
    }
    void unequalTimeCheck()
    {
        QFETCH(QString, file);
        QFETCH(bool, passes);
        WindowFixture f({file});
        FrmMeanKineticTemp &w = f.start();
        w.chkUnequalTime->setChecked(true);
        QVERIFY(f.pick(file)); // "Do you want to clear this box?" No
        QCOMPARE(w.chkUnequalTime->isChecked(), passes);
        if (passes) {
            QCOMPARE(f.dialogs().count(), 1);
            QCOMPARE(f.resultLines().mid(0, 2), QStringList({"Activation Energy\tVEZ (C)", "83.144 kJ/mole\t25.7"}));
            QCOMPARE(w.txtVEZ->text(), QString("25.7 \u00BAC"));
            QVERIFY(w.lstTemp->list().empty() && !shown(w.lblNtemp));
        } else {
            QCOMPARE(f.dialogs().count(), 2);
            QCOMPARE(f.dialogs().lastText(), QString("This data set cannot be used to compute VEZ\r\n"
                                                     "while the [Unequal time intervals] box is checked.\r\n"
                                                     "This box will be cleared and then continue."));
            QCOMPARE(f.resultLines().value(0), QString("Data set\tAll rows"));
            QVERIFY(shown(w.cboColumn));
        }
    }

    // An option that sets other options computes once: a stop says its message once.
    void oneComputationPerChange()
    {
        WindowFixture f({"hot_readings.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("hot_readings.csv"));
        QCOMPARE(f.dialogs().count(), 1);
        QVERIFY(f.dialogs().lastText().startsWith("It is very likely that you are using a source file\r\n"));
        QVERIFY(w.lblStatus->isHidden() && w.lblStatus->text().isEmpty());

        w.chkLowHigh->setChecked(true);
        QCOMPARE(f.dialogs().count(), 2);
        w.chkAverages->setChecked(true); // clears low/high and chooses "All columns" from code
        QCOMPARE(f.dialogs().count(), 3);
        QVERIFY(!w.chkLowHigh->isChecked());
        w.chkExcludeColumn1->setChecked(true); // rebuilds the column list and chooses item 0
        QCOMPARE(f.dialogs().count(), 4);
        QCOMPARE(f.dialogs().beeps, 0);

        // The run itself clears "All data sets" (too few rows); that box's handler asks for a
        // computation, which must not start inside the running one.
        BusyPointer::setBusy(); // checked while a run was busy: its handler did nothing
        w.chkAllDataSet->setChecked(true);
        BusyPointer::setNormal();
        f.dialogs().clear();
        w.cmdComputeVEZ->click();
        QVERIFY(!w.chkAllDataSet->isChecked());
        QCOMPARE(f.dialogs().count(), 2); // the four lines, then the run's one stop
    }

    // 30 probe columns with the sweep need 240 rows of results.
    void thirtyColumnsWithSweep()
    {
        WindowFixture f;
        QByteArray csv;
        for (int c = 1; c <= 30; ++c)
            csv += (c > 1 ? "," : "") + QByteArray("Probe ") + QByteArray::number(c);
        csv += "\r\n";
        for (int r = 1; r <= 12; ++r) {
            for (int c = 1; c <= 30; ++c)
                csv += (c > 1 ? "," : "") + QByteArray::number(15 + (r * 7 + c * 3) % 15) + ".5";
            csv += "\r\n";
        }
        f.addFile("thirty_probes.csv", csv);
        FrmMeanKineticTemp &w = f.start();
        w.chkAE->setChecked(true);
        f.dialogs().clear();
        QVERIFY(f.pick("thirty_probes.csv"));
        QCOMPARE(f.dialogs().count(), 0);
        const QStringList rows = resultRows(f);
        QCOMPARE(rows.size(), 240);
        QCOMPARE(rows.last().section('\t', 0, 0), QString("Probe 30 (166.288 kJ/mole)"));
        QCOMPARE(w.fpResult->grid().rowsInUse(), 247);
    }
};

VEZ_TEST(ComputeCommandTest)
#include "computecommandtest.moc"
