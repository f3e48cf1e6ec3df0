// A workbook picked in the main window: listed with the CSV files, loaded and computed as its
// CSV twin, or refused with a message and nothing loaded.
#include "app/busypointer.h"
#include "app/gridview.h"
#include "testregistry.h"
#include "windowfixture.h"
#include "workbookfixture.h"

#include <QCheckBox>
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

} // namespace

class WorkbookPickTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    void computesAsItsCsv()
    {
        WindowFixture f;
        const workbookfixture::Twin twin = workbookfixture::probeTwin(200, 9);
        QVERIFY(workbookfixture::write(f.dataFolder() + "probes.xlsx", twin.book));
        f.addFile("probes.csv", QByteArray::fromStdString(twin.csv));
        f.addFile("legacy.xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
        FrmMeanKineticTemp &w = f.start();
        QCOMPARE(items(w.cboData), (QStringList{"probes.csv", "probes.xlsx"}));

        QVERIFY(f.pick("probes.csv"));
        const QStringList fromCsv = f.resultLines();
        const QStringList columns = items(w.cboColumn);
        QVERIFY(f.pick("probes.xlsx"));
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(items(w.cboColumn), columns);
        QCOMPARE(w.chkExcludeColumn1->isChecked(), true);  // the date and time column is a label
        QStringList fromBook = f.resultLines();
        QCOMPARE(fromBook.size(), fromCsv.size());
        fromBook.replaceInStrings("probes.xlsx", "probes.csv");
        QCOMPARE(fromBook, fromCsv);
        QCOMPARE(w.windowTitle(), FrmMeanKineticTemp::baseTitle + " - Using probes.xlsx");
    }

    void damagedWorkbookSaysWhy()
    {
        WindowFixture f({"one_column.csv"});
        f.addFile("damaged.xlsx", "PK\x03\x04 but no archive");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        const int shownBefore = f.dialogs().count();
        QVERIFY(f.pick("damaged.xlsx"));
        QCOMPARE(f.dialogs().count(), shownBefore + 1);
        QCOMPARE(f.dialogs().last().icon, vez::MessageIcon::Exclamation);
        QVERIFY2(f.dialogs().lastText().startsWith("The workbook \"damaged.xlsx\" cannot be read:\r\n"),
                 qPrintable(f.dialogs().lastText()));
        // Nothing of the file before stays on show as if it were this one.
        QVERIFY(w.fpVEZ->isHidden());
        QCOMPARE(w.fpVEZ->grid().rowsInUse(), 0);
        QCOMPARE(f.shared().dataColumnCount, int16_t(0));
        QCOMPARE(f.shared().suppressRecompute, int16_t(2));
        // The next file loads as usual.
        QVERIFY(f.pick("one_column.csv"));
        QVERIFY(!w.fpVEZ->isHidden());
    }
};

VEZ_TEST(WorkbookPickTest)
#include "workbookpicktest.moc"
