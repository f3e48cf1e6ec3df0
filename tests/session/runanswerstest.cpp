// What the window shows of a run, decided without a widget: the recalculation, the end of the
// compute command in both modes, and a reading file from its lines to its sweep.
#include "testregistry.h"

#include "session/windowsession.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using session::Answer;
using session::WindowSession;

namespace {

QString described(const Answer &a) { return QString::fromStdString(a.describe()); }

const QString kSweepFrame = "sweep frame; hide picEquation; frame title Process VEZ file; show fraCSV; "
                            "hide group CsvFrame; open result file Activation Energy|VEZ (C)";

} // namespace

class RunAnswersTest : public QObject {
    Q_OBJECT
private slots:
    // Recalculate: the energy checks stop before anything is cleared, the guards after; a
    // single reading has no graph; the sweep leaves its last energy for the graphs' captions
    // only after the profile is drawn; a blank reading is an error raised where it happened.
    void recalculate_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<QString>("energy");
        QTest::addColumn<bool>("sweep");
        QTest::addColumn<QString>("steps");
        const QString cleared = "close selected graph; clear result; ";
        QTest::newRow("three readings") << QStringList{"20", "25", "30"} << "83.144" << false
                                        << cleared + "result 25.9 ºC  or 78.5 ºF; show cmdGraph; draw profile; mark block";
        QTest::newRow("one reading: no graph command") << QStringList{"20"} << "83.144" << false
                                                       << cleared + "result 20 ºC  or 68 ºF; hide cmdGraph; draw profile; mark block";
        QTest::newRow("no energy") << QStringList{"20", "25"} << " " << false
                                   << "stop EnergyEntry Must enter activation energy.";
        QTest::newRow("slash at an end") << QStringList{"20/", "25"} << "83.144" << false
                                         << cleared + "stop SlashAtEnds There is an error in the data set.";
        QTest::newRow("blank reading") << QStringList{"20", ""} << "83.144" << false
                                       << cleared + "raise error 13 ";
        QTest::newRow("sweep") << QStringList{"20", "25", "30"} << "83.144" << true
                               << cleared + "result 25.9 ºC  or 78.5 ºF; show cmdGraph; draw profile; mark block; " + kSweepFrame
                                      + "; energy text 166.288 kJ/mole; show result table";
    }
    void recalculate()
    {
        QFETCH(QStringList, values);
        QFETCH(QString, energy);
        QFETCH(bool, sweep);
        QFETCH(QString, steps);
        SharedValues shared;
        WindowSession s(shared);
        QVERIFY(!s.canRecalculate(false));
        vez::TextList entries;
        for (int i = 0; i < values.size(); ++i)
            entries.pushEntry(std::to_string(i + 1), values[i].toStdString());
        s.data.readings.assign(std::move(entries));
        QVERIFY(s.canRecalculate(false) && !s.canRecalculate(true));
        s.options.energy = energy.toStdString();
        s.options.sweep = sweep;
        QString got = described(s.recalculate(vez::NumberLocale{}, vez::NumberLocale{}));
        // The message's first line only: the rest is the engine's.
        QCOMPARE(got.left(steps.size()), steps);
        if (sweep) {
            QCOMPARE(s.resultTable().rows.size(), size_t(8));
            QVERIFY(s.resultTable().sweep);
        }
    }

    // The end of a run in the main mode: one result shows the list and its profile; several
    // show the table and the all-columns graph, with no list; a stop walks its row after the
    // display is set, and content refused names its place.
    void mainRunEnds_data()
    {
        QTest::addColumn<int>("results");
        QTest::addColumn<int>("stop");
        QTest::addColumn<QString>("steps");
        const QString single = "hide cmdRecalc; show group Result; result 21.5 70.7; caption lblNtemp 3; "
                               "show group Count; show cmdGraph; ";
        QTest::newRow("one column") << 1 << int(vez::StopKind::None)
            << single + "hide cmdGraphSelected; draw profile; status done; show result table; show lstTemp; normal pointer";
        QTest::newRow("several columns") << 2 << int(vez::StopKind::None)
            << "hide cmdRecalc; hide group Result; result 21.5 70.7; caption lblNtemp ; hide group Count; hide cmdGraph; "
               "close plot; status done; clear list; show result table; tip lstTemp ''; draw all columns; normal pointer";
        QTest::newRow("no data") << 1 << int(vez::StopKind::NoData) << single + "stop NoData No data";
        QTest::newRow("refused cell") << 1 << int(vez::StopKind::Error)
            << single + "stop ReadRefused error 13 row 2, column \"T\": \"x\" is not a number";
    }
    void mainRunEnds()
    {
        QFETCH(int, results);
        QFETCH(int, stop);
        QFETCH(QString, steps);
        SharedValues shared;
        WindowSession s(shared);
        vez::ComputeRequest rq;
        vez::ComputeOutcome out;
        out.vezText = "21.5";
        out.fahrenheitText = "70.7";
        out.range = {1, results, results > 1};
        out.multiResultModeSet = true;
        out.multiResultMode = results > 1 ? 1 : 0;
        out.multiAtStart = results > 1;
        out.countShown = results > 1 ? -1 : 3;
        out.entries = vez::TextList{"1         20", "2         21", "3         22"};
        out.graphProfile = results == 1;
        out.table = {{"VEZ (C)", "21.5"}};
        out.stop = vez::StopKind(stop);
        if (out.stop == vez::StopKind::NoData)
            out.message = vez::Message{"", vez::MessageIcon::None, vez::MessageButtons::Ok, vez::Message::Default::First, 0,
                                       {"No data"}};
        if (out.stop == vez::StopKind::Error) {
            out.errorNumber = 13;
            out.refusal = "row 2, column \"T\": \"x\" is not a number";
        }
        QCOMPARE(described(s.mainRunEnded(rq, std::move(out))).replace(" error 13", ""), steps.replace(" error 13", ""));
        // The session keeps the list and the outcome; the window shows them.
        QCOMPARE(s.data.readings.count(), size_t(3));
        QVERIFY(s.lastOutcome() && s.lastOutcome()->result.entries.empty());
        QCOMPARE(shared.multiResultMode, int16_t(results > 1 ? 1 : 0));
    }

    // A row option works on all columns: "All columns" is picked before the run, and the run
    // then names it; the row average leaves the row-summary mode.
    void rowOptionsTakeAllColumns()
    {
        SharedValues shared;
        WindowSession s(shared);
        vez::ComputeRequest rq;
        rq.columnChoice = "T2";
        s.options.columnIndex = 2;
        s.options.column = "T2";
        QVERIFY(s.rowOptionsTakeAllColumns(rq).empty());
        rq.average = true;
        QCOMPARE(described(s.rowOptionsTakeAllColumns(rq)), QString("pick cboColumn 0"));
        s.options.columnIndex = 0;
        s.options.column = "All columns";  // as the pick left it
        shared.rowSummaryMode = 1;
        const QString started = described(s.mainRunStarts(rq, true));
        QCOMPARE(rq.columnChoice, std::string("All columns"));
        QCOMPARE(shared.rowSummaryMode, int16_t(0));
        QVERIFY(started.startsWith("busy; open result file "));
        QVERIFY(started.endsWith("hide cmdGraphSelected; loaded list tip; status Processing "));
        QVERIFY(described(s.unequalRunStarts(rq)).endsWith("; quiet status "));
    }

    // The time-weighted mode: no count and no list; its results table or its stop.
    void unequalRunEnds()
    {
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(vez::TextList{"1         20"});
        s.options.unequalTime = true;
        shared.multiResultMode = 1;
        vez::ComputeRequest rq;
        vez::ComputeOutcome out;
        out.vezText = "21.5";
        out.fahrenheitText = "70.7";
        QCOMPARE(described(s.unequalRunEnded(rq, std::move(out))),
                 QString("hide group Count; result 21.5 70.7; status done; clear list; show result table; tip lstTemp ''; "
                         "normal pointer"));
        QVERIFY(s.data.readings.empty());
        vez::ComputeOutcome stopped;
        stopped.stop = vez::StopKind::LogGuard;
        QCOMPARE(described(s.unequalRunEnded(rq, std::move(stopped))), QString("hide group Count; result  ; stop LogGuard"));
    }

    // A reading file: nothing without a listed name; its list, VEZ and graph; the stops of its
    // lines and guards; its sweep; a file that cannot be read raises its error after the
    // window is set for the list.
    void readingFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("sweep");
        QTest::addColumn<QString>("steps");
        const QString start = "busy; show group Result; clear result; caption lblNtemp ; full-height list; show lstTemp; "
                              "hide fpVEZ; show Label1; show lblNtemp; ";
        const QString listed = "caption lblNtemp 3; show cmdRecalc; show cmdFind; loaded list tip; ";
        QTest::newRow("three readings") << QByteArray("20\r\n25\r\n30\r\n") << false
            << start + listed + "result 25.9 ºC  or 78.5 ºF; show cmdGraph; hide cmdGraphSelected; draw profile; normal pointer";
        QTest::newRow("not a number") << QByteArray("20\r\n25a\r\n") << false << start + "stop ClassicalList";
        // The list decides its own decimal sign: commas between digits are decimal commas.
        QTest::newRow("decimal commas read as the list's own sign") << QByteArray("25,3\r\n25,1\r\n24,9\r\n") << false
            << start + listed + "result 25.1 ºC  or 77.2 ºF; show cmdGraph";
        QTest::newRow("sweep") << QByteArray("20\r\n25\r\n30\r\n") << true
            << start + listed + "result 25.9 ºC  or 78.5 ºF; show cmdGraph; hide cmdGraphSelected; draw profile; "
                                "frame title Process VEZ file; show fraCSV; hide picEquation; hide group CsvFrame; "
                                "hide cmdGraphAllCols; open result file Activation Energy|VEZ (C); "
                                "energy text 166.288 kJ/mole; show result table; normal pointer";
        QTest::newRow("missing file") << QByteArray() << false << start + "raise error 53";
    }
    void readingFile()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, sweep);
        QFETCH(QString, steps);
        QTemporaryDir dir;
        const QString path = dir.filePath("r.VEZ");
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        SharedValues shared;
        WindowSession s(shared);
        s.data.readings.assign(vez::TextList{"1         99"});
        s.options.sweep = sweep;
        QVERIFY(s.readingFile(path, vez::NumberLocale{}).empty());
        s.fileListed(QStringLiteral("r.VEZ"));
        const QString got = described(s.readingFile(path, vez::NumberLocale{}));
        // A stop's message and an error's words are the engine's: the step is what counts here.
        QVERIFY2(got.startsWith(steps), qPrintable(got));
        if (content.contains("25a"))
            QVERIFY(s.data.readings.empty());
        if (sweep)
            QCOMPARE(s.resultTable().rows.size(), size_t(8));
    }
};

VEZ_TEST(RunAnswersTest)
#include "runanswerstest.moc"
