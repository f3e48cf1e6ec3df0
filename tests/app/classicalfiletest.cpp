// A classical reading file picked in the main window: the list, the count and the VEZ it shows,
// the graph and the recalculation over the same readings, the energy sweep's file and grid, and
// how each stop leaves the window (pointer, graph windows, message, clean-up).
#include "app/busypointer.h"
#include "app/equationpicture.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/twips.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return w && !w->isHidden(); }

QStringList entries(const ReadingListView *list)
{
    QStringList out;
    for (const std::string_view s : list->list().items())
        out << QString::fromUtf8(s.data(), qsizetype(s.size()));
    return out;
}

QStringList averages(const ReadingListView *list) { return entries(list); }

const QString kErrorTitle = QStringLiteral("KALORIX II - Error encountered!");
const QString kLoadedTip = QStringLiteral(" Select a continuous block of data and click <Graph selected> button to "
                                          "examine the temperature profile. Double-click to edit. ");

// The classical source type with the given files in the data folder.
FrmMeanKineticTemp &startClassical(WindowFixture &f, bool sweep = false)
{
    FrmMeanKineticTemp &w = f.start();
    w.optType(0)->setChecked(true);
    w.chkAE->setChecked(sweep);
    return w;
}

// What the window looked like the moment a box showed.
struct AtTheBox {
    bool busy = true;
    bool plotOpen = true;
    bool resultsShown = true;
    bool listEmpty = false;
};

} // namespace

class ClassicalFileWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // The list, the count, the averages and the VEZ; the graph and the recalculation take the
    // same readings (a line without a slash is one reading, also among pairs).
    void readsTheList_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("fahrenheit");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("means");
        QTest::addColumn<QString>("vez");
        QTest::addColumn<QString>("f");

        const QStringList threeReadings{"1         20", "2         25", "3         30"};
        QTest::newRow("20 25 30") << QByteArray("20\r\n25\r\n30\r\n") << false << threeReadings << "3" << QStringList{}
                                  << "25.9 \u00BAC" << " or 78.5 \u00BAF";
        QTest::newRow("blank lines") << QByteArray("\r\n20\r\n\r\n   \r\n 25 \r30\r\n\r\n") << false << threeReadings
                                     << "3" << QStringList{} << "25.9 \u00BAC" << " or 78.5 \u00BAF";
        QTest::newRow("low/high") << QByteArray("18/24\r\n20 / 26\r\n") << false
                                  << QStringList{"1         18/24", "2         20 / 26"} << "4" << QStringList{"21", "23"}
                                  << "22.1 \u00BAC" << " or 71.7 \u00BAF";
        QTest::newRow("single readings around a pair")
            << QByteArray("25.0\r\n18/24\r\n22\r\n") << false
            << QStringList{"1         25.0", "2         18/24", "3         22"} << "6" << QStringList{"25", "21", "22"}
            << "22.8 \u00BAC" << " or 73.1 \u00BAF";
        QTest::newRow("F 77 and 70") << QByteArray("77\r\n70\r\n") << true
                                     << QStringList{"1         25", "2         21.1111111111111"} << "2" << QStringList{}
                                     << "23.3 \u00BAC" << " or 73.9 \u00BAF";
        QTest::newRow("F pair and a single") << QByteArray("68/77\r\n70\r\n") << true
                                             << QStringList{"1         20 / 25", "2         21.1111111111111"} << "4"
                                             << QStringList{"22.5", "21.1111111111111"} << "21.8 \u00BAC"
                                             << " or 71.3 \u00BAF";
        QTest::newRow("rounded 100.0 passes") << QByteArray("99.9\r\n100.1\r\n") << false
                                              << QStringList{"1         99.9", "2         100.1"} << "2"
                                              << QStringList{} << "100 \u00BAC" << " or 212 \u00BAF";
    }
    void readsTheList()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, fahrenheit);
        QFETCH(QStringList, expected);
        QFETCH(QString, count);
        QFETCH(QStringList, means);
        QFETCH(QString, vez);
        QFETCH(QString, f);

        WindowFixture fx;
        fx.addFile("store.VEZ", content);
        FrmMeanKineticTemp &w = startClassical(fx);
        w.chkF->setChecked(fahrenheit);
        QVERIFY(fx.pick("store.VEZ"));

        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(entries(w.lstTemp), expected);
        QCOMPARE(w.lblNtemp->text(), count);
        QCOMPARE(averages(w.lstAverage), means);
        QCOMPARE(w.txtVEZ->text(), vez);
        QCOMPARE(w.lblF->text(), f);
        QCOMPARE(fx.shared().activationEnergyText, QString("83.144 kJ/mole"));
        QCOMPARE(fx.shared().sourceFilePath, QDir::toNativeSeparators(fx.dataFolder() + "store.VEZ"));
        QVERIFY(!BusyPointer::isBusy());

        // The layout: the list full height beside no source grid, the commands on the list.
        QVERIFY(shown(w.lstTemp) && !shown(w.fpVEZ) && shown(w.Label1) && shown(w.lblNtemp));
        const QRectF list = Twips::geometry(w.lstTemp);
        QCOMPARE(list.width(), 4500.0);
        QVERIFY(qAbs(list.height() - (w.formHeight() - list.top() - 500)) <= 15);
        QVERIFY(shown(w.cmdRecalc) && shown(w.cmdFind) && !shown(w.cmdGraphSelected));
        QCOMPARE(shown(w.cmdGraph), expected.size() >= 2); // a profile needs two readings
        QCOMPARE(w.Label3->text(), QString("Based on the data set, the VEZ is"));
        QCOMPARE(w.lstTemp->toolTip(), kLoadedTip);
        QVERIFY(w.lstTemp->list().items().size() == size_t(expected.size()));
        for (size_t i = 0; i < w.lstTemp->list().count(); ++i)
            QVERIFY(!w.lstTemp->list().selected(i));

        // No sweep: no result file, no results frame.
        QCOMPARE(fx.resultFile(), QByteArray("<missing>"));
        QVERIFY(!shown(w.fraCSV));

        // The graph drew the same readings, two per entry in low/high mode.
        QVERIFY(shown(w.graphWindows().frmPlot));
        QCOMPARE(fx.shared().lowHighMode, int16_t(count.toInt() == 2 * expected.size() ? 1 : 0));
        // The recalculation over the list gives the same VEZ, without a message (it guards the
        // unrounded VEZ: 100.0003 stops there).
        if (QByteArray(QTest::currentDataTag()) == "rounded 100.0 passes")
            return;
        w.cmdRecalc_Click();
        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(w.txtVEZ->text(), vez);
        QVERIFY(shown(w.graphWindows().frmPlot));
    }

    // Every stop: the pointer is normal and the graph windows are closed when the box shows;
    // an older run's results grid does not stay on display; the list is cleaned up as each
    // stop asks.
    void stops_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("listKept");     // the readings stay listed, with their commands
        QTest::addColumn<bool>("countShown");   // Label1 and lblNtemp

        const QStringList slash{"There is an error in the data set. A slash exists at the",
                                "first or last position of a text line. Please correct."};
        QTest::newRow("25a") << QByteArray("20\r\n25a\r\n30\r\n") << "KALORIX II"
                             << QStringList{"The data entry must be numerical.", "The following data entry:", "", "  25a",
                                            "", "contains at least one non-numerical character.",
                                            "Please remove and try again."}
                             << false << true;
        QTest::newRow("/24") << QByteArray("20\r\n/24\r\n") << "KALORIX II" << slash << false << true;
        QTest::newRow("18/") << QByteArray("18/\r\n20\r\n") << "KALORIX II" << slash << false << true;
        QTest::newRow("log guard") << QByteArray("-265\r\n-265\r\n") << "KALORIX II"
                                   << QStringList{"A positive parameter has evaluated to a negative number.",
                                                  "Since the logarithm of this parameter needs to be taken and",
                                                  "the logarithm of a negative number or zero is undefined,",
                                                  "the calculation is halted."}
                                   << true << true;
        QTest::newRow("253 past the plausibility limit") << QByteArray("253\r\n253\r\n") << "KALORIX II" << QStringList{} << false
                                        << false;
        QTest::newRow("rounded 100.1") << QByteArray("99.9\r\n100.2\r\n") << "KALORIX II" << QStringList{} << false
                                       << false;
        QTest::newRow("18/24/30") << QByteArray("18/24\r\n18/24/30\r\n") << kErrorTitle << QStringList{} << true
                                  << true;
        QTest::newRow("blank only") << QByteArray("\r\n  \r\n") << kErrorTitle << QStringList{} << false << true;
    }
    void stops()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QStringList, lines);
        QFETCH(bool, listKept);
        QFETCH(bool, countShown);

        WindowFixture fx;
        fx.addFile("good.VEZ", "20\r\n25\r\n30\r\n");
        fx.addFile("bad.VEZ", content);
        FrmMeanKineticTemp &w = startClassical(fx, /*sweep*/ true);
        QVERIFY(fx.pick("good.VEZ"));
        QVERIFY(shown(w.graphWindows().frmPlot) && shown(w.fpResult));
        fx.dialogs().clear();

        AtTheBox box;
        fx.dialogs().onShow = [&](const vez::Message &) {
            box = {BusyPointer::isBusy(), bool(w.graphWindows().frmPlot), shown(w.fpResult),
                   w.lstTemp->list().empty()};
        };
        QVERIFY(fx.pick("bad.VEZ"));
        QCOMPARE(fx.dialogs().count(), 1);
        const vez::Message &m = fx.dialogs().last();
        QCOMPARE(QString::fromStdString(m.title), title);
        if (title != kErrorTitle)
            QCOMPARE(m.icon, vez::MessageIcon::Critical);
        if (!lines.isEmpty()) {
            QStringList got;
            for (const std::string &l : m.lines)
                got << QString::fromStdString(l);
            QCOMPARE(got, lines);
        }
        QVERIFY(!box.busy);
        QVERIFY(!box.plotOpen);
        QVERIFY(!box.resultsShown);
        QVERIFY(!BusyPointer::isBusy());
        QVERIFY(!shown(w.fpResult));
        QVERIFY(!shown(w.cmdGraphSelected));
        QCOMPARE(w.txtVEZ->text(), QString());
        QCOMPARE(w.lstTemp->list().empty(), !listKept);
        QCOMPARE(shown(w.lblNtemp), countShown);
        QCOMPARE(shown(w.Label1), countShown);
        if (title == "KALORIX II" && !listKept && countShown) {
            // Messages A and B: the list goes after the box, with its commands and tip.
            QVERIFY(box.listEmpty);
            QVERIFY(!shown(w.cmdRecalc) && !shown(w.cmdFind));
            QCOMPARE(w.lstTemp->toolTip(), QString(" Select a source file to load data. "));
        }
        QCOMPARE(fx.dialogs().beeps, lines.size() == 4 ? 1 : 0);  // the logarithm guard beeps
        // The error report names the file that was read.
        if (title == kErrorTitle)
            QVERIFY(fx.dialogs().lastText().contains(QDir::toNativeSeparators(fx.dataFolder() + "bad.VEZ")));
    }

    // A list past what the program reads: the error report says so and names the limit, and
    // nothing of the file is read (it is sparse: no disk space is used).
    void listPastTheLimit()
    {
        WindowFixture fx;
        fx.addFile("big.VEZ", "");
        QFile big(fx.dataFolder() + "big.VEZ");
        if (!big.resize((qint64(1) << 30) + 1))
            QSKIP("no sparse file of that size here");
        startClassical(fx, /*sweep*/ false);
        QVERIFY(fx.pick("big.VEZ"));
        QCOMPARE(fx.dialogs().count(), 1);
        QCOMPARE(fx.dialogs().lastTitle(), kErrorTitle);
        QCOMPARE(QString::fromStdString(fx.dialogs().last().lines.at(1)),
                 QString("VB error message: Out of memory. The file holds 1.0 GB; the program reads files of up to "
                         "1073741824 bytes (1 GB)."));
    }

    // The decimal-separator guard in its classical wording, with Help to topic 11.
    void decimalSeparatorGuardOffersHelp()
    {
        WindowFixture fx;
        fx.addFile("comma.VEZ", "253\r\n");  // a list of its own "." sign: the guard still speaks
        FrmMeanKineticTemp &w = startClassical(fx);
        fx.dialogs().pressHelp = true;
        QVERIFY(fx.pick("comma.VEZ"));
        const vez::Message &m = fx.dialogs().last();
        QCOMPARE(m.buttons, vez::MessageButtons::OkHelp);
        QCOMPARE(m.lines.at(10), std::string("Click Help for more help information."));
        QCOMPARE(fx.dialogs().helpTopics, std::vector<int>{11});
        QVERIFY(!shown(w.cmdFind));
    }

    // The sweep: eight energies from a quarter to twice the typed one, in the energy form of the
    // result file, shown in the results grid inside the frame "Process VEZ file".
    void sweepWritesEightEnergies()
    {
        WindowFixture fx;
        fx.addFile("store.VEZ", "20\r\n25\r\n30\r\n");
        FrmMeanKineticTemp &w = startClassical(fx, /*sweep*/ true);
        QVERIFY(fx.pick("store.VEZ"));
        QCOMPARE(fx.dialogs().count(), 0);

        const QStringList lines = fx.resultLines();
        QCOMPARE(lines.size(), 15);
        QCOMPARE(lines[0], QString("Activation Energy\tVEZ (C)"));
        const char *energies[] = {"20.786", "41.572", "62.358", "83.144", "103.93", "124.716", "145.502", "166.288"};
        for (int k = 0; k < 8; ++k)
            QVERIFY2(lines[k + 1].startsWith(QString("%1 kJ/mole\t").arg(energies[k])), qPrintable(lines[k + 1]));
        QCOMPARE(lines[4], QString("83.144 kJ/mole\t25.9"));
        QCOMPARE(lines[10], QString("store.VEZ"));

        QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));  // the single result stays
        QCOMPARE(fx.shared().activationEnergyText, QString("166.288 kJ/mole"));
        QCOMPARE(fx.shared().resultFilePath, QDir::toNativeSeparators(fx.resultPath()));
        QVERIFY(shown(w.fraCSV) && shown(w.fpResult));
        QCOMPARE(w.fraCSV->title(), QString("Process VEZ file"));
        for (QWidget *hidden : std::initializer_list<QWidget *>{w.picEquation, w.Label4, w.Label6, w.cboColumn,
                                                                 w.chkExcludeColumn1, w.chkAverages, w.chkLowHigh,
                                                                 w.cboDataSet, w.chkAllDataSet, w.cmdComputeVEZ,
                                                                 w.chkUnequalTime})
            QVERIFY2(!shown(hidden), qPrintable(hidden->objectName()));
        const vez::DataGrid &g = w.fpResult->grid();
        QCOMPARE(g.rowsInUse(), 15);
        QCOMPARE(g.cell(1, 9), std::string_view("166.288 kJ/mole"));
        for (int r = 2; r <= 9; ++r)
            QCOMPARE(g.styleAt(1, r).backColor.value_or(0), r % 2 == 0 ? 0xFFFFFFu : 0xC0FFC0u);
        QCOMPARE(g.columnWidth(1), 30.0);
        QVERIFY(!BusyPointer::isBusy());

        // No all-columns graph for a reading file; the CSV source type brings it back.
        QVERIFY(!shown(w.cmdGraphAllCols));
        w.optType(1)->setChecked(true);
        QVERIFY(shown(w.cmdGraphAllCols));
    }

    // In kcal/mole the energy texts and the sweep are in kcal/mole.
    void kcalEnergies()
    {
        WindowFixture fx;
        fx.addFile("store.VEZ", "20\r\n25\r\n30\r\n");
        FrmMeanKineticTemp &w = startClassical(fx, /*sweep*/ true);
        w.optUnit(1)->setChecked(true);
        w.txtActivationEnergy->setText("19.87");
        fx.dialogs().clear();
        QVERIFY(fx.pick("store.VEZ"));
        QCOMPARE(fx.dialogs().count(), 0);
        QCOMPARE(fx.shared().kcalUnit, int16_t(1));
        QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));
        QCOMPARE(fx.resultLines().value(4), QString("19.87 kcal/mole\t25.9"));
        QCOMPARE(fx.shared().activationEnergyText, QString("39.74 kcal/mole"));
    }

    // A sweep energy whose terms all vanish: the six-line logarithm message after the single
    // result; the result file holds its header only and no table stays on display.
    void sweepStopsAtTheLogarithmGuard()
    {
        WindowFixture fx;
        fx.addFile("good.VEZ", "20\r\n25\r\n30\r\n");
        fx.addFile("cold.VEZ", "-250\r\n-250\r\n");
        FrmMeanKineticTemp &w = startClassical(fx, /*sweep*/ true);
        QVERIFY(fx.pick("good.VEZ"));
        QVERIFY(shown(w.fpResult));
        const QByteArray good = fx.resultFile();
        AtTheBox box;
        fx.dialogs().onShow = [&](const vez::Message &) {
            box = {BusyPointer::isBusy(), bool(w.graphWindows().frmPlot), shown(w.fpResult), false};
        };
        QVERIFY(fx.pick("cold.VEZ"));
        QCOMPARE(fx.dialogs().count(), 1);
        QCOMPARE(fx.dialogs().last().lines.size(), size_t(6));
        QCOMPARE(fx.dialogs().beeps, 1);
        QVERIFY(!box.busy && !box.plotOpen && !box.resultsShown);
        QCOMPARE(w.txtVEZ->text(), QString("-250 \u00BAC"));
        QCOMPARE(fx.resultFile(), good);  // a stop leaves the last good result file
        QCOMPARE(fx.shared().activationEnergyText, QString("145.502 kJ/mole"));  // the energy that stopped it
        QCOMPARE(w.lstTemp->list().count(), size_t(2));
    }
};

VEZ_TEST(ClassicalFileWindowTest)
#include "classicalfiletest.moc"
