// The graph commands in the main window: which window a computation opens, what closes it, the
// block marked with the mouse, the recalculate command with its markers, and the graphs that
// end in the error report rather than draw nonsense.
#include "app/busypointer.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "engine/readinglist.h"
#include "graphview/qtcanvas.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return w && !w->isHidden(); }

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::vector<long> selectedEntries(const ReadingListView *list)
{
    std::vector<long> out;
    for (size_t i = 0; i < list->list().count(); ++i)
        if (list->list().selected(i))
            out.push_back(long(i));
    return out;
}

// Red ink in the pixel column of user x on the shown picture, between the frame's top and bottom.
bool redLineAt(const PlotWindow *w, double userX)
{
    const QImage &img = w->drawing().image();
    const int px = int(userX * img.width() / 640);
    int red = 0;
    for (int y = int(50 * img.height() / 350.0); y < int(300 * img.height() / 350.0); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (img.pixelColor(px + dx, y) == QColor(255, 0, 0)) {
                ++red;
                break;
            }
    return red > img.height() / 2;
}

} // namespace

class GraphCommandTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { BusyPointer::setNormal(); }

    void oneColumnOpensItsProfileOnTheFilesAxis()
    {
        WindowFixture f({"three_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("three_probes.csv"));
        QVERIFY(shown(w.graphWindows().frmPlot));  // "All columns": the all-columns graph
        QCOMPARE(w.lstTemp->list().count(), size_t(3));
        QVERIFY(w.lstTemp->list().item(0).find("22.5") != std::string::npos);  // the last column's series

        QVERIFY(WindowFixture::choose(w.cboColumn, "P1"));
        PlotWindow *plot = w.graphWindows().frmPlot;
        QVERIFY(shown(plot));
        QCOMPARE(plot->objectName(), QString("frmPlot"));
        QCOMPARE(f.shared().plotXScale, 239.5);
        QCOMPARE(f.shared().readingMin, 19.5);  // every column counts for the axis
        QCOMPARE(f.shared().readingMax, 23.5);
        QCOMPARE(f.shared().readingMaxText, QString("23.5"));
        QVERIFY(!w.graphWindows().frmGraphSelected);
        QCOMPARE(f.dialogs().count(), 0);
    }

    void escAndAnOptionChangeCloseTheGraph()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        QVERIFY(shown(w.graphWindows().frmPlot));
        QTest::keyClick(w.graphWindows().frmPlot.data(), Qt::Key_Escape);
        settle();
        QVERIFY(!w.graphWindows().frmPlot);

        w.cmdGraph_Click();
        QVERIFY(shown(w.graphWindows().frmPlot));
        w.chkUnequalTime->setChecked(true);  // an option that closes the graphs and computes nothing
        settle();
        QVERIFY(!w.graphWindows().frmPlot);
    }

    // Esc pressed on the graph closes it; its release lands on the reading list, which must
    // not take it for a key of its own and draw the graph again.
    void escFromTheGraphLeavesItClosed()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        QVERIFY(shown(w.graphWindows().frmPlot));
        QTest::sendKeyEvent(QTest::Press, w.graphWindows().frmPlot.data(), Qt::Key_Escape, QString(), Qt::NoModifier);
        settle();
        QVERIFY(!w.graphWindows().frmPlot);
        QTest::sendKeyEvent(QTest::Release, w.lstTemp, Qt::Key_Escape, QString(), Qt::NoModifier);
        settle();
        QVERIFY(!w.graphWindows().frmPlot);
    }

    void graphsWithoutAScaleEndInTheReport()
    {
        WindowFixture f;
        f.addFile("one.csv", "T\r\n21.5\r\n");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        // Both the all-columns graph (on load) and the profile end in the report; no window.
        QCOMPARE(f.dialogs().count(), 2);
        QVERIFY(f.dialogs().lastText().contains("vez79"));
        QVERIFY(f.dialogs().lastText().contains("Division by zero"));
        QVERIFY(!shown(w.graphWindows().frmPlot));

        // An empty list: the Graph button ends in the report too.
        w.lstTemp->list().clear();
        w.cmdGraph_Click();
        QCOMPARE(f.dialogs().count(), 3);
        QVERIFY(!shown(w.graphWindows().frmPlot));
    }

    void dragSelectsABlockAndGraphsIt()
    {
        WindowFixture f;
        f.addFile("five.csv", "T\r\n21\r\n22\r\n23\r\n24\r\n25\r\n");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("five.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        const double scale = 479.0 / 4;
        // A release with no press on this drawing selects nothing.
        w.picPlot_MouseUp(80 + 3 * scale, 100);
        QVERIFY(selectedEntries(w.lstTemp).empty());
        QVERIFY(!w.graphWindows().frmGraphSelected);

        // Right to left, from 2.6 to 0.4: readings 0 to 3.
        w.picPlot_MouseDown(80 + 2.6 * scale, 100);
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{3}));
        w.picPlot_MouseMove(80 + 1 * scale, 100);
        QVERIFY(std::abs(f.shared().blockEnd - 1) < 1e-9);
        w.picPlot_MouseUp(80 + 0.4 * scale, 100);
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{0, 1, 2, 3}));
        PlotWindow *selected = w.graphWindows().frmGraphSelected;
        QVERIFY(shown(selected));
        QVERIFY(std::abs(f.shared().plotXScale - 479.0 / 3) < 1e-9);
        QVERIFY(redLineAt(w.graphWindows().frmPlot, 80 + 0.4 * scale));
        QVERIFY(redLineAt(w.graphWindows().frmPlot, 80 + 2.6 * scale));

        // Less than one reading step apart: the start reading alone, no new window.
        w.picPlot_MouseDown(80 + 1.6 * scale, 100);
        w.picPlot_MouseUp(80 + 2.4 * scale, 100);
        QCOMPARE(w.graphWindows().frmGraphSelected.data(), selected);
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{2}));
        QCOMPARE(f.dialogs().count(), 0);
    }

    void blockEndsAreCheckedAfterRounding()
    {
        // 480 readings: one plot unit per reading step, so halves are exact positions.
        QByteArray file("T\r\n");
        for (int i = 0; i < 480; ++i)
            file += QByteArray::number(20 + i % 5) + "\r\n";
        WindowFixture f;
        f.addFile("steps.csv", file);
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("steps.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        QCOMPARE(f.shared().plotXScale, 1.0);
        // From 1.5 to 2.5 is one step, but both ends round to reading 2: no block.
        w.picPlot_MouseDown(81.5, 100);
        w.picPlot_MouseUp(82.5, 100);
        QVERIFY(!w.graphWindows().frmGraphSelected);
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{2}));
        QCOMPARE(f.dialogs().count(), 0);  // and no report of a block without a scale

        // While a computation runs the mouse is left alone.
        BusyPointer::setBusy();
        w.picPlot_MouseDown(100, 100);
        w.picPlot_MouseUp(200, 100);
        BusyPointer::setNormal();
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{2}));
        QVERIFY(!w.graphWindows().frmGraphSelected);
    }

    void dragOnTheAllColumnsGraph()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        w.cmdGraphSelected->show();
        w.picPlot_MouseDown(80, 100);
        QVERIFY(!shown(w.cmdGraphSelected));
        w.picPlot_MouseUp(559, 100);
        QVERIFY(shown(w.graphWindows().frmGraphSelected));
        QCOMPARE(selectedEntries(w.lstTemp), (std::vector<long>{0, 1, 2}));
        QCOMPARE(f.dialogs().count(), 0);
    }

    void recalculateMarksTheSelectedBlock()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        for (size_t i = 2; i <= 4; ++i)
            w.lstTemp->list().setSelected(i, true);
        w.txtActivationEnergy->setText("100");
        w.cmdRecalc_Click();
        QCOMPARE(f.shared().activationEnergyText, QString("100 kJ/mole"));
        QVERIFY(!w.txtVEZ->text().isEmpty());
        const double scale = 479.0 / 9;
        QVERIFY(redLineAt(w.graphWindows().frmPlot, 80 + 2 * scale));
        QVERIFY(redLineAt(w.graphWindows().frmPlot, 80 + 4 * scale));
        QVERIFY(!redLineAt(w.graphWindows().frmPlot, 80 + 7 * scale));

        // The selected-range graph runs the recalculation first and graphs the first run.
        w.lstTemp->list().setSelected(8, true);
        w.cmdGraphSelected_Click();
        QVERIFY(shown(w.graphWindows().frmGraphSelected));
        QCOMPARE(f.shared().plotXScale, 479.0 / 2);
        QCOMPARE(f.dialogs().count(), 0);

        // The hover readout names the reading under the pointer.
        PlotWindow *plot = w.graphWindows().frmPlot;
        QCOMPARE(plot->hoverText(80 + 3 * scale, 100), QString("Reading 4, row 4: 24"));
    }

    void recalculateStops()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        w.txtActivationEnergy->setText("");
        w.cmdRecalc_Click();
        QCOMPARE(f.dialogs().lastText(), QString("Must enter activation energy."));
        settle();
        QVERIFY(!w.graphWindows().frmPlot);

        w.txtActivationEnergy->setText("0");
        w.cmdRecalc_Click();
        QCOMPARE(f.dialogs().lastText(), QString("The activation energy must be a positive number."));
    }

    void recalculateSweepWritesTheEnergyTable()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("ten_rows.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        {
            const QSignalBlocker block(w.chkAE);  // the sweep box's own handler would compute
            w.chkAE->setChecked(true);
        }
        w.session().options.sweep = true;  // the box's signals were blocked: its option follows by hand
        w.cmdRecalc_Click();
        const QStringList lines = f.resultLines();
        QCOMPARE(lines.value(0), QString("Activation Energy\tVEZ (C)"));
        QVERIFY(lines.value(1).startsWith("20.786 kJ/mole\t"));
        QVERIFY(lines.value(8).startsWith("166.288 kJ/mole\t"));
        QCOMPARE(w.fraCSV->title(), QString("Process VEZ file"));
        QVERIFY(!shown(w.cmdComputeVEZ) && shown(w.fpResult));
        QCOMPARE(f.shared().activationEnergyText, QString("166.288 kJ/mole"));
    }

    // A CSV column is drawn as low/high pairs only when its first cell is a pair; a later pair
    // cell among single readings is one reading, its midpoint, as the computation counts it.
    void aColumnsFirstCellDecidesPairs_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("lowHighMode");
        QTest::newRow("single first, pair later") << QByteArray("T\r\n20\r\n21\r\n20/30\r\n22\r\n") << 0;
        QTest::newRow("pair first") << QByteArray("T\r\n20/30\r\n21\r\n22/24\r\n") << 1;
    }
    void aColumnsFirstCellDecidesPairs()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, lowHighMode);
        WindowFixture f;
        f.addFile("pairs.csv", file);
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("pairs.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "T"));
        QVERIFY(shown(w.graphWindows().frmPlot));
        QCOMPARE(f.shared().lowHighMode, int16_t(lowHighMode));  // the caption's count doubles with it
        QCOMPARE(f.dialogs().count(), 0);
    }

    // After a block on the all-columns graph, the selected-range window's readout counts from
    // that block, not from a block of an earlier single-column graph.
    void theSelectedReadoutFollowsTheAllColumnsBlock()
    {
        QByteArray file("A,B\r\n");
        for (int i = 0; i < 10; ++i)
            file += QByteArray::number(20 + i) + "," + QByteArray::number(40 + i) + "\r\n";
        WindowFixture f;
        f.addFile("two.csv", file);
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("two.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "A"));
        const double scale = 479.0 / 9;
        w.picPlot_MouseDown(80 + 5 * scale, 100);
        w.picPlot_MouseUp(80 + 8 * scale, 100);
        QVERIFY(shown(w.graphWindows().frmGraphSelected));

        QVERIFY(WindowFixture::choose(w.cboColumn, "All columns"));
        w.picPlot_MouseDown(80 + 1 * scale, 100);
        w.picPlot_MouseUp(80 + 3 * scale, 100);
        PlotWindow *selected = w.graphWindows().frmGraphSelected;
        QVERIFY(shown(selected));
        QCOMPARE(selected->hoverText(80, 100), QString("Reading 2, row 2: 41"));
        QCOMPARE(selected->hoverText(559, 100), QString("Reading 4, row 4: 43"));
        QCOMPARE(f.dialogs().count(), 0);
    }

    void aGapInOneProbeStillGraphsAllColumns()
    {
        WindowFixture f;
        f.addFile("gaps.csv", "P1,P2,P3\r\n20,21,22\r\n21,,23\r\n22,23,24\r\n");
        f.addFile("one_col.csv", "T\r\n20\r\n21\r\n");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("gaps.csv"));
        QCOMPARE(f.dialogs().count(), 0);
        QVERIFY(shown(w.graphWindows().frmPlot));
        QCOMPARE(w.lstAverage->list().items().toStrings(), (std::vector<std::string>{"21", "22", "23"}));
        // A file without such rows leaves no averages behind.
        QVERIFY(f.pick("one_col.csv"));
        QVERIFY(w.lstAverage->list().empty());
    }
};

VEZ_TEST(GraphCommandTest)
#include "graphcommandtest.moc"
