// Picking a CSV file in the main window: the label columns and their look, the choices filled,
// the layout, the checks before a load and the state the load leaves behind.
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
#include <QTest>

namespace {

QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Uses isHidden rather than isVisible, so the check reflects the widget's own hidden flag even
// though these tests never show the window and isVisible would be false for every child.
bool shown(const QWidget *w) { return !w->isHidden(); }

} // namespace

// Each test builds its own WindowFixture holding only the files it names, so picks and dialog
// counts never carry over from another test.
class CsvLoadTest : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this after every test function, so a test that sets the busy pointer, or fails
    // before setting it back, does not leave the next test seeing a busy window.
    void cleanup() { BusyPointer::setNormal(); }

    // Each row ties a file to the caption of the first-column checkbox, whether that box starts
    // ticked, the full column choice list and the grid columns expected to carry the label style.
    void labelColumns_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<int>>("redColumns");

        // Two label columns (date, then time) make the caption name columns 1 and 2, but only
        // column 2 is listed for the label style.
        QTest::newRow("date and time") << "date_time_columns.csv" << "Exclude columns 1, 2" << true
                                       << QStringList{"All columns", "Probe A", "Probe B"} << QList<int>{2};
        QTest::newRow("probe name") << "probe_name_column.csv" << "Exclude column 1" << true
                                    << QStringList{"All columns", "T1", "T2"} << QList<int>{1};
        // A row-number column is offered as a data column ("No"), leaves the box unticked and gets
        // no label style.
        QTest::newRow("row number") << "row_number_column.csv" << "Exclude column 1" << false
                                    << QStringList{"All columns", "No", "T1"} << QList<int>{};
    }
    void labelColumns()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        QFETCH(bool, checked);
        QFETCH(QStringList, columns);
        QFETCH(QList<int>, redColumns);

        WindowFixture f({file});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick(file));
        QCOMPARE(w.chkExcludeColumn1->text(), caption);
        QCOMPARE(w.chkExcludeColumn1->isChecked(), checked);
        QCOMPARE(items(w.cboColumn), columns);
        QCOMPARE(w.cboColumn->currentIndex(), 0);

        // Row 1 of columns 1 to 3 is checked; value_or lets an unset property pass as the plain
        // default, so only the listed columns must carry the value 0x0000FF, bold and a
        // displaySetting equal to their own column number.
        const vez::DataGrid &g = w.fpVEZ->grid();
        for (int col = 1; col <= 3; ++col) {
            const vez::CellStyle style = g.styleAt(col, 1);
            const bool red = redColumns.contains(col);
            QCOMPARE(style.foreColor.value_or(0), red ? 0x0000FFu : 0u);
            QCOMPARE(style.bold.value_or(false), red);
            QCOMPARE(style.displaySetting.value_or(0), red ? col : 2);
            QCOMPARE(style.fontName.value_or(""), std::string("Arial"));
            QCOMPARE(style.backColor.value_or(0), 0xFFFFFFu);
            QVERIFY(style.isStatic.value_or(false));
        }
        // The same value is expected after the failed run and the failed load below, so a load
        // leaves this counter at 2 whether it succeeds or not.
        QCOMPARE(p(f).suppressRecompute, int16_t(2));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Widths in characters over the header and every data row; the row-number column 6.
    void columnWidthsAndChoices()
    {
        WindowFixture f({"date_time_columns.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("date_time_columns.csv"));
        const vez::DataGrid &g = w.fpVEZ->grid();
        // Column 0 is the row-number column, whose width is fixed rather than measured from the
        // text.
        QCOMPARE(g.columnWidth(0), 6.0);
        QCOMPARE(g.columnWidth(1), 10.0); // 12/05/2007
        QCOMPARE(g.columnWidth(2), 5.0);  // 10:30 (the header "Time" is shorter)
        QCOMPARE(g.columnWidth(3), 7.0);  // Probe A
        // Date, time and the two probes give 4 data columns; the two data lines below the header
        // give 2 rows.
        QCOMPARE(p(f).dataColumnCount, int16_t(4));
        QCOMPARE(p(f).dataRowCount, 2);
        // All ten choices are listed although the file has only two data rows.
        QCOMPARE(items(w.cboDataSet),
                 QStringList({"All rows", "Every 2nd row", "Every 3rd row", "Every 4th row", "Every 5th row",
                              "Every 6th row", "Every 7th row", "Every 8th row", "Every 9th row", "Every 10th row"}));
        QCOMPARE(w.cboDataSet->currentText(), QString("All rows"));
        QCOMPARE(w.windowTitle(), FrmMeanKineticTemp::baseTitle + " - Using date_time_columns.csv");
        // A CSV pick shows the CSV frame and the source grid and hides the equation picture.
        QVERIFY(shown(w.fraCSV) && shown(w.fpVEZ) && !shown(w.picEquation));
        QCOMPARE(w.fraCSV->title(), QString("Process CSV file"));
    }

    // The reading list and source grid fill the window's lower band; the green box keeps its
    // small height, which is how the Expand button tells its size.
    void layout()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        // Measuring in twips lets the sizes below be compared with the design numbers exactly.
        const QRectF list = Twips::geometry(w.lstTemp);
        // Sizes in twips land on whole pixels.
        using Twips::toPixels;
        QCOMPARE(list.width(), 4500.0);
        // The list runs from its own top down to 500 twips above the bottom of the form, converted
        // to whole pixels before comparing.
        QCOMPARE(w.lstTemp->height(), toPixels(w.formHeight() - list.top() - 500));
        // The source grid takes the form width less 5000 twips and matches the list's height, so
        // the two share the lower band.
        QCOMPARE(w.fpVEZ->width(), toPixels(w.formWidth() - 5000));
        QCOMPARE(w.fpVEZ->height(), w.lstTemp->height());
        const QRectF frame = Twips::geometry(w.fraCSV);
        QCOMPARE(w.fraCSV->width(), toPixels(w.formWidth() - frame.left() - 250));
        const QRectF results = Twips::geometry(w.fpResult);
        // The results grid sits 250 twips narrower than the CSV frame, which itself stops 250
        // twips short of the form's right edge.
        QCOMPARE(w.fpResult->width(), toPixels(frame.width() - 250));
        // 1485 twips is the small height; the scaled-window test expects this same height after
        // expanding and shrinking.
        QCOMPARE(results.height(), 1485.0);
        // The status label sits 100 twips right of and 500 twips below the results grid's top-left
        // corner.
        QCOMPARE(w.lblStatus->pos(), QPoint(toPixels(results.left() + 100), toPixels(results.top() + 500)));
    }

    void energyIsCheckedFirst_data()
    {
        QTest::addColumn<QString>("energy");
        QTest::addColumn<QString>("message");
        // Spaces alone count as empty and get their own message, while zero and non-numeric text
        // share the positive-number message.
        QTest::newRow("empty") << "  " << "Must enter activation energy.";
        QTest::newRow("zero") << "0" << "The activation energy must be a positive number.";
        QTest::newRow("no number") << "abc" << "The activation energy must be a positive number.";
    }
    void energyIsCheckedFirst()
    {
        QFETCH(QString, energy);
        QFETCH(QString, message);
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        // The energy is set before the pick because it is checked before anything is read from the
        // file.
        w.txtActivationEnergy->setText(energy);
        QVERIFY(f.pick("one_column.csv"));
        QCOMPARE(f.dialogs().lastText(), message);
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II"));
        // A refused load leaves the title bare, the grid without rows and no result file.
        QCOMPARE(w.windowTitle(), FrmMeanKineticTemp::baseTitle);
        QCOMPARE(w.fpVEZ->grid().rowsInUse(), 0);
        QVERIFY(!QFile::exists(f.resultPath()));
    }

    // "Unequal time intervals" checked at a load: a beep, the question, and the answer kept.
    void unequalTimeQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes clears the box") << true;
        QTest::newRow("No keeps it") << false;
    }
    void unequalTimeQuestion()
    {
        QFETCH(bool, yes);
        WindowFixture f({"unequal_time_question.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.chkUnequalTime->setChecked(true);
        // The answer is queued before the pick because the question is asked during the load.
        f.dialogs().answers = {yes ? vez::MessageAnswer::Yes : vez::MessageAnswer::No};
        QVERIFY(f.pick("unequal_time_question.csv"));
        QCOMPARE(f.dialogs().beeps, 1);
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().last().buttons, vez::MessageButtons::YesNo);
        QCOMPARE(f.dialogs().lastText(),
                 QString("The [Unequal time intervals] box is checked.\r\n\r\nDo you want to clear this box?"));
        QCOMPARE(w.chkUnequalTime->isChecked(), !yes);
        // value(0) yields an empty string when the file has no lines, so a missing result file
        // fails the compare instead of indexing out of range.
        QCOMPARE(f.resultLines().value(0), yes ? QString("Data set\tAll rows") : QString("Activation Energy\tVEZ (C)"));
        // The time-weighted mode hides the choices it does not use; clearing shows them again.
        QCOMPARE(shown(w.cboColumn), yes);
        QCOMPARE(shown(w.chkAllDataSet), yes);
    }

    // A run that ends in the error report still leaves the options computing again.
    void failedRunStillEndsTheLoad()
    {
        WindowFixture f({"text_in_column.csv", "one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("text_in_column.csv"));
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II - Error encountered!"));
        QVERIFY(f.dialogs().lastText().startsWith("VB error code:  13\r\n"));
        QVERIFY(f.dialogs().lastText().contains("traces: vez70/"));
        QCOMPARE(p(f).suppressRecompute, int16_t(2));
        // The failure path still restores the normal pointer, or every later pick and option
        // change would be ignored as busy.
        QVERIFY(!BusyPointer::isBusy());
        QCOMPARE(f.resultFile(), QByteArray("<missing>")); // a stop writes no result file

        // The next option change computes.
        f.dialogs().clear();
        w.chkAE->setChecked(true);
        QCOMPARE(f.dialogs().count(), 1);
    }

    // A load that fails half-way (more columns than the count holds) reports where it failed
    // and still lets the options compute again.
    void failedLoadLeavesOptionsComputing()
    {
        WindowFixture f;
        // "1" followed by 32767 copies of ",1" gives 32768 values per row, one more than an
        // int16_t such as dataColumnCount can hold.
        QByteArray wide = "1";
        for (int c = 2; c <= 32768; ++c)
            wide += ",1";
        f.addFile("too_many_columns.csv", wide + "\r\n" + wide + "\r\n");
        f.start();
        QVERIFY(f.pick("too_many_columns.csv"));
        QVERIFY(f.dialogs().lastText().startsWith("VB error code:  6\r\n"));
        QVERIFY(f.dialogs().lastText().contains("traces: vez16/"));
        QCOMPARE(p(f).suppressRecompute, int16_t(2));
    }

    // While a computation runs (the hourglass), picking a file or an option changes nothing.
    void nothingWhileBusy()
    {
        WindowFixture f({"one_column.csv", "four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        // The result file is captured before going busy so it can be shown unchanged afterwards.
        const QByteArray before = f.resultFile();
        BusyPointer::setBusy();
        QVERIFY(f.pick("four_probes.csv"));
        w.chkAverages->setChecked(true);
        w.chkAllDataSet->setChecked(true);
        w.chkAE->setChecked(true);
        // The compute handler is called directly so the busy check is reached even without a
        // button click.
        w.cmdComputeVEZ_Click();
        BusyPointer::setNormal();
        // The grid still shows one_column.csv's header "Temp", so four_probes.csv was never
        // loaded.
        QCOMPARE(w.fpVEZ->grid().cell(1, 0), std::string_view("Temp"));
        QCOMPARE(f.resultFile(), before);
        QVERIFY(shown(w.fpResult));
        QCOMPARE(f.dialogs().count(), 0);
    }

private:
    // A short alias for the fixture's shared values, which the checks on counters and counts read.
    static SharedValues &p(WindowFixture &f) { return f.shared(); }
};

VEZ_TEST(CsvLoadTest)
#include "csvloadtest.moc"
