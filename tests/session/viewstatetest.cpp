// What the window shows, as the session's answers left it: the results grid, the CSV frame and
// Recalculate, which the decisions read instead of the widgets; the file a computation names.
#include "testregistry.h"

#include "session/windowsession.h"

#include <QDir>
#include <QTest>

using session::Act;
using session::Answer;
using session::Control;
using session::Stop;
using session::WindowSession;

namespace {

void applyAll(WindowSession &s, const Answer &a)
{
    for (const session::Step &step : a.steps)
        s.applied(step);
}

Answer shown(Control c, bool visible)
{
    Answer a;
    return a.show(c, visible);
}

} // namespace

class ViewStateTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheAnswers()
    {
        SharedValues shared;
        WindowSession s(shared);
        QVERIFY(!s.resultShown() && !s.csvLoaded() && !s.recalcOffered());

        // A CSV file loads: its frame shows once it is read.
        applyAll(s, s.fileLoading());
        QVERIFY(!s.csvLoaded() && !s.resultShown());
        applyAll(s, s.fileShown());
        QVERIFY(s.csvLoaded());
        // The frame of a reading file's sweep is no CSV file loaded.
        s.options.type = vez::SourceType::ReadingList;
        QVERIFY(!s.csvLoaded());
        s.options.type = vez::SourceType::Csv;

        // The results table shows; a run, a typed energy, a change of unit hide it.
        for (const Answer &hides : {s.runHides(), s.energyTyped(), s.unitChanging(), shown(Control::fpResult, false)}) {
            s.applied(session::Step{Act::ShowResultTable});
            QVERIFY(s.resultShown());
            applyAll(s, hides);
            QVERIFY(!s.resultShown());
        }

        // A stop hides what its row hides, and nothing else.
        applyAll(s, shown(Control::cmdRecalc, true));
        s.applied(session::Step{Act::ShowResultTable});
        s.stopWalked(Stop::NoData);
        QVERIFY(s.resultShown() && s.recalcOffered());
        s.stopWalked(Stop::ClassicalList);
        QVERIFY(!s.resultShown() && !s.recalcOffered());

        applyAll(s, shown(Control::fraCSV, false));
        QVERIFY(!s.csvLoaded());
    }

    // What the log states is what shows: the header of the table shown (not of a file opened
    // since by a run that stopped), the VEZ while its box shows, nothing once it is cleared.
    void keepsTheResultShown()
    {
        SharedValues shared;
        WindowSession s(shared);
        Answer a;
        applyAll(s, a.openResultFile({"Column", "VEZ (C)"}).add(Act::ShowResultTable).result("21.3", " (70.3 F)"));
        Answer stopped;
        applyAll(s, stopped.openResultFile({"Activation Energy", "VEZ (C)"}));
        const session::ShownResult &shown = s.shownResult();
        QCOMPARE(shown.header, (std::vector<std::string>{"Column", "VEZ (C)"}));
        QVERIFY(shown.vezShown);
        QCOMPARE(shown.vez + shown.fahrenheit, std::string("21.3 (70.3 F)"));
        s.fahrenheitCleared();
        QCOMPARE(shown.vez + shown.fahrenheit, std::string("21.3"));
        Answer hidden;
        applyAll(s, hidden.group(session::ControlGroup::Result, false));
        QVERIFY(!shown.vezShown);
        applyAll(s, s.unitChanged());
        QVERIFY(shown.vez.empty() && shown.fahrenheit.empty());
    }

    // The file computed: the CSV file loaded, else the file listed in the data folder; the
    // no-data stop names it under its first line.
    void namesTheFileComputed()
    {
        SharedValues shared;
        shared.dataFolder = QStringLiteral("/data/logs");
        WindowSession s(shared);
        s.fileListed(QStringLiteral("week.csv"));
        QCOMPARE(s.computedPath(), QDir::toNativeSeparators(QStringLiteral("/data/logs/week.csv")));
        s.loadedFile().path = QStringLiteral("/elsewhere/other.csv");
        QCOMPARE(s.computedPath(), QDir::toNativeSeparators(QStringLiteral("/elsewhere/other.csv")));
        s.options.type = vez::SourceType::ReadingList;
        s.fileListed(QStringLiteral("list.vez"));
        QCOMPARE(s.computedPath(), QDir::toNativeSeparators(QStringLiteral("/data/logs/list.vez")));

        vez::Message m;
        m.lines = {"No data found in", "Check the file."};
        QCOMPARE(s.stopMessage(Stop::NoData, m).lines,
                 (std::vector<std::string>{"No data found in", QDir::toNativeSeparators("/data/logs/list.vez").toStdString(),
                                           "Check the file."}));
        QCOMPARE(s.stopMessage(Stop::LogGuard, m).lines, m.lines);
    }

    // "Default": the energy and its captions' text back, the result gone; the readings listed
    // recalculated, and only then a CSV file still loaded computed again.
    void defaultCascade_data()
    {
        QTest::addColumn<bool>("listed");
        QTest::addColumn<bool>("loaded");
        QTest::newRow("nothing") << false << false;
        QTest::newRow("readings") << true << false;
        QTest::newRow("csv file") << false << true;
        QTest::newRow("both") << true << true;
    }
    void defaultCascade()
    {
        QFETCH(bool, listed);
        QFETCH(bool, loaded);
        SharedValues shared;
        WindowSession s(shared);
        if (listed)
            s.data.readings.assign({"20.5", "21"});
        if (loaded)
            applyAll(s, s.fileShown());
        const std::string reset = "reset energy; energy tips; energy text 83.144  kJ/mole  ; close plot; clear result";
        QCOMPARE(s.energyDefaulted().describe(), reset + (listed ? "; recalculate" : ""));
        QCOMPARE(s.defaultComputes().describe(), std::string(loaded ? "run compute" : ""));
    }
};

VEZ_TEST(ViewStateTest)
#include "viewstatetest.moc"
