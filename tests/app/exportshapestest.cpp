#include "exportshapes.h"
#include "testregistry.h"
#include "windowfixture.h"

#include "app/csvformatpanel.h"
#include "app/formatdialogs.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "source/systemlocale.h"

#include <QRadioButton>
#include <QCheckBox>
#include <QLabel>
#include <QTest>

namespace {

QStringList shapeFiles()
{
    QStringList files;
    for (const ExportShape &e : kExportShapes)
        files << QString::fromLatin1(e.file);
    return files;
}

// The result file's VEZ of each line, read with "." whatever the setting wrote; or with `names`,
// the name of each line (before its energy).
QString resultValues(const QStringList &lines, bool names = false)
{
    QStringList values;
    for (int i = 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        if (names)
            values << lines[i].section(QLatin1Char('\t'), 0, 0).section(QStringLiteral(" ("), 0, 0);
        else
            values << lines[i].section(QLatin1Char('\t'), 1, 1).replace(QLatin1Char(','), QLatin1Char('.'));
    }
    return values.join(QLatin1Char(';'));
}

// Answers the format dialog from a script.
struct FakeFormatDialogs : FormatDialogs {
    std::optional<vez::CsvOverrides> answer;
    vez::CsvFormat asked;
    std::optional<vez::CsvOverrides> askOverrides(const vez::CsvFormat &found, const vez::CsvOverrides &) override
    {
        asked = found;
        return answer;
    }
};

} // namespace

class WindowExportShapesTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { SystemLocale::setNumbers(std::nullopt); }

    void eachShape_data()
    {
        QTest::addColumn<int>("setting");
        for (int s = 0; s < int(std::size(kRegionalSettings)); ++s)
            QTest::newRow(kRegionalSettings[s].name) << s;
    }
    // Each file picked as the user picks it: its VEZ in the result file, or the error report
    // that names the file, row, column and cell.
    void eachShape()
    {
        QFETCH(int, setting);
        SystemLocale::setNumbers(kRegionalSettings[setting].numbers);
        WindowFixture f(shapeFiles(), QStringLiteral(VEZ_TEST_DATA "/exports"));
        FrmMeanKineticTemp &w = f.start();
        for (const ExportShape &e : kExportShapes) {
            f.dialogs().clear();
            QFile::remove(f.resultPath());
            // The list offers CSV files and workbooks; a legacy .xls arrives from outside (the
            // command line, the desktop), as a file to open.
            if (!f.pick(QString::fromLatin1(e.file)))
                w.openFile(f.dataFolder() + QString::fromLatin1(e.file));
            if (e.wholeFile) {
                QCOMPARE(f.dialogs().count(), 1);
                QCOMPARE(f.dialogs().last().icon, vez::MessageIcon::Exclamation);
                QVERIFY2(f.dialogs().lastText().startsWith(QString::fromUtf8(e.refusal)), qPrintable(f.dialogs().lastText()));
                QCOMPARE(w.fpVEZ->grid().rowsInUse(), 0);
            } else if (*e.refusal) {
                QCOMPARE(f.dialogs().count(), 1);
                QCOMPARE(f.dialogs().lastTitle(), "KALORIX II - Error encountered!");
                const QString report = f.dialogs().lastText();
                QVERIFY2(report.contains(QStringLiteral("Error at: ") + QString::fromUtf8(e.refusal)), qPrintable(report));
                QVERIFY2(report.contains(QStringLiteral("Filename: ") + f.dataFolder() + e.file), qPrintable(report));
            } else {
                QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().lastText()));
                QCOMPARE(resultValues(f.resultLines()), QString::fromLatin1(e.vez));
                if (*e.names)
                    QCOMPARE(resultValues(f.resultLines(), true), QString::fromUtf8(e.names));
            }
        }
    }

    // The line under the grid says how the file was read; its dialog puts a left-out column
    // back, and the file is read again with it.
    void formatLineAndDialog()
    {
        WindowFixture f({"fahrenheit_humidity.csv"}, QStringLiteral(VEZ_TEST_DATA "/exports"));
        FrmMeanKineticTemp &w = f.start();
        auto *panel = w.findChild<CsvFormatPanel *>(QStringLiteral("fraFormat"));
        QVERIFY(panel);
        FakeFormatDialogs fake;
        panel->setDialogs(&fake);
        QVERIFY(f.pick(QStringLiteral("fahrenheit_humidity.csv")));
        const auto *line = w.findChild<QLabel *>(QStringLiteral("lblFormat"));
        QCOMPARE(line->text(), QString::fromUtf8("comma-separated, decimal point, \xC2\xB0" "F, 1 humidity column left out, "
                                                 "2026-03-01 00:00 \xE2\x80\x93 2026-03-01 00:15, irregular steps"));
        QCOMPARE(line->toolTip(), QStringLiteral("left out: RH [%] (humidity)"));
        QVERIFY(!panel->isHidden());
        QCOMPARE(w.cboColumn->count(), 2);  // "All columns" and the probe

        fake.answer = vez::CsvOverrides{};  // nothing changed: nothing read again
        panel->cmdFormat_Click();
        QCOMPARE(fake.asked.leftOut.size(), size_t(1));
        fake.answer->keepColumns = {"RH [%]"};
        panel->cmdFormat_Click();
        QCOMPARE(w.cboColumn->count(), 3);
        QCOMPARE(w.cboColumn->itemText(2), "RH [%]");
        QVERIFY(!line->text().contains(QStringLiteral("left out")));
    }

    // The shipped examples compute under every setting: the reading lists' "." decimals read as
    // decimals on a German or French machine too.
    void shippedExamples()
    {
        QFETCH(int, setting);
        SystemLocale::setNumbers(kRegionalSettings[setting].numbers);
        const QStringList files{"stability_chamber.VEZ", "pharmacy_minmax.VEZ", "cold_room_numbered.csv", "warehouse_probes.csv"};
        WindowFixture f(files, QStringLiteral(VEZ_EXAMPLES));
        FrmMeanKineticTemp &w = f.start();
        for (const QString &file : files) {
            // Reading lists are listed under their own source type.
            w.optType(file.endsWith(QStringLiteral(".VEZ")) ? 0 : 1)->setChecked(true);
            f.dialogs().clear();
            QFile::remove(f.resultPath());
            QVERIFY(f.pick(file));
            QVERIFY2(f.dialogs().count() == 0, qPrintable(file + ": " + f.dialogs().lastText()));
            // A reading list writes the result file only with the sweep; it lists its readings.
            if (file.endsWith(QStringLiteral(".VEZ")))
                QVERIFY2(!w.lstTemp->list().empty(), qPrintable(file));
            else
                QVERIFY2(QFile::exists(f.resultPath()), qPrintable(file));
        }
    }
    void shippedExamples_data() { eachShape_data(); }

    // The summary block after the readings is named in the line and taken back in through the
    // dialog.
    void summaryBlockBackThroughTheDialog()
    {
        WindowFixture f({"summary_after_readings.csv"}, QStringLiteral(VEZ_TEST_DATA "/exports"));
        FrmMeanKineticTemp &w = f.start();
        auto *panel = w.findChild<CsvFormatPanel *>(QStringLiteral("fraFormat"));
        FakeFormatDialogs fake;
        panel->setDialogs(&fake);
        QVERIFY(f.pick(QStringLiteral("summary_after_readings.csv")));
        const auto *line = w.findChild<QLabel *>(QStringLiteral("lblFormat"));
        QVERIFY2(line->text().contains(QStringLiteral("3 summary lines after the readings left out")), qPrintable(line->text()));
        QCOMPARE(w.fpVEZ->grid().rowsInUse(), 4);
        QCOMPARE(resultValues(f.resultLines()), QStringLiteral("5.5"));
        fake.answer = vez::CsvOverrides{};
        fake.answer->keepTrailer = true;
        panel->cmdFormat_Click();
        QCOMPARE(fake.asked.trailerLines, 3);
        QCOMPARE(w.fpVEZ->grid().rowsInUse(), 8);
        QVERIFY2(line->text().contains(QStringLiteral("3 summary lines after the readings read as readings")), qPrintable(line->text()));
    }

    // A column in degrees F by its header gets the same four-decimal range texts in the graph's
    // caption as the "Data in F" box gives.
    void fahrenheitHeaderCaptionCut()
    {
        WindowFixture f;
        f.addFile(QStringLiteral("header_f.csv"), "Time,Temp (\xC2\xB0" "F)\r\n2026-03-01 00:00,62.7\r\n2026-03-01 00:15,73.4\r\n");
        f.start();
        QVERIFY(f.pick(QStringLiteral("header_f.csv")));
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().lastText()));
        QCOMPARE(f.shared().readingMinText, QStringLiteral("17.0555"));
        QCOMPARE(f.shared().readingMaxText, QStringLiteral("23"));
    }

    // Each column in its own unit, the box deciding for the unnamed one only, in the results and
    // in the graph's range alike (no kelvin reading of 279 on the axis).
    void mixedUnitsWithTheBox()
    {
        WindowFixture f({"mixed_units.csv"}, QStringLiteral(VEZ_TEST_DATA "/exports"));
        FrmMeanKineticTemp &w = f.start();
        w.chkF->setChecked(true);
        QVERIFY(f.pick(QStringLiteral("mixed_units.csv")));
        QVERIFY2(f.dialogs().count() == 0, qPrintable(f.dialogs().lastText()));
        QCOMPARE(resultValues(f.resultLines()), QStringLiteral("5.5;5.5;5.5;-6.4"));
        QCOMPARE(f.shared().readingMax, 6.0);
        QVERIFY(std::abs(f.shared().readingMin - (-20.0 / 3)) < 1e-9);
    }
};

VEZ_TEST(WindowExportShapesTest)
#include "exportshapestest.moc"
