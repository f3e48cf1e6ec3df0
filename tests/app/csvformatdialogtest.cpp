#include "testregistry.h"

#include "app/csvformatdialog.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>

namespace {

vez::CsvFormat foundFormat()
{
    vez::CsvFormat f;
    f.delimiter = ';';
    f.preambleLines = 2;
    f.preamble = {"Logger: cold room 2", "Serial: 40512345"};
    f.leftOut = {{"RH [%]", "humidity"}};
    return f;
}

} // namespace

class CsvFormatDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The lines above the header are shown as written, read only; a file without any shows none.
    void showsThePreamble()
    {
        CsvFormatDialog dialog(nullptr, foundFormat(), {});
        const auto *text = dialog.findChild<QPlainTextEdit *>(QStringLiteral("txtPreamble"));
        QVERIFY(text);
        QVERIFY(text->isReadOnly());
        QCOMPARE(text->toPlainText(), QStringLiteral("Logger: cold room 2\nSerial: 40512345"));

        CsvFormatDialog plain(nullptr, vez::CsvFormat(), {});
        QVERIFY(!plain.findChild<QPlainTextEdit *>(QStringLiteral("txtPreamble")));
    }

    // What the controls are set to comes back as the overrides, and the overrides given set
    // the controls: a left-out column ticked is computed after all.
    void controlsGiveTheOverrides()
    {
        vez::CsvOverrides given;
        given.delimiter = '\t';
        given.decimal = ',';
        given.skipLines = 3;
        given.dateOrder = vez::DateOrder::MonthDay;
        CsvFormatDialog dialog(nullptr, foundFormat(), given);
        QCOMPARE(dialog.overrides(), given);

        dialog.findChild<QComboBox *>(QStringLiteral("cboDelimiter"))->setCurrentIndex(2);
        dialog.findChild<QComboBox *>(QStringLiteral("cboDecimal"))->setCurrentIndex(0);
        dialog.findChild<QSpinBox *>(QStringLiteral("spnPreamble"))->setValue(-1);
        dialog.findChild<QComboBox *>(QStringLiteral("cboDateOrder"))->setCurrentIndex(1);
        dialog.findChild<QListWidget *>(QStringLiteral("lstLeftOut"))->item(0)->setCheckState(Qt::Checked);
        vez::CsvOverrides expected;
        expected.delimiter = ';';
        expected.dateOrder = vez::DateOrder::DayMonth;
        expected.keepColumns = {"RH [%]"};
        QCOMPARE(dialog.overrides(), expected);
    }
};

VEZ_TEST(CsvFormatDialogTest)
#include "csvformatdialogtest.moc"
