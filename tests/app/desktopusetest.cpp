// The window at a desk: the keyboard walks every command without clearing anything, Enter and
// paste in the energy box, "Graph" only when it can draw, the help window found and closed,
// the list following a block marked on the graph, the expanded results frame covering what it
// grows over, the correlation tables whole, and names for assistive technology.
#include "app/frmj2c.h"
#include "app/gridview.h"
#include "app/helpwindow.h"
#include "app/readinglistview.h"
#include "app/twips.h"
#include "graphview/plotwindow.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QComboBox>
#include <QAbstractItemView>
#include <QAbstractButton>
#include <QTest>
#include <memory>

namespace {

bool shown(const QWidget *w) { return w && !w->isHidden(); }

// A key as X11 delivers it: press and release with its text.
void type(QWidget *w, Qt::Key key, const QString &text, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QTest::sendKeyEvent(QTest::Press, w, key, text, mods);
    QTest::sendKeyEvent(QTest::Release, w, key, text, mods);
}

const QString kVez = QStringLiteral("25.9 \u00BAC");

// one_column.csv with its one column chosen: a VEZ, a list, the results and a profile graph.
FrmMeanKineticTemp &startWithOneColumn(WindowFixture &f)
{
    FrmMeanKineticTemp &w = f.start();
    if (!f.pick("one_column.csv") || !WindowFixture::choose(w.cboColumn, "Temp"))
        qFatal("one_column.csv did not load");
    return w;
}

} // namespace

