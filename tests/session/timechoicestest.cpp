// The main window's time choices without a widget: the time rule, the skip box and the period
// go into the compute request; a period cuts the rows the computation and the graphs read and
// names itself in the trailer; a period that cannot be used stops the run with its reason.
#include "testregistry.h"

#include "engine/csvlayout.h"
#include "session/windowsession.h"

#include <QTest>
#include <cmath>

using session::ComputeStart;
using session::WindowSession;

namespace {

struct Period {
    QString from, to;
};

// Ten-minute readings of one probe over an hour, in UTC (the zone the tests run in is set below).
void loadHour(WindowSession &s, vez::CsvFormat &format)
{
    vez::DataGrid &g = s.data.sourceGrid;
    g.setCell(1, 0, "Date");
    g.setCell(2, 0, "Time");
    g.setCell(3, 0, "P1");
    const char *times[] = {"00:00", "00:10", "00:20", "00:30", "00:40", "00:50", "01:00"};
    for (int r = 1; r <= 7; ++r) {
        g.setCell(1, r, "2026-01-01");
        g.setCell(2, r, times[r - 1]);
        g.setCell(3, r, std::to_string(r));
    }
    vez::CsvLayout::arrange(g, format, {}, vez::NumberLocale{".", ""}, vez::DateOrder::Unknown);
    s.fileRead(format);
    s.options.columnIndex = 0;
    s.options.column = "All columns";
    s.options.dataSet = "All rows";
    s.options.excludeLabels = true;
    s.data.labelColumns.count = 2;
    s.fileListed(QStringLiteral("h.csv"));
}

} // namespace

Q_DECLARE_METATYPE(Period)

class TimeChoicesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qputenv("TZ", "UTC"); }

    // The options as the request carries them, with the rows of the period and its end.
    void choicesReachTheRequest_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<bool>("trapezoid");
        QTest::addColumn<bool>("skip");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("firstReading");
        QTest::addColumn<QString>("trailer");
        QTest::addColumn<double>("end");  // minutes after the first reading the last weight ends at
        const double open = INFINITY;
        QTest::newRow("no period") << Period{} << false << false << 7 << "1" << "h.csv" << open;
        QTest::newRow("trapezoid, skip") << Period{} << true << true << 7 << "1" << "h.csv" << open;
        QTest::newRow("from and to") << Period{"2026-01-01 00:20", "2026-01-01 00:50"} << false << false << 3 << "3"
                                     << "h.csv, 2026-01-01 00:20 \u2013 2026-01-01 00:50" << 30.0;
        QTest::newRow("from only, blanks around") << Period{" 2026-01-01 00:30 ", ""} << true << false << 4 << "4"
                                                  << "h.csv, 2026-01-01 00:30 \u2013 2026-01-01 01:00" << open;
        QTest::newRow("to only, a date") << Period{"", "2026-01-02"} << false << false << 7 << "1"
                                         << "h.csv, 2026-01-01 00:00 \u2013 2026-01-02 00:00" << 1440.0;
    }
    void choicesReachTheRequest()
    {
        QFETCH(Period, period);
        QFETCH(bool, trapezoid);
        QFETCH(bool, skip);
        QFETCH(int, rows);
        QFETCH(QString, firstReading);
        QFETCH(QString, trailer);
        QFETCH(double, end);
        SharedValues shared;
        WindowSession s(shared);
        vez::CsvFormat format;
        loadHour(s, format);
        s.options.unequalTime = true;
        s.options.timeRule = trapezoid ? vez::TimeRule::Trapezoid : vez::TimeRule::Steps;
        s.options.badTimes = skip ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse;
        s.options.from = period.from.toStdString();
        s.options.to = period.to.toStdString();

        const ComputeStart start = s.computeStarts(vez::NumberLocale{}, &format);
        QVERIFY2(start.built, start.answer.describe().c_str());
        const vez::ComputeRequest &rq = start.built->request;
        QCOMPARE(rq.timeRule, s.options.timeRule);
        QCOMPARE(rq.badTimes, skip ? vez::BadTimeRule::Skip : vez::BadTimeRule::Refuse);
        QCOMPARE(rq.dataRowCount, rows);
        QCOMPARE(int(rq.rowTimes.size()), rows);
        QCOMPARE(QString::fromStdString(std::string(rq.grid->cell(3, 1))), firstReading);
        // The graphs read the rows the computation read.
        QCOMPARE(rq.grid, &s.computedGrid());
        QCOMPARE(s.computedRows(), rows);
        // Lists and refusals name the rows of the file.
        const std::vector<int> *fileRows = s.computedFileRows();
        QCOMPARE(fileRows != nullptr, rows != 7 || !period.to.isEmpty());
        if (fileRows) {
            QCOMPARE(rq.fileRows, *fileRows);
            QCOMPARE(QString::number(fileRows->at(1)), firstReading);  // the reading r sits in row r
            QCOMPARE(int(fileRows->size()), rows + 1);
        }
        QCOMPARE(rq.periodEnd, rq.rowTimes.front() + end * 60);
        QCOMPARE(QString::fromStdString(s.trailerName("h.csv")), trailer);
        QVERIFY(start.answer.empty());
        // The loaded file itself stays whole.
        QCOMPARE(s.data.sourceGrid.rowsInUse(), 7);
    }

    // A period that cannot be used says why and computes nothing; clearing it computes the
    // whole file again.
    void periodThatCannotBeUsed_data()
    {
        QTest::addColumn<Period>("period");
        QTest::addColumn<QString>("message");
        QTest::newRow("no time") << Period{"soon", ""}
                                 << "The period cannot be used: \"From\" takes a time such as \"2026-01-01 00:00\", "
                                    "not \"soon\".";
        QTest::newRow("ends before it starts") << Period{"2026-01-01 00:30", "2026-01-01 00:30"}
                                               << "The period cannot be used: \"From\" must come before \"To\".";
        QTest::newRow("no reading") << Period{"2026-01-01 00:01", "2026-01-01 00:09"}
                                    << "The period cannot be used: no reading in the period.";
        QTest::newRow("after the file") << Period{"2027-01-01", ""}
                                        << "The period cannot be used: no reading in the period.";
    }
    void periodThatCannotBeUsed()
    {
        QFETCH(Period, period);
        QFETCH(QString, message);
        SharedValues shared;
        WindowSession s(shared);
        vez::CsvFormat format;
        loadHour(s, format);
        s.options.from = period.from.toStdString();
        s.options.to = period.to.toStdString();
        const ComputeStart stop = s.computeStarts(vez::NumberLocale{}, &format);
        QVERIFY(!stop.built);
        QCOMPARE(QString::fromStdString(stop.answer.describe()),
                 "hide fpResult; clear result; clear list; close plot; message " + message);

        s.options.from.clear();
        s.options.to.clear();
        const ComputeStart whole = s.computeStarts(vez::NumberLocale{}, &format);
        QVERIFY(whole.built);
        QCOMPARE(whole.built->request.grid, &s.data.sourceGrid);
        QCOMPARE(QString::fromStdString(s.trailerName("h.csv")), QString("h.csv"));
    }

    // A change computes again only while a result shows, and never while busy; the format line
    // is stated again either way (nothing before a file is read).
    void changeComputesAgainWithAResult()
    {
        SharedValues shared;
        WindowSession s(shared);
        QCOMPARE(QString::fromStdString(s.timeChoiceChanged(false, false).describe()), QString("format line "));
        QCOMPARE(QString::fromStdString(s.timeChoiceChanged(true, true).describe()), QString("format line "));
        QCOMPARE(QString::fromStdString(s.timeChoiceChanged(false, true).describe()),
                 QString("format line ; hide fpResult; clear list; hide group Count; close plot; compute"));
    }

    // The format line names the outage threshold the computation uses: the one chosen, else
    // twice the nominal interval; the period's rows are read with the same threshold.
    void formatLineNamesTheThreshold()
    {
        SharedValues shared;
        WindowSession s(shared);
        vez::CsvFormat format;
        s.options.maxGapSeconds = 1800;
        loadHour(s, format);
        s.loadedFile().read = true;
        QVERIFY2(s.formatLine().find("outage above 30 min") != std::string::npos, s.formatLine().c_str());
        QVERIFY(QString::fromStdString(s.fileShown().describe()).contains("format line " + QString::fromStdString(s.formatLine())));
        s.options.from = "2026-01-01 00:20";
        QVERIFY(s.computeStarts(vez::NumberLocale{}, &s.loadedFormat()).built);
        s.options.maxGapSeconds.reset();
        const QString line = QString::fromStdString(s.timeChoiceChanged(false, false).describe());
        QVERIFY2(line.contains("outage above 20 min"), qPrintable(line));
        QCOMPARE(s.computedFormat().maxGap, 0.0);
        s.options.maxGapSeconds = 3600;
        s.timeChoiceChanged(false, false);
        QCOMPARE(s.computedFormat().maxGap, 3600.0);
        QVERIFY(&s.computedFormat() != &s.loadedFormat());
    }
};

VEZ_TEST(TimeChoicesTest)
#include "timechoicestest.moc"
