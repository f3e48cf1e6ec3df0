#include "testregistry.h"
#include "cli/vezcalcrun.h"

#include "app/timeanalysiswindow.h"
#include "source/csvload.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace clitest;

namespace {

// Ten-minute readings of two probes over a day, with spells above 8 and below 2 degrees.
QByteArray fridgeFile()
{
    QByteArray out = "Date;Time;Fridge A;Fridge B\r\n";
    for (int i = 0; i < 144; ++i) {
        const double a = 5 + (i % 40 == 7 ? 4.5 : 0) + (i % 24) * 0.05;
        const double b = i >= 100 && i < 104 ? 1.5 : 4 + (i % 12) * 0.1;
        out += QByteArray("02.03.2026;") + QString::asprintf("%02d:%02d;", i / 6, i % 6 * 10).toUtf8()
               + QByteArray::number(a).replace('.', ',') + ';' + QByteArray::number(b).replace('.', ',') + "\r\n";
    }
    return out;
}

// The fridge file written to `dir` and loaded as the window's caller loads it.
struct Fridge {
    QString path;
    vez::DataGrid grid;
    vez::CsvFormat format;
    explicit Fridge(QTemporaryDir &dir) : path(writeFile(dir, "fridge.csv", fridgeFile()))
    {
        vez::loadCsvSource(grid, path.toStdString(), {}, vez::NumberLocale{".", ""}, vez::DateOrder::Unknown, format);
    }
};

int countColour(const QImage &image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    return n;
}

} // namespace

class TimeAnalysisWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The window's table holds the figures vezcalc --stats writes for the same file and choices;
    // the graph shows the readings, the limits, the excursions and the rolling VEZ.
    void sameFiguresAsVezcalc()
    {
        QTemporaryDir dir;
        Fridge fridge(dir);
        const QString &path = fridge.path;
        TimeAnalysisWindow w(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        w.findChild<QLineEdit *>(QStringLiteral("txtZone"))->setText(QStringLiteral("Europe/Berlin"));
        w.findChild<QLineEdit *>(QStringLiteral("txtWindow"))->setText(QStringLiteral("6h"));
        w.findChild<QComboBox *>(QStringLiteral("cboLimits"))->setCurrentText(QStringLiteral("2:8"));
        QVERIFY2(w.analyse(), qPrintable(w.status()));

        const Run r = vezcalc({"--stats", "--tz", "Europe/Berlin", "--rolling", "6h", "--limits", "2:8", path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        const QList<QByteArray> keys = lines[0].split(',');
        const auto *table = w.findChild<QTableWidget *>(QStringLiteral("grdStats"));
        QCOMPARE(table->rowCount(), 2);
        const std::pair<const char *, const char *> columns[] = {
            {"readings", "Readings"}, {"first", "First"}, {"min_c", "Min \u00B0C"}, {"max_time", "Max at"},
            {"mean_c", "Mean \u00B0C"}, {"sd_c", "SD \u00B0C"}, {"vez_c", "VEZ \u00B0C"},
            {"max_rolling_vez_c", "Highest rolling VEZ \u00B0C"}, {"max_rolling_after", "Window start"},
            {"below_h", "Below h"}, {"above_h", "Above h"}, {"excursions_above", "Excursions above"}};
        for (int p = 0; p < 2; ++p) {
            const QList<QByteArray> values = lines[p + 1].split(',');
            for (const auto &[key, header] : columns) {
                int col = -1;
                for (int c = 0; c < table->columnCount(); ++c)
                    if (table->horizontalHeaderItem(c)->text() == QString::fromUtf8(header))
                        col = c;
                QVERIFY2(col >= 0, header);
                QCOMPARE(table->item(p, col)->text().toUtf8(), values.value(int(keys.indexOf(key))));
            }
        }
        const QImage &graph = w.graphImage();
        QVERIFY(countColour(graph, qRgb(0, 0, 0)) > 500);       // readings and frame
        QVERIFY(countColour(graph, qRgb(0, 128, 0)) > 500);     // the limit band
        QVERIFY(countColour(graph, qRgb(255, 0, 0)) > 10);      // excursions
        QVERIFY(countColour(graph, qRgb(0, 0, 192)) > 200);     // the rolling VEZ and its worst window

        // The graph is saved as the graph windows save theirs.
        const QString png = dir.filePath("graph.png");
        w.askSaveFileName = [&](const QString &) { return std::optional<QString>(png); };
        QVERIFY(w.saveGraph());
        QCOMPARE(QImage(png).size(), graph.size());
    }

    // The typed energy is read by the program's energy rule, as vezcalc reads --energy.
    void energyByTheEnergyRule()
    {
        QTemporaryDir dir;
        Fridge fridge(dir);
        TimeAnalysisWindow w(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        w.findChild<QLineEdit *>(QStringLiteral("txtZone"))->setText(QStringLiteral("UTC"));
        w.findChild<QLineEdit *>(QStringLiteral("txtEnergy"))->setText(QStringLiteral("83,144"));
        QVERIFY2(w.analyse(), qPrintable(w.status()));
        const Run r = vezcalc({"--stats", "--tz", "UTC", "--energy", "83,144", fridge.path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        const auto *table = w.findChild<QTableWidget *>(QStringLiteral("grdStats"));
        int col = -1;
        for (int c = 0; c < table->columnCount(); ++c)
            if (table->horizontalHeaderItem(c)->text() == QString::fromUtf8("VEZ \u00B0C"))
                col = c;
        QVERIFY(col >= 0);
        QCOMPARE(table->item(0, col)->text().toUtf8(), lines[1].split(',').value(int(lines[0].split(',').indexOf("vez_c"))));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("low not below high") << "cboLimits" << "8:2" << "LOW below HIGH";
        QTest::newRow("period without readings") << "txtFrom" << "2027-01-01" << "no reading in the period";
        QTest::newRow("no time") << "txtTo" << "soon" << "\"To\" takes a time such as";
        QTest::newRow("window") << "txtWindow" << "a month" << "days (30d) or hours (24h)";
        QTest::newRow("zone") << "txtZone" << "Nowhere/Town" << "Nowhere/Town";
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, says);
        vez::DataGrid grid;
        vez::CsvFormat format;
        QVERIFY(vez::loadCsvBytes(grid, fridgeFile().toStdString(), {}, vez::NumberLocale{".", ""},
                                  vez::DateOrder::Unknown, format));
        TimeAnalysisWindow w(grid, format, QStringLiteral("fridge.csv"));
        if (auto *edit = w.findChild<QLineEdit *>(field))
            edit->setText(text);
        else
            w.findChild<QComboBox *>(field)->setCurrentText(text);
        QVERIFY(!w.analyse());
        QVERIFY2(w.status().contains(says), qPrintable(w.status()));
    }
};

VEZ_TEST(TimeAnalysisWindowTest)
#include "timeanalysiswindowtest.moc"
