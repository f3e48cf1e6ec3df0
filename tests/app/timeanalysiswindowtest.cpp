#include "testregistry.h"
#include "cli/vezcalcrun.h"
#include "pdfpages.h"
#include "windowfixture.h"

#include "app/csvformatpanel.h"
#include "app/timeanalysiswindow.h"
#include "app/timechoicespanel.h"
#include "session/options.h"
#include "source/csvload.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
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

// The window on the fridge file, with the session's options it shows.
struct Analysis {
    session::Options options;
    TimeAnalysisWindow w{options};
    QTableWidget *table() const { return w.findChild<QTableWidget *>(QStringLiteral("grdStats")); }
    // The column of a figure by its name in the statistics.
    int column(const QByteArray &key) const
    {
        for (int c = 0; c < table()->columnCount(); ++c)
            if (table()->horizontalHeaderItem(c)->toolTip().toUtf8() == key)
                return c;
        return -1;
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

// A line of vezcalc's CSV output, quoted fields unquoted.
QList<QByteArray> csvFields(const QByteArray &line)
{
    QList<QByteArray> out{QByteArray()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const char ch = line[i];
        if (ch == '"' && quoted && i + 1 < line.size() && line[i + 1] == '"')
            out.back() += line[++i];
        else if (ch == '"')
            quoted = !quoted;
        else if (ch == ',' && !quoted)
            out.append(QByteArray());
        else
            out.back() += ch;
    }
    return out;
}

void type(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->editingFinished();
}

} // namespace

class TimeAnalysisWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Every figure of the window's table is the one vezcalc --stats writes for the same file
    // and choices (at two decimals, times to the minute), and the report of record states the
    // same figures; the graph shows the readings, the limits, the excursions and the rolling VEZ.
    void sameFiguresAsVezcalcAndTheReport()
    {
        QTemporaryDir dir;
        Fridge fridge(dir);
        Analysis a;
        a.options.zone = "Europe/Berlin";
        a.options.rollingSeconds = 6 * 3600;
        a.options.limits = vez::Limits{2, 8};
        vez::Computation own;
        vez::setStorageClass(own, "range=2:8,allowed=0:15,spikes=25:24h,window=24h,vez=8,name=Vaccine X");
        a.options.storageClass = own.storageClass;
        a.options.ownClass = own.ownClass;
        a.options.timeRule = vez::TimeRule::Trapezoid;
        a.w.setFile(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        QVERIFY2(a.w.analyse(), qPrintable(a.w.status()));

        const QStringList options{"--tz", "Europe/Berlin", "--rolling", "6h", "--limits", "2:8", "--class",
                                  "range=2:8,allowed=0:15,spikes=25:24h,window=24h,vez=8,name=Vaccine X",
                                  "--time-rule", "trapezoid"};
        const Run r = vezcalc(QStringList{"--stats"} + options + QStringList{fridge.path});
        QCOMPARE(r.status, 0);
        const QList<QByteArray> lines = r.out.trimmed().split('\n');
        const QList<QByteArray> keys = csvFields(lines[0].trimmed());
        QCOMPARE(a.table()->rowCount(), 2);
        QCOMPARE(a.table()->columnCount(), int(keys.size()));
        const QString pdf = dir.filePath("report.pdf");
        QCOMPARE(vezcalc(QStringList{"-q", "--unequal-time", "--report", pdf} + options + QStringList{fridge.path}).status, 0);
        const QString report = pdftest::pdfText(pdf);
        QVERIFY(report.contains("Time-weighted mean"));
        for (int p = 0; p < 2; ++p) {
            const QList<QByteArray> values = csvFields(lines[p + 1].trimmed());
            for (int k = 0; k < keys.size(); ++k) {
                const int col = a.column(keys[k]);
                QVERIFY2(col >= 0, keys[k].constData());
                const std::string value = values.value(k).toStdString();
                QCOMPARE(a.table()->item(p, col)->text(), TimeAnalysisWindow::shownFigure(keys[k].toStdString(), value));
                QVERIFY2(report.contains(QString::fromStdString(value)), (keys[k] + " " + values.value(k)).constData());
            }
        }
        const QImage &graph = a.w.graphImage();
        QVERIFY(countColour(graph, qRgb(0, 0, 0)) > 1500);      // readings, frame and labels
        QVERIFY(countColour(graph, qRgb(0, 128, 0)) > 500);     // the limit band
        QVERIFY(countColour(graph, qRgb(255, 0, 0)) > 10);      // excursions
        QVERIFY(countColour(graph, qRgb(0, 0, 192)) > 200);     // the rolling VEZ and its worst window
    }

    // The figures as the table shows them.
    void shownFigures_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("mean") << "mean_c" << "5.40572916666667" << "5.41";
        QTest::newRow("vez") << "vez_c" << "5.2" << "5.20";
        QTest::newRow("negative") << "min_c" << "-0.125" << "-0.13";
        QTest::newRow("hours") << "unknown_h" << "0" << "0.00";
        QTest::newRow("time") << "max_rolling_end" << "2026-03-02 06:10:00+01:00" << "2026-03-02 06:10";
        QTest::newRow("count") << "readings" << "144" << "144";
        QTest::newRow("word") << "weights" << "time" << "time";
        QTest::newRow("empty") << "max_rolling_vez_c" << "" << "";
    }
    void shownFigures()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, shown);
        QCOMPARE(TimeAnalysisWindow::shownFigure(key.toStdString(), value.toStdString()), shown);
    }

    // The window's choices are the session's: what it shows comes from the options, what is
    // changed there goes into them (and the main window is told), and a field the rules cannot
    // read is refused with its reason.
    void choicesAreTheSessions()
    {
        QTemporaryDir dir;
        Fridge fridge(dir);
        Analysis a;
        a.options.maxGapSeconds = 5400;
        a.options.badTimes = vez::BadTimeRule::Skip;
        a.w.showChoices();
        auto *timeLine = a.w.findChild<TimeChoicesPanel *>();
        QCOMPARE(timeLine->txtMaxGap->text(), QString("90min"));
        QVERIFY(timeLine->chkSkipBadTimes->isChecked());
        int told = 0;
        a.w.setChanged([&told] { ++told; });
        a.w.setFile(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        type(timeLine->txtMaxGap, "1d");
        QCOMPARE(a.options.maxGapSeconds, std::optional<double>(86400));
        type(a.w.findChild<QLineEdit *>("txtWindow"), "24h");
        QCOMPARE(a.options.rollingSeconds, 86400.0);
        timeLine->cboTimeRule->setCurrentIndex(1);
        QCOMPARE(a.options.timeRule, vez::TimeRule::Trapezoid);
        QCOMPARE(told, 3);
        QVERIFY2(a.w.status().contains("10 min steps, outage above 24 h"), qPrintable(a.w.status()));
        // Blank: twice the nominal interval again.
        type(timeLine->txtMaxGap, "");
        QVERIFY(!a.options.maxGapSeconds);
        QVERIFY2(a.w.status().contains("10 min steps, outage above 20 min"), qPrintable(a.w.status()));
    }

    // Skipped rows are named for their cause: a local time the clocks skipped, a time going backwards.
    void skippedRowsNamed()
    {
        vez::DataGrid grid;
        vez::CsvFormat format;
        QVERIFY(vez::loadCsvBytes(grid,
                                  "Date,Time,P1\r\n2026-03-29,01:00,5\r\n2026-03-29,01:30,5\r\n2026-03-29,02:00,9\r\n"
                                  "2026-03-29,03:00,5\r\n2026-03-29,01:45,5\r\n2026-03-29,03:30,5\r\n2026-03-29,04:00,5\r\n",
                                  {}, vez::NumberLocale{".", ""}, vez::DateOrder::Unknown, format));
        Analysis a;
        a.options.zone = "Europe/Berlin";
        a.w.setFile(grid, format, QStringLiteral("spring.csv"));
        QVERIFY(!a.w.analyse());
        QVERIFY2(a.w.status().contains("does not exist in Europe/Berlin: the clocks moved forward"), qPrintable(a.w.status()));
        a.options.badTimes = vez::BadTimeRule::Skip;
        QVERIFY2(a.w.analyse(), qPrintable(a.w.status()));
        QVERIFY2(a.w.status().contains("2 rows skipped, their time goes backwards or does not exist: 3, 5"),
                 qPrintable(a.w.status()));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("says");
        QTest::newRow("low not below high") << "cboLimits" << "8:2" << "LOW below HIGH";
        QTest::newRow("period without readings") << "txtPeriodFrom" << "2027-01-01" << "no reading in the period";
        QTest::newRow("no time") << "txtPeriodTo" << "soon" << "\"To\" takes a time such as";
        QTest::newRow("window") << "txtWindow" << "a month" << "days (30d)";
        QTest::newRow("zone") << "txtZone" << "Nowhere/Town" << "Nowhere/Town";
        QTest::newRow("own class") << "cboClass" << "range=2:8,allowed=0:15" << "needs range, allowed, window and vez";
    }
    void refusals()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, says);
        QTemporaryDir dir;
        Fridge fridge(dir);
        Analysis a;
        a.w.setFile(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        if (auto *edit = a.w.findChild<QLineEdit *>(field))
            type(edit, text);
        else
            type(a.w.findChild<QComboBox *>(field)->lineEdit(), text);
        QVERIFY2(a.w.status().contains(says), qPrintable(a.w.status()));
    }

    // Opened from the main window on its file, it follows the next file picked there and the
    // time line's changes, fits a 1366 x 768 screen, and Esc closes it.
    void followsTheMainWindow()
    {
        WindowFixture f({"warehouse_probes.csv", "cold_room_numbered.csv"}, QStringLiteral(VEZ_EXAMPLES));
        f.addFile("fridge.csv", fridgeFile());
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("warehouse_probes.csv"));
        w.m_formatPanel->cmdTimeAnalysis_Click();
        QPointer<TimeAnalysisWindow> t = w.findChild<TimeAnalysisWindow *>();
        QVERIFY(t);
        QTRY_VERIFY(t->status().contains("probes"));
        QVERIFY(t->windowTitle().endsWith("warehouse_probes.csv"));
        const QSize size = t->sizeHint();
        QVERIFY2(size.width() <= 1366 && size.height() <= 768 - 40, qPrintable(QString("%1 x %2").arg(size.width()).arg(size.height())));

        QVERIFY(f.pick("fridge.csv"));
        QVERIFY(t->windowTitle().endsWith("fridge.csv"));
        QTRY_VERIFY2(t->status().startsWith("2 probes"), qPrintable(t->status()));
        // The main window's time line changes the window's choices.
        auto *mainLine = w.findChild<TimeChoicesPanel *>("fraTimeChoices");
        type(mainLine->txtMaxGap, "3h");
        QVERIFY2(t->status().contains("outage above 3 h"), qPrintable(t->status()));
        QCOMPARE(t->findChild<TimeChoicesPanel *>()->txtMaxGap->text(), QString("3h"));

        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(t, &esc);
        QTRY_VERIFY(!t);
        // A file without timestamps closes it.
        w.m_formatPanel->cmdTimeAnalysis_Click();
        t = w.findChild<TimeAnalysisWindow *>();
        QVERIFY(t);
        QVERIFY(f.pick("cold_room_numbered.csv"));
        QTRY_VERIFY(!t);
    }

    // The graph is kept as the graph windows keep theirs, for printing at 300 dpi too.
    void savedAsTheGraphWindowsSave()
    {
        QTemporaryDir dir;
        Fridge fridge(dir);
        Analysis a;
        a.w.setFile(fridge.grid, fridge.format, QStringLiteral("fridge.csv"));
        QVERIFY2(a.w.analyse(), qPrintable(a.w.status()));
        const QString png = dir.filePath("graph.png");
        a.w.askSaveFileName = [&](const QString &name) {
            return name.startsWith("VEZ time analysis") ? std::optional<QString>(png) : std::nullopt;
        };
        QVERIFY(a.w.saveGraph());
        QCOMPARE(QImage(png).size(), a.w.graphImage().size());
        QVERIFY(a.w.saveGraph(300));
        QVERIFY(QImage(png).width() > 2 * a.w.graphImage().width());
    }
};

VEZ_TEST(TimeAnalysisWindowTest)
#include "timeanalysiswindowtest.moc"
