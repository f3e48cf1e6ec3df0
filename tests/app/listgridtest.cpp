// The reading list and the grids in the main window: Find and its blue markers, the list's
// clicks and releases with the red markers, a list of one reading, the busy state, the green
// box, the offer to edit the source file, the grids' tips and "Points only".
#include "app/busypointer.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/twips.h"
#include "engine/readinglist.h"
#include "graphview/qtcanvas.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return w && !w->isHidden(); }

const QColor lightRed(255, 0, 0);
const QColor lightBlue(0, 0, 255);

// An upright line of `color` in the pixel column of user x on the shown picture (a pixel of
// leeway either side), over most of the frame's height.
bool markerAt(const PlotWindow *w, double userX, const QColor &color)
{
    if (!w)
        return false;
    const QImage &img = w->drawing().image();
    const int px = int(userX * img.width() / 640);
    int hits = 0;
    for (int y = int(50 * img.height() / 350.0); y < int(300 * img.height() / 350.0); ++y)
        for (int dx = -1; dx <= 1; ++dx)
            if (px + dx >= 0 && px + dx < img.width() && img.pixelColor(px + dx, y) == color) {
                ++hits;
                break;
            }
    return hits > img.height() / 2;
}

// Reading i of n on the profile graph.
double readingX(long i, long n) { return 80 + 479.0 / double(n - 1) * double(i); }

QList<int> selectedRows(const ReadingListView *list)
{
    QList<int> out;
    for (size_t i = 0; i < list->list().count(); ++i)
        if (list->list().selected(i))
            out << int(i);
    return out;
}

// Five readings with the profile graph on display; two of them as a reading file could hold
// them, with a blank at the end and with an exponent.
FrmMeanKineticTemp &fiveReadings(WindowFixture &f)
{
    f.addFile("five.csv", "T\r\n21.5\r\n121.55\r\n21.5\r\n23.25\r\n21.5\r\n");
    FrmMeanKineticTemp &w = f.start();
    f.pick("five.csv");
    WindowFixture::choose(w.cboColumn, "T");
    w.lstTemp->list().setItem(2, "3         21.5 ");
    w.lstTemp->list().setItem(4, "5         2.15E1");
    return w;
}

// The source file named in the file list without loading it.
void listSourceName(FrmMeanKineticTemp &w, const QString &name)
{
    const QSignalBlocker block(w.cboData);
    FrmMeanKineticTemp::fillList(w.cboData, {name});
    w.cboData->setCurrentIndex(0);
    w.session().fileListed(name);  // the list's signals were blocked: the session follows by hand
}

} // namespace

class ListGridTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { BusyPointer::setNormal(); }

    void findSelectsAndMarks_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("21.5 also in 121.55") << "21.5" << QList<int>{0, 1, 2};
        QTest::newRow("a trailing blank") << "21.5 " << QList<int>{2};
        QTest::newRow("only in the row number") << "4" << QList<int>{};
        QTest::newRow("case: e") << "e" << QList<int>{};
        QTest::newRow("case: E") << "E" << QList<int>{4};
        QTest::newRow("blanks around, kept") << " 21.5" << QList<int>{};
    }
    void findSelectsAndMarks()
    {
        QFETCH(QString, answer);
        QFETCH(QList<int>, found);
        WindowFixture f;
        FrmMeanKineticTemp &w = fiveReadings(f);
        w.lstTemp->list().setSelected(3, true);  // replaced by what is found
        f.dialogs().inputAnswers.push_back(answer);
        w.cmdFind->click();

        QCOMPARE(f.dialogs().inputsAsked.size(), size_t(1));
        QCOMPARE(f.dialogs().inputsAsked[0].prompt, QString("Type the value to find:"));
        QCOMPARE(f.dialogs().inputsAsked[0].title, QString("Kalorix II"));
        QCOMPARE(f.dialogs().inputsAsked[0].initial, QString());
        QCOMPARE(selectedRows(w.lstTemp), found);
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(f.shared().plotXScale, 479.0 / 4);
        for (int i = 0; i < 5; ++i)
            QVERIFY2(markerAt(w.graphWindows().frmPlot, readingX(i, 5), lightBlue) == found.contains(i),
                     qPrintable(QString("reading %1").arg(i)));
    }

    // Cancel or nothing but blanks: the selection stays and nothing is drawn again.
    void findWithoutTextChangesNothing_data()
    {
        QTest::addColumn<std::optional<QString>>("answer");
        QTest::newRow("cancel") << std::optional<QString>();
        QTest::newRow("blanks") << std::optional<QString>("   ");
    }
    void findWithoutTextChangesNothing()
    {
        QFETCH(std::optional<QString>, answer);
        WindowFixture f;
        FrmMeanKineticTemp &w = fiveReadings(f);
        w.lstTemp->list().setSelected(2, true);
        w.lstTemp->list().setSelected(3, true);
        w.cmdGraphSelected_Click();
        QVERIFY(shown(w.graphWindows().frmGraphSelected));
        f.dialogs().inputAnswers.push_back(answer);
        w.cmdFind_Click();
        QCOMPARE(selectedRows(w.lstTemp), (QList<int>{2, 3}));
        QVERIFY(shown(w.graphWindows().frmGraphSelected));
    }

    // The key and mouse releases draw the profile again with red markers at the ends of the
    // first selected block, or at the first and last reading when nothing is selected.
    void releasesMarkTheFirstBlock_data()
    {
        QTest::addColumn<bool>("byMouse");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        for (bool mouse : {false, true}) {
            const char *how = mouse ? "mouse" : "key";
            QTest::addRow("%s: nothing selected", how) << mouse << QList<int>{} << 0 << 4;
            QTest::addRow("%s: one reading", how) << mouse << QList<int>{2} << 2 << 2;
            QTest::addRow("%s: two blocks", how) << mouse << QList<int>{1, 2, 4} << 1 << 2;
        }
    }
    void releasesMarkTheFirstBlock()
    {
        QFETCH(bool, byMouse);
        QFETCH(QList<int>, selected);
        QFETCH(int, first);
        QFETCH(int, last);
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        w.lstTemp->list().assign({"1         20", "2         21", "3         22", "4         23", "5         24"});
        for (int i : selected)
            w.lstTemp->list().setSelected(size_t(i), true);
        if (byMouse)
            w.lstTemp_MouseUp(Qt::LeftButton, {}, 100, 100);
        else
            w.lstTemp_KeyUp(Qt::Key_Down, {});
        PlotWindow *plot = w.graphWindows().frmPlot;
        QVERIFY(shown(plot));
        QCOMPARE(f.shared().plotXScale, 479.0 / 4);
        for (int i = 0; i < 5; ++i)
            QVERIFY2(markerAt(plot, readingX(i, 5), lightRed) == (i == first || i == last),
                     qPrintable(QString("reading %1").arg(i)));
        QCOMPARE(selectedRows(w.lstTemp), selected);  // the redraw leaves the selection
        QCOMPARE(f.dialogs().count(), 0);
    }

    // As a user works the list: a click selects one reading ("Graph selected" hidden), Shift+
    // Down a second (shown); each release marks the block, and a click closes the
    // selected-range window.
    void clicksAndKeysInTheList()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.show();
        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        ReadingListView *list = w.lstTemp;
        QVERIFY(shown(list));
        const long n = long(list->list().count());
        QCOMPARE(n, 10L);
        auto clickRow = [list](int row, Qt::KeyboardModifiers mods = {}) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, mods, list->visualRect(list->model()->index(row, 0)).center());
        };

        w.cmdGraphSelected->show();
        clickRow(3);
        QCOMPARE(selectedRows(list), QList<int>{3});
        QVERIFY(!shown(w.cmdGraphSelected));
        QVERIFY(markerAt(w.graphWindows().frmPlot, readingX(3, n), lightRed));
        QVERIFY(!markerAt(w.graphWindows().frmPlot, readingX(4, n), lightRed));

        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(selectedRows(list), (QList<int>{3, 4}));
        QVERIFY(shown(w.cmdGraphSelected));
        QCoreApplication::processEvents();  // the key release reaches the handler
        QVERIFY(markerAt(w.graphWindows().frmPlot, readingX(3, n), lightRed));
        QVERIFY(markerAt(w.graphWindows().frmPlot, readingX(4, n), lightRed));

        w.cmdGraphSelected->click();
        QVERIFY(shown(w.graphWindows().frmGraphSelected));
        clickRow(6, Qt::ControlModifier);
        QCOMPARE(selectedRows(list), (QList<int>{3, 4, 6}));
        QVERIFY(!w.graphWindows().frmGraphSelected || !w.graphWindows().frmGraphSelected->isVisible());
        QVERIFY(shown(w.cmdGraphSelected));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // One reading has no scale: its marker stands at the frame's left edge, and the handler
    // ends without a report of its own (the graph command reports that it has no graph).
    void oneReadingMarksTheLeftEdge()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        w.lstTemp->list().assign({"1         21.5"});
        w.lstTemp_KeyUp(Qt::Key_Up, {});
        QCOMPARE(f.dialogs().count(), 1);
        QVERIFY(f.dialogs().lastText().contains("vez79"));
        QCOMPARE(f.shared().plotXScale, 0.0);
        QVERIFY(markerAt(w.graphWindows().frmPlot, 80, lightRed));

        f.dialogs().inputAnswers.push_back(QString("21"));
        w.cmdFind_Click();
        QCOMPARE(f.dialogs().count(), 2);
        QVERIFY(f.dialogs().lastText().contains("vez79"));
        QCOMPARE(selectedRows(w.lstTemp), QList<int>{0});
        QVERIFY(markerAt(w.graphWindows().frmPlot, 80, lightBlue));
    }

    // While a computation runs the list and grid handlers leave everything as it is.
    void busyChangesNothing()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        const std::vector<std::string> items = w.lstTemp->list().items().toStrings();
        const int16_t summary = f.shared().rowSummaryMode;
        QVERIFY(shown(w.fpResult));
        w.cmdGraphSelected->show();

        BusyPointer::setBusy();
        w.cboColumn->setEditText("All columns");  // no effect on a list that cannot be typed in
        w.cboColumn_Change();                     // a typed change
        w.cmdFind_Click();
        w.lstTemp_Click();
        w.lstTemp_DblClick();
        w.fpVEZ_DblClick(1, 1);
        w.fpResult_DblClick(1, 1);
        w.cmdExpandGreenBox_Click();

        QCOMPARE(w.lstTemp->list().items().toStrings(), items);
        QCOMPARE(f.shared().rowSummaryMode, summary);
        QVERIFY(shown(w.fpResult) && shown(w.graphWindows().frmPlot) && shown(w.cmdGraphSelected));
        QVERIFY(f.dialogs().inputsAsked.empty());
        QCOMPARE(f.dialogs().count(), 0);
        QVERIFY(f.program->shell.runs.empty());
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Expand"));
        QVERIFY(BusyPointer::isBusy());
    }

    // The green box grows over the window and back; small is a grid of exactly 1485 twips.
    void greenBoxExpandsAndShrinks()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        f.pick("ten_rows.csv");
        QVERIFY(shown(w.fpResult));
        const double width = w.formWidth(), height = w.formHeight();
        const double tolerance = 15;  // a pixel
        auto near = [tolerance](double a, double b) { return std::abs(a - b) <= tolerance; };
        QCOMPARE(w.fpResult->height(), Twips::toPixels(1485));

        w.fpResult_DblClick(2, 3);
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Shrink"));
        QCOMPARE(w.cmdExpandGreenBox->toolTip(), QString(" Shrink the green box. "));
        QVERIFY(!shown(w.chkAE));
        QRectF frame = Twips::geometry(w.fraCSV);
        QVERIFY(near(frame.left(), Twips::geometry(w.lblCurrentPath).left()));
        QVERIFY(near(frame.height(), height * 0.5 + 3225));
        QVERIFY(near(frame.width(), width - frame.left() - 250));
        QVERIFY(near(Twips::geometry(w.fpResult).height(), height * 0.5 + 1485));
        QVERIFY(near(Twips::geometry(w.fpResult).width(), frame.width() - 250));
        QVERIFY(w.fraCSV->autoFillBackground());

        w.fpResult_DblClick(1, 1);
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Expand"));
        QCOMPARE(w.cmdExpandGreenBox->toolTip(), QString(" Expand the green box. "));
        QVERIFY(shown(w.chkAE));
        frame = Twips::geometry(w.fraCSV);
        QVERIFY(near(frame.left(), 9450));
        QVERIFY(near(frame.height(), 3225));
        QVERIFY(near(frame.width(), width - 9450 - 250));
        QCOMPARE(w.fpResult->height(), Twips::toPixels(1485));

        // The size is the session's, whatever height the grid has: the button grows the box
        // the last answer left small, and shrinks it again.
        QVERIFY(!w.session().greenBoxGrown());
        Twips::setHeight(w.fpResult, 3000);
        w.cmdExpandGreenBox->click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Shrink"));
        QVERIFY(w.session().greenBoxGrown());
        QVERIFY(near(Twips::geometry(w.fpResult).height(), height * 0.5 + 1485));
        w.cmdExpandGreenBox->click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Expand"));
        QVERIFY(!w.session().greenBoxGrown());
        QCOMPARE(w.fpResult->height(), Twips::toPixels(1485));
    }

    // The offer to edit the source file, from the list and from the source grid.
    void editTheSourceFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("fromGrid");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("program");  // empty: nothing is opened
        QTest::addColumn<QString>("reselectLine");
        const QString vezLine = "If changes are made, you must re-select the VEZ file";
        const QString csvLine = "If changes are made, you must re-select the CSV file";
        QTest::newRow("Upper_Case.VEZ") << "Upper_Case.VEZ" << false << true << "NOTEPAD.EXE" << vezLine;
        QTest::newRow("a CSV file") << "Cold Room.Csv" << false << true << "EXCEL.EXE" << csvLine;
        QTest::newRow("a workbook") << "Cold Room.XLSX" << false << true << "EXCEL.EXE" << csvLine;
        QTest::newRow("a .txt file") << "notes.txt" << false << true << "" << "If changes are made, you must re-select the  file";
        QTest::newRow("No") << "Upper_Case.VEZ" << false << false << "" << vezLine;
        QTest::newRow("grid, Upper_Case.VEZ") << "Upper_Case.VEZ" << true << true << "NOTEPAD.EXE" << csvLine;
        QTest::newRow("grid, a CSV file") << "probes.CSV" << true << true << "EXCEL.EXE" << csvLine;
        QTest::newRow("grid, a .txt file") << "notes.txt" << true << true << "" << csvLine;
        QTest::newRow("grid, No") << "probes.CSV" << true << false << "" << csvLine;
    }
    void editTheSourceFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, fromGrid);
        QFETCH(bool, yes);
        QFETCH(QString, program);
        QFETCH(QString, reselectLine);
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        listSourceName(w, name);
        w.lstTemp->list().assign({"1         21"});
        f.dialogs().answers.push_back(yes ? vez::MessageAnswer::Yes : vez::MessageAnswer::No);
        if (fromGrid)
            w.fpVEZ_DblClick(2, 5);
        else
            w.lstTemp_DblClick();

        QCOMPARE(f.dialogs().count(), 1);
        const vez::Message &asked = f.dialogs().last();
        QCOMPARE(asked.title, std::string("KALORIX II"));
        QCOMPARE(asked.icon, vez::MessageIcon::None);
        QCOMPARE(asked.buttons, vez::MessageButtons::YesNo);
        QCOMPARE(f.dialogs().lastText(), "Do you want to edit the displayed content?\r\n\r\n"
                                         "Make sure the file is saved to the desired folder.\r\n"
                                             + reselectLine + "\r\nto re-calculate the Mean Kinetic Temperature.");
        const std::vector<FakeShell::Run> &runs = f.program->shell.runs;
        if (program.isEmpty()) {
            QVERIFY(runs.empty());
            return;
        }
        QCOMPARE(runs.size(), size_t(1));
        QCOMPARE(runs[0].program, program);
        QCOMPARE(runs[0].file, f.dataFolder() + name);  // as listed, with its folder
        QCOMPARE(runs[0].workingFolder, f.dataFolder());
    }

    // The list's own double-click, and an empty list that offers nothing.
    void doubleClickOnTheList()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.show();
        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        f.dialogs().answers.push_back(vez::MessageAnswer::Yes);
        ReadingListView *list = w.lstTemp;
        // A press and release, then the double-click (the test tool sends that event alone).
        const QPoint at = list->visualRect(list->model()->index(1, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(f.program->shell.runs.size(), size_t(1));
        QCOMPARE(f.program->shell.runs[0].file, f.dataFolder() + "ten_rows.csv");

        f.dialogs().clear();
        w.lstTemp->list().clear();
        w.lstTemp_DblClick();
        QCOMPARE(f.dialogs().count(), 0);
    }

    void gridTips()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        QCOMPARE(w.fpVEZ_TextTipFetch(1, 1), std::optional<QString>(" Double-click to load contents to an Excel "
                                                                     "spreadsheet. Fixed column, if any, is displayed in red. "));
        QCOMPARE(w.fpResult_TextTipFetch(3, 0), std::optional<QString>(" Press Ctrl+C to copy the selected text to "
                                                                       "Clipboard. Double-click to expand or shrink. "));
    }

    // "Points only" computes a CSV file again, graphs a reading file again, and does nothing
    // without a file.
    void pointsOnly()
    {
        WindowFixture f({"ten_rows.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.chkPointOnly->setChecked(true);
        QCOMPARE(f.dialogs().count(), 0);  // no file: not even "select a file"
        w.chkPointOnly->setChecked(false);

        f.pick("ten_rows.csv");
        WindowFixture::choose(w.cboColumn, "T");
        QFile::remove(f.resultPath());
        w.chkPointOnly->setChecked(true);
        QCOMPARE(f.shared().pointsOnly, int16_t(1));
        QVERIFY(QFile::exists(f.resultPath()));
        QVERIFY(shown(w.graphWindows().frmPlot));

        w.optType(0)->setChecked(true);
        listSourceName(w, "readings.VEZ");
        w.lstTemp->list().assign({"1         20", "2         22", "3         21"});
        QVERIFY(!w.graphWindows().frmPlot);
        w.chkPointOnly->setChecked(false);
        QVERIFY(shown(w.graphWindows().frmPlot));
        QCOMPARE(f.shared().pointsOnly, int16_t(0));
        QCOMPARE(f.dialogs().count(), 0);
    }
};

VEZ_TEST(ListGridTest)
#include "listgridtest.moc"
