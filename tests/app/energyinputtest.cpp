// The activation-energy input in the main window: the key filter (with the texts X11 gives the
// keys), the hints, the change of unit, the default value and the correlation tables.
#include "app/busypointer.h"
#include "app/frmj2c.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return !w->isHidden(); }

// A key as X11 delivers it: press and release with its text.
void type(QWidget *w, Qt::Key key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
    QTest::sendKeyEvent(QTest::Release, w, key, text, mods);
}

// Results on display, as a computation leaves them.
void showSomeResults(FrmMeanKineticTemp &w)
{
    w.txtVEZ->setText(QStringLiteral("25.9 \u00BAC"));
    w.lblF->setText(QStringLiteral(" or 78.5 \u00BAF"));
    w.fpResult->show();
}

QString errorLine(const FakeDialogs &d)
{
    for (const vez::Message &m : d.shown)
        if (m.title == "KALORIX II - Error encountered!")
            return QString::fromStdString(m.lines.at(1));
    return QString();
}

} // namespace

class EnergyInputTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // Every typed key clears the results; only digits, "." "," and Backspace change the box.
    // Delete is an editing key (X11 text 0x7F) and works; Ctrl+V (0x16) pastes through the same
    // rule; Enter runs a command (none without a file) and Esc does nothing, neither clearing.
    void keyFilter_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("clears");
        QTest::newRow("digit") << int(Qt::Key_1) << "1" << 0 << 6 << "83.1441" << true;
        QTest::newRow("point") << int(Qt::Key_Period) << "." << 0 << 6 << "83.144." << true;
        QTest::newRow("comma") << int(Qt::Key_Comma) << "," << 0 << 6 << "83.144," << true;
        QTest::newRow("letter") << int(Qt::Key_A) << "a" << 0 << 6 << "83.144" << true;
        QTest::newRow("minus") << int(Qt::Key_Minus) << "-" << 0 << 0 << "83.144" << true;
        QTest::newRow("blank") << int(Qt::Key_Space) << " " << 0 << 6 << "83.144" << true;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << "\x08" << 0 << 6 << "83.14" << true;
        QTest::newRow("delete") << int(Qt::Key_Delete) << "\x7f" << 0 << 0 << "3.144" << false;
        QTest::newRow("ctrl+v") << int(Qt::Key_V) << "\x16" << int(Qt::ControlModifier) << 6 << "83.14499" << true;
        QTest::newRow("enter") << int(Qt::Key_Return) << "\r" << 0 << 6 << "83.144" << false;
        QTest::newRow("esc") << int(Qt::Key_Escape) << "\x1b" << 0 << 6 << "83.144" << false;
    }
    void keyFilter()
    {
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(int, cursor);
        QFETCH(QString, expected);
        QFETCH(bool, clears);
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        QApplication::clipboard()->setText(QStringLiteral("99"));
        showSomeResults(w);
        w.txtActivationEnergy->setCursorPosition(cursor);
        type(w.txtActivationEnergy, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.txtActivationEnergy->text(), expected);
        if (clears) {
            QVERIFY(w.txtVEZ->text().isEmpty());
            QVERIFY(!shown(w.fpResult));
        } else if (key != Qt::Key_Delete) { // Delete: not a typed character, no key-press handler
            QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));
            QVERIFY(shown(w.fpResult));
        }
        QVERIFY(w.lblF->text().isEmpty() || expected == "83.144");
        QCOMPARE(f.dialogs().count(), 0);
    }

    // While a run shows the hourglass, typed keys are discarded and the results stay.
    void keysDuringARunAreDiscarded()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        showSomeResults(w);
        BusyPointer::setBusy();
        type(w.txtActivationEnergy, Qt::Key_1, QStringLiteral("1"));
        QCOMPARE(w.txtActivationEnergy->text(), QString("83.144"));
        QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));
        QVERIFY(shown(w.fpResult));
    }

    void conversionHints_data()
    {
        QTest::addColumn<bool>("kcal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("boxTip");
        QTest::addColumn<QString>("checkTip");
        QTest::newRow("kJ") << false << "83.144" << " Or, 19.87 kcal/mole " << " X = 83.144  kJ/mole  ";
        QTest::newRow("kcal") << true << "19.87" << " Or, 83.144 kJ/mole " << " X = 19.87  kcal/mole  ";
        QTest::newRow("comma") << false << "83,144" << " Or, 19.836 kcal/mole " << " X = 83,144  kJ/mole  ";
        QTest::newRow("empty") << false << "" << " Or, 0 kcal/mole " << " X =   kJ/mole  ";
    }
    void conversionHints()
    {
        QFETCH(bool, kcal);
        QFETCH(QString, typed);
        QFETCH(QString, boxTip);
        QFETCH(QString, checkTip);
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        QCOMPARE(w.chkAE->toolTip(), QString(" X = 83.144  kJ/mole ")); // start-up: no further blank
        if (kcal)
            w.optUnit(1)->setChecked(true);
        w.txtActivationEnergy->setText(QStringLiteral("1"));
        w.lblF->setText(QStringLiteral(" or 78.5 \u00BAF"));
        w.txtActivationEnergy->setText(typed);
        QCOMPARE(w.txtActivationEnergy->toolTip(), boxTip);
        QCOMPARE(w.chkAE->toolTip(), checkTip);
        QVERIFY(w.lblF->text().isEmpty());
    }

    // A pasted number past the range of a double ends through the error report, in the change
    // handler and in the file pick that reads the energy.
    void energyPastTheRangeOfADouble()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.txtActivationEnergy->setText(QStringLiteral("1e400"));
        QCOMPARE(errorLine(f.dialogs()), QString("VB error message: Overflow"));
        QCOMPARE(f.shared().formTraceTag, QString("vez20"));
        f.dialogs().clear();
        QVERIFY(f.pick("one_column.csv"));
        QCOMPARE(errorLine(f.dialogs()), QString("VB error message: Overflow"));
        QVERIFY(!BusyPointer::isBusy());
    }

    // The two wordings, by whether readings are listed; the box is emptied for the new unit.
    void unitChange_data()
    {
        QTest::addColumn<bool>("readings");
        QTest::addColumn<QString>("message");
        QTest::newRow("no readings") << false
                                     << "The unit for the activation energy has changed. \r\n"
                                        "Enter the activation energy with the selected unit. ";
        QTest::newRow("readings listed") << true
                                         << "The unit for the activation energy has changed. \r\n"
                                            "Enter the activation energy with the selected unit, \r\n"
                                            "then click the Recalculate or Get VEZ button \r\n"
                                            "to recalculate VEZ.";
    }
    void unitChange()
    {
        QFETCH(bool, readings);
        QFETCH(QString, message);
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        if (readings)
            w.lstTemp->list().add("1         20");
        showSomeResults(w);
        w.optUnit(1)->click();
        QCOMPARE(f.dialogs().count(), 1);
        QCOMPARE(f.dialogs().lastText(), message);
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II"));
        QCOMPARE(f.dialogs().last().icon, vez::MessageIcon::None);
        QVERIFY(w.txtActivationEnergy->text().isEmpty());
        QVERIFY(w.txtVEZ->text().isEmpty() && w.lblF->text().isEmpty() && !shown(w.fpResult));
        QCOMPARE(f.shared().kcalUnit, int16_t(1));
        QCOMPARE(w.txtActivationEnergy->toolTip(), QString(" Or, 0 kJ/mole "));

        w.optUnit(1)->click(); // the unit in force: nothing
        QCOMPARE(f.dialogs().count(), 1);
        w.optUnit(0)->click();
        QCOMPARE(f.dialogs().count(), 2);
        QCOMPARE(f.shared().kcalUnit, int16_t(0));
    }

    // During a run the button goes back, so the next run reads the number in its unit.
    void unitClickDuringARunIsPutBack()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        BusyPointer::setBusy();
        w.optUnit(1)->click();
        QVERIFY(w.optUnit(0)->isChecked() && !w.optUnit(1)->isChecked());
        QCOMPARE(f.shared().kcalUnit, int16_t(0));
        QCOMPARE(w.txtActivationEnergy->text(), QString("83.144"));
        QCOMPARE(f.dialogs().count(), 0);
        BusyPointer::setNormal();
        w.optUnit(1)->click(); // afterwards a click counts again
        QCOMPARE(f.dialogs().count(), 1);
    }

    void defaultAnsweredNo()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        w.txtActivationEnergy->setText(QStringLiteral("50"));
        f.dialogs().answers = {vez::MessageAnswer::No};
        w.cmdDefault->click();
        QCOMPARE(f.dialogs().count(), 1);
        const vez::Message &q = f.dialogs().last();
        QCOMPARE(QString::fromStdString(q.text()),
                 QString("This will reset the Activation Energy\r\nvalue to 83.144 kJ/mole.\r\n\r\nAre you sure?"));
        QCOMPARE(q.buttons, vez::MessageButtons::YesNo);
        QCOMPARE(q.defaultButton, vez::Message::Default::No);
        QCOMPARE(q.icon, vez::MessageIcon::None);
        QCOMPARE(w.txtActivationEnergy->text(), QString("50"));
    }

    // Yes from kcal/mole: back to 83.144 kJ/mole without the unit message; without a CSV file
    // nothing is computed and the energy text is the default command's own.
    void defaultAnsweredYesWithoutAFile()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        w.optUnit(1)->click();
        w.txtActivationEnergy->setText(QStringLiteral("19"));
        showSomeResults(w);
        f.dialogs().clear();
        f.dialogs().answers = {vez::MessageAnswer::Yes};
        w.cmdDefault->click();
        QCOMPARE(f.dialogs().count(), 1); // the question only
        QCOMPARE(w.txtActivationEnergy->text(), QString("83.144"));
        QVERIFY(w.optUnit(0)->isChecked());
        QCOMPARE(f.shared().kcalUnit, int16_t(0));
        QCOMPARE(f.shared().activationEnergyText, QString("83.144  kJ/mole  "));
        QCOMPARE(w.txtActivationEnergy->toolTip(), QString(" Or, 19.87 kcal/mole "));
        QVERIFY(w.txtVEZ->text().isEmpty() && w.lblF->text().isEmpty());
        QVERIFY(!QFile::exists(f.resultPath()));
    }

    // Yes with a CSV file loaded computes the file again with the default energy.
    void defaultAnsweredYesWithACsvFile()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "Temp"));
        type(w.txtActivationEnergy, Qt::Key_9, QStringLiteral("9"));
        QVERIFY(w.txtVEZ->text().isEmpty());
        f.dialogs().answers = {vez::MessageAnswer::Yes};
        w.cmdDefault->click();
        QCOMPARE(w.txtVEZ->text(), QString("25.9 \u00BAC"));
        QCOMPARE(w.lblF->text(), QString(" or 78.5 \u00BAF"));
        QVERIFY(shown(w.fpResult));
        QCOMPARE(f.shared().activationEnergyText, QString("83.144 kJ/mole"));

        // During a run the command does nothing, not even ask.
        f.dialogs().clear();
        BusyPointer::setBusy();
        w.cmdDefault->click();
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Both tables end on their last value (451 rows, not 450), and the window closes when the
    // main window becomes active.
    void correlationTables()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        QTest::mouseDClick(w.Label2, Qt::LeftButton);
        auto *t = qobject_cast<FrmJ2C *>(w.frmJ2C.data());
        QVERIFY(t && t->isVisible());
        QCOMPARE(t->windowTitle(), QString("Correlation tables between kJ/mole and kcal/mole"));
        QCOMPARE(t->Label1->text(), QString("Conversion equation: kJ/mole = 8.3144 / 1.987 kcal/mole"));
        QCOMPARE(t->Label2->text(), QString("83.144 kJ/mole = 19.87 kcal/mole"));
        struct Expect {
            GridView *grid;
            int rows;
            const char *head1, *head2, *first1, *first2, *last1, *last2;
        };
        for (const Expect &e : {Expect{t->fpJ2C, 2951, "kJ/mole", "kcal/mole", "5", "1.19", "300", "71.69"},
                                Expect{t->fpC2J, 451, "kcal/mole", "kJ/mole", "5", "20.92", "50", "209.22"}}) {
            const vez::DataGrid &g = e.grid->grid();
            QCOMPARE(g.rowsInUse(), e.rows);
            QCOMPARE(g.rowCount(), e.rows);
            QCOMPARE(g.cell(1, 0), std::string_view(e.head1));
            QCOMPARE(g.cell(2, 0), std::string_view(e.head2));
            QCOMPARE(g.cell(1, 1), std::string_view(e.first1));
            QCOMPARE(g.cell(2, 1), std::string_view(e.first2));
            QCOMPARE(g.cell(1, e.rows), std::string_view(e.last1));
            QCOMPARE(g.cell(2, e.rows), std::string_view(e.last2));
            QCOMPARE(g.cell(1, 2), std::string_view("5.1"));
            const vez::CellStyle style = g.styleAt(2, e.rows);
            QVERIFY(style.isStatic.value_or(false));
            QCOMPARE(style.fontName.value_or(""), std::string("Arial"));
            QCOMPARE(style.displaySetting.value_or(0), 2);
            QCOMPARE(e.grid->model()->rowCount(), e.rows);
        }
        QCOMPARE(f.shared().formTraceTag, QString("vez400"));

        QTest::mouseDClick(w.Label2, Qt::LeftButton); // the same window again
        QCOMPARE(w.frmJ2C.data(), static_cast<QWidget *>(t));
        QCOMPARE(t->fpC2J->grid().rowsInUse(), 451);

        w.Form_Activate();
        QVERIFY(!w.frmJ2C || !w.frmJ2C->isVisible());
    }
};

VEZ_TEST(EnergyInputTest)
#include "energyinputtest.moc"