class DesktopUseTest : public QObject {
    Q_OBJECT

private slots:
    void tabReachesEveryCommandWithoutClearing()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.txtVEZ->text(), kVez);
        QVERIFY(w.graphWindows().frmPlot);

        w.optType(1)->setFocus();
        QStringList walked;
        for (int i = 0; i < 60; ++i) {
            QWidget *focus = w.focusWidget();
            QVERIFY(focus);
            if (!walked.contains(focus->objectName()))
                walked << focus->objectName();
            type(focus, Qt::Key_Tab, QStringLiteral("\t"));
        }
        const QStringList commands{"cmdChangePath", "cmdRefresh", "cboData", "txtActivationEnergy", "cmdDefault",
                                   "chkAE", "cboColumn", "cboDataSet", "cmdComputeVEZ", "cmdGraphAllCols",
                                   "cmdExpandGreenBox", "fpResult", "cmdFind", "cmdGraph", "chkPointOnly",
                                   "lstTemp", "fpVEZ"};
        for (const QString &name : commands)
            QVERIFY2(walked.contains(name), qPrintable(name + " not reached: " + walked.join(' ')));
        // The order of the window: source, energy, the CSV frame, the list and the source grid.
        QVERIFY(walked.indexOf("cboData") < walked.indexOf("txtActivationEnergy"));
        QVERIFY(walked.indexOf("txtActivationEnergy") < walked.indexOf("cmdComputeVEZ"));
        QVERIFY(walked.indexOf("cmdComputeVEZ") < walked.indexOf("fpResult"));
        QVERIFY(walked.indexOf("fpResult") < walked.indexOf("lstTemp"));
        QVERIFY(walked.indexOf("lstTemp") < walked.indexOf("fpVEZ"));

        // Shift+Tab leaves the energy box backwards too.
        w.txtActivationEnergy->setFocus();
        type(w.txtActivationEnergy, Qt::Key_Backtab, QString(), Qt::ShiftModifier);
        QVERIFY(w.focusWidget() != w.txtActivationEnergy);

        QCOMPARE(w.txtVEZ->text(), kVez);
        QVERIFY(!w.lblF->text().isEmpty());
        QVERIFY(shown(w.fpResult));
        QVERIFY(w.graphWindows().frmPlot);
        QCOMPARE(w.txtActivationEnergy->text(), QString("83.144"));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // Enter runs Recalculate when it shows, else Get VEZ with a CSV file loaded, else nothing.
    void enterRunsTheCommandInView()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        type(w.txtActivationEnergy, Qt::Key_1, QStringLiteral("1"));
        QVERIFY(w.txtVEZ->text().isEmpty());
        w.txtActivationEnergy->setText(QStringLiteral("83.144"));
        type(w.txtActivationEnergy, Qt::Key_Return, QStringLiteral("\r"));
        QCOMPARE(w.txtVEZ->text(), kVez);
        QVERIFY(shown(w.fpResult));

        WindowFixture reading;
        reading.addFile("store.VEZ", "20\r\n25\r\n30\r\n");
        FrmMeanKineticTemp &r = reading.start();
        r.optType(0)->setChecked(true);
        type(r.txtActivationEnergy, Qt::Key_Return, QStringLiteral("\r")); // nothing loaded
        QCOMPARE(reading.dialogs().count(), 0);
        QVERIFY(reading.pick("store.VEZ"));
        QVERIFY(shown(r.cmdRecalc));
        r.txtActivationEnergy->setText(QStringLiteral("19.87"));
        r.optUnit(1)->setChecked(true); // the unit message, and the box emptied
        r.txtActivationEnergy->setText(QStringLiteral("19.87"));
        r.txtVEZ->clear();
        type(r.txtActivationEnergy, Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier);
        QCOMPARE(r.txtVEZ->text(), kVez);
        QCOMPARE(reading.shared().activationEnergyText, QString("19.87 kcal/mole"));
    }

    // Ctrl+V and the menu's Paste type the clipboard through the key filter; Ctrl+A selects.
    void pasteAndSelectAll()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        QApplication::clipboard()->setText(QStringLiteral("4a2,\b5 kJ"));
        w.txtActivationEnergy->setText(QStringLiteral("1"));
        w.lblF->setText(QStringLiteral(" or 78.5 \u00BAF"));
        w.txtVEZ->setText(kVez);
        w.txtActivationEnergy->setCursorPosition(1);
        const std::unique_ptr<QMenu> menu(w.txtActivationEnergy_Menu());
        QAction *paste = nullptr;
        for (QAction *a : menu->actions())
            if (a->objectName() == QLatin1String("edit-paste"))
                paste = a;
        QVERIFY(paste);
        paste->trigger();
        QCOMPARE(w.txtActivationEnergy->text(), QString("142,5"));
        QVERIFY(w.txtVEZ->text().isEmpty() && w.lblF->text().isEmpty());
        QCOMPARE(w.txtActivationEnergy->toolTip(), QString(" Or, 33.936 kcal/mole ")); // the change ran

        type(w.txtActivationEnergy, Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier);
        QCOMPARE(w.txtActivationEnergy->selectedText(), QString("142,5"));
        QApplication::clipboard()->setText(QStringLiteral("x"));
        type(w.txtActivationEnergy, Qt::Key_V, QStringLiteral("\x16"), Qt::ControlModifier);
        QCOMPARE(w.txtActivationEnergy->text(), QString("142,5")); // nothing to paste: no change
        QCOMPARE(f.dialogs().count(), 0);
    }

    void graphShowsOnlyWhenItCanDraw()
    {
        WindowFixture f({"one_column.csv", "three_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(!shown(w.cmdGraph));
        QVERIFY(f.pick("three_probes.csv")); // all columns
        QVERIFY(!shown(w.cmdGraph));
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "Temp"));
        QVERIFY(shown(w.cmdGraph));
        QVERIFY(WindowFixture::choose(w.cboColumn, "All columns"));
        QVERIFY(!shown(w.cmdGraph));
        QVERIFY(WindowFixture::choose(w.cboColumn, "Temp"));
        w.optType(0)->setChecked(true);
        QVERIFY(!shown(w.cmdGraph));
        QCOMPARE(f.dialogs().count(), 0);
    }

    // The help file ships beside the executable (or in the installed data folder), whatever
    // folder the settings are kept in.
    void helpIsFoundWhereTheProgramIs()
    {
        QTemporaryDir home, program;
        QFile hlp(program.filePath("VEZ.hlp"));
        QVERIFY(hlp.open(QIODevice::WriteOnly));
        hlp.write("#topic 3 No data\nThere is no data to compute.\n");
        hlp.close();
        QCOMPARE(QDir::cleanPath(HelpWindow::helpFilePath(home.path(), program.path())),
                 QDir::cleanPath(program.filePath("VEZ.hlp")));
        HelpWindow help(home.path());
        help.setExecutableFolder(program.path());
        QVERIFY(help.showTopic(3));
        QVERIFY(help.shownText().contains("no data to compute"));
    }

    void helpClosesWithEscAndItsButton()
    {
        QTemporaryDir empty;
        HelpWindow help(empty.path());
        help.show();
        QVERIFY(QTest::qWaitForWindowExposed(&help));
        type(&help, Qt::Key_Escape, QStringLiteral("\x1b"));
        QVERIFY(!help.isVisible());
        help.show();
        auto *close = help.findChild<QPushButton *>(QStringLiteral("cmdClose"));
        QVERIFY(close && close->isVisible());
        close->click();
        QVERIFY(!help.isVisible());
    }

    void listFollowsTheBlockMarkedOnTheGraph()
    {
        WindowFixture f;
        QByteArray file;
        for (int i = 0; i < 1000; ++i)
            file += QByteArray::number(20 + i % 7) + "\r\n";
        f.addFile("year.VEZ", file);
        FrmMeanKineticTemp &w = f.start();
        w.optType(0)->setChecked(true);
        QVERIFY(f.pick("year.VEZ"));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QVERIFY(w.graphWindows().frmPlot);
        QCOMPARE(w.lstTemp->indexAt(QPoint(2, 2)).row(), 0);
        const double scale = 479.0 / 999;
        w.picPlot_MouseDown(80 + 502 * scale, 100);
        w.picPlot_MouseUp(80 + 803 * scale, 100);
        QVERIFY(w.lstTemp->list().selected(502) && w.lstTemp->list().selected(803));
        QCoreApplication::processEvents();
        QCOMPARE(w.lstTemp->indexAt(QPoint(2, 2)).row(), 502);
    }

    // In every mode (nothing loaded, a reading list computed, a CSV file computed) no visible
    // control of the window covers another; the expanded results are meant to cover the rest.
    void noControlCoversAnother()
    {
        const auto overlaps = [](FrmMeanKineticTemp &w) {
            QCoreApplication::processEvents();  // the panels shown since are laid out
            QStringList found;
            QList<QWidget *> controls;
            for (QWidget *c : w.findChildren<QWidget *>())
                if ((qobject_cast<QAbstractButton *>(c) || qobject_cast<QComboBox *>(c) || qobject_cast<QLineEdit *>(c)
                     || qobject_cast<QAbstractItemView *>(c))
                    && c->isVisibleTo(&w) && !c->objectName().isEmpty() && !c->objectName().startsWith("qt_"))
                    controls << c;
            for (qsizetype i = 0; i < controls.size(); ++i)
                for (qsizetype j = i + 1; j < controls.size(); ++j) {
                    const QRect a(controls[i]->mapTo(&w, QPoint()), controls[i]->size());
                    const QRect b(controls[j]->mapTo(&w, QPoint()), controls[j]->size());
                    if (a.intersects(b) && !controls[i]->isAncestorOf(controls[j]) && !controls[j]->isAncestorOf(controls[i]))
                        found << controls[i]->objectName() + " / " + controls[j]->objectName();
                }
            return found.join(", ");
        };
        WindowFixture f({"one_column.csv"});
        f.addFile("store.VEZ", "20\r\n25\r\n30\r\n");
        f.addFile("stamped.csv", "Date,Time,Probe 1,Probe 2\r\n2026-03-01,00:00,5.1,6.0\r\n2026-03-01,01:00,5.3,6.2\r\n"
                                 "2026-03-01,02:00,5.2,6.1\r\n2026-03-01,03:00,5.4,6.3\r\n");
        FrmMeanKineticTemp &w = f.start();
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(overlaps(w), QString());
        w.optType(0)->setChecked(true);
        QVERIFY(f.pick("store.VEZ"));
        QVERIFY(shown(w.cmdRecalc) && shown(w.cmdFind) && shown(w.cmdReport) && shown(w.cmdHistory));
        QCOMPARE(overlaps(w), QString());
        w.optType(1)->setChecked(true);
        QVERIFY(f.pick("one_column.csv") && WindowFixture::choose(w.cboColumn, "Temp"));
        QCOMPARE(overlaps(w), QString());
        // A file with time stamps: its time line shows, all columns, then row averages and
        // weights by time.
        QVERIFY(f.pick("stamped.csv"));
        QCOMPARE(overlaps(w), QString());
        for (QCheckBox *box : {w.chkAverages, w.chkUnequalTime}) {
            box->click();
            QCOMPARE(overlaps(w), QString());
        }
    }

    // F1 opens the help at the focused control's topic: the source controls' "Source files",
    // the start for the others.
    void f1OpensTheFocusedControlsTopic()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QWidget *focus : std::initializer_list<QWidget *>{w.cboData, w.cboColumn, w.txtActivationEnergy}) {
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_F1);
        }
        QCOMPARE(f.dialogs().helpTopics, (std::vector<int>{2, 2, 1}));
    }

    // Ctrl+E expands the results and, the button now reading "Shrink", shrinks them again: a
    // new caption does not take the key away.
    void ctrlEToggles()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        for (const char *caption : {"Shrink", "Expand", "Shrink"}) {
            w.cmdExpandGreenBox_Click();
            QCOMPARE(w.cmdExpandGreenBox->text(), QString(caption));
            QCOMPARE(w.cmdExpandGreenBox->shortcut(), QKeySequence(QStringLiteral("Ctrl+E")));
        }
    }

    // Expanded, the frame and a panel under it cover everything from the window's left edge;
    // shrunk, the panel goes.
    void expandedResultsCoverTheirStrip()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.cmdExpandGreenBox_Click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Shrink"));
        const QRect frame = w.fraCSV->geometry();
        QVERIFY(frame.left() > 0); // the Part's place: the left of the folder line
        for (const QPoint at : {QPoint(1, frame.top() + 2), QPoint(frame.left() - 1, frame.center().y()),
                                QPoint(2, w.chkPointOnly->geometry().center().y())}) {
            QWidget *top = w.childAt(at);
            QVERIFY2(top && top->objectName() == QLatin1String("fraCSVBacking"),
                     qPrintable(top ? top->objectName() : QStringLiteral("nothing")));
        }
        QWidget *inside = w.childAt(frame.center());
        QVERIFY(inside && (inside == w.fraCSV || w.fraCSV->isAncestorOf(inside)));
        w.cmdExpandGreenBox_Click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Expand"));
        QVERIFY(!shown(w.findChild<QWidget *>(QStringLiteral("fraCSVBacking"))));
        QCOMPARE(w.childAt(w.chkPointOnly->geometry().center()), w.chkPointOnly);
    }

    void correlationTablesShowTheirColumnsWhole()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        w.Label2_DblClick();
        auto *tables = qobject_cast<FrmJ2C *>(w.frmJ2C.data());
        QVERIFY(tables);
        QVERIFY(QTest::qWaitForWindowExposed(tables));
        for (GridView *g : {tables->fpJ2C, tables->fpC2J}) {
            QVERIFY2(!g->horizontalScrollBar()->isVisible(), qPrintable(g->objectName()));
            QVERIFY(g->horizontalHeader()->length() <= g->viewport()->width());
            QVERIFY(g->geometry().right() < tables->width());
        }
        QVERIFY(!tables->fpJ2C->geometry().intersects(tables->fpC2J->geometry()));
    }

    // Every control that takes the keyboard has a name; the main commands name their keys in
    // their descriptions and keep their tips; no two buttons share an Alt key.
    void controlsAreNamedForAssistiveTechnology()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        for (QWidget *c : w.findChildren<QWidget *>()) {
            if (!(c->focusPolicy() & Qt::TabFocus) || c->objectName().isEmpty() || c->isHidden())
                continue;
            if (qobject_cast<QAbstractScrollArea *>(c->parentWidget()))
                continue; // a view's own parts
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(c);
            QVERIFY(a);
            QVERIFY2(!a->text(QAccessible::Name).trimmed().isEmpty(), qPrintable(c->objectName()));
        }
        QVERIFY(w.cmdComputeVEZ->accessibleDescription().contains("F9"));
        QCOMPARE(w.cmdComputeVEZ->toolTip(), QString(" Click to compute VEZ. "));
        QVERIFY(w.cmdRecalc->accessibleDescription().contains("Alt+R"));
        QVERIFY(w.cmdGraph->accessibleDescription().contains("Alt+G"));
        QVERIFY(w.cmdGraphAllCols->accessibleDescription().contains("Alt+A"));
        QMap<QString, QString> keys;
        for (QPushButton *b : w.findChildren<QPushButton *>()) {
            const QString key = QKeySequence::mnemonic(b->text()).toString();
            if (key.isEmpty())
                continue;
            QVERIFY2(!keys.contains(key), qPrintable(key + ": " + keys.value(key) + " and " + b->objectName()));
            keys.insert(key, b->objectName());
        }
    }

    // A screen smaller than the design: the factor that fits it, and the whole window drawn at
    // it, fonts included, with the rules in twips still holding.
    void fitScaleForTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("factor");
        QTest::newRow("1366 x 768") << QSize(1366, 768) << 96.0 << 1.0;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << 96.0 << 1.0;
        QTest::newRow("1280 x 800") << QSize(1280, 800) << 96.0 << 1280 / 1366.0;
        QTest::newRow("2560 at 200 %") << QSize(1280, 720) << 96.0 << 1280 / 1366.0;
        QTest::newRow("1024 x 600") << QSize(1024, 600) << 96.0 << 1024 / 1366.0;
        QTest::newRow("tiny") << QSize(300, 200) << 96.0 << 0.5;
    }
    void fitScaleForTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(double, dpi);
        QFETCH(double, factor);
        const double got = Twips::fitScale(
            QSizeF(FrmMeanKineticTemp::designWidthTwips, FrmMeanKineticTemp::designHeightTwips), screen, dpi);
        QVERIFY2(std::abs(got - factor) < 1e-3, qPrintable(QString::number(got)));
    }

    void windowDrawnSmallerKeepsItsRules()
    {
        const double factor = 1280 / 1366.0;
        struct BackToDesignSize {
            ~BackToDesignSize() { Twips::setScale(1); } // also when a check fails
        } guard;
        Twips::setScale(factor);
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = startWithOneColumn(f);
        Twips::setScale(1);
        QVERIFY(std::abs(w.font().pointSizeF() - 8 * factor) < 0.01);
        QVERIFY(std::abs(w.lstTemp->font().pointSizeF() - 9 * factor) < 0.01);
        QVERIFY(w.width() <= 1281);
        for (QWidget *c : std::initializer_list<QWidget *>{w.lblCompany, w.fraCSV, w.lblROzir1})
            QVERIFY2(c->geometry().right() < 1280, qPrintable(c->objectName()));
        // The results grid's small height is still recognised exactly, and the box toggles.
        Twips::setScale(factor);
        w.cmdExpandGreenBox_Click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Shrink"));
        w.cmdExpandGreenBox_Click();
        QCOMPARE(w.cmdExpandGreenBox->text(), QString("Expand"));
        QCOMPARE(w.fpResult->height(), Twips::toPixels(1485));
    }
};

VEZ_TEST(DesktopUseTest)
#include "desktopusetest.moc"
