// The reading list's commands without a window: what Find selects, which program the edit
// offer names for which file, and the green box's two states.
#include "testregistry.h"

#include "session/windowsession.h"

#include <QTest>

using session::WindowSession;

class ListCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // Exact and case-sensitive on the reading text, never the row number before it; a blank
    // text finds nothing and changes no selection.
    void findSelectsReadingTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("selected");
        QTest::newRow("part of a reading") << "1.5" << "0110";
        QTest::newRow("not the row number") << "3" << "0000";
        QTest::newRow("a pair's slash") << "/" << "0001";
        QTest::newRow("blank") << "  " << "1000";
    }
    void findSelectsReadingTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QString, selected);
        SharedValues shared;
        WindowSession s(shared);
        vez::TextList entries;
        for (const char *value : {"20", "21.5", "21.55", "20/22"})
            entries.pushEntry(std::to_string(entries.size() + 1), value);
        s.data.readings.assign(std::move(entries));
        s.data.readings.setSelected(0, true);
        const std::string steps = s.find(typed).describe();
        QCOMPARE(QString::fromStdString(steps), typed.trimmed().isEmpty() ? QString() : "close selected graph; draw profile; mark found");
        QString got;
        for (size_t i = 0; i < 4; ++i)
            got += s.data.readings.selected(i) ? '1' : '0';
        QCOMPARE(got, selected);
    }

    // A reading file opens in the editor, a CSV file (or a workbook) in the spreadsheet
    // program, anything else in nothing, after the same question; the source grid always asks
    // to select the CSV file again.
    void editOffer_data()
    {
        QTest::addColumn<QString>("listed");
        QTest::addColumn<bool>("fromList");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("reselect");
        QTest::newRow("reading file") << "r.VEZ" << true << "ask to edit /d/r.VEZ with program 0" << "the VEZ file";
        QTest::newRow("CSV file") << " a.CSV" << true << "ask to edit /d/ a.CSV with program 1" << "the CSV file";
        QTest::newRow("other") << "notes.txt" << true << "ask to edit /d/notes.txt with nothing" << "the  file";
        QTest::newRow("from the grid") << "r.VEZ" << false << "ask to edit /d/r.VEZ with program 0" << "the CSV file";
    }
    void editOffer()
    {
        QFETCH(QString, listed);
        QFETCH(bool, fromList);
        QFETCH(QString, steps);
        QFETCH(QString, reselect);
        SharedValues shared;
        shared.dataFolder = "/d/";
        WindowSession s(shared);
        s.fileListed(listed);
        const session::Answer a = s.offerToEditSource(fromList);
        QCOMPARE(QString::fromStdString(a.describe()), steps);
        const vez::Message &m = a.steps.at(0).message;
        QCOMPARE(m.buttons, vez::MessageButtons::YesNo);
        QCOMPARE(QString::fromStdString(m.lines.at(3)), "If changes are made, you must re-select " + reselect);
        QCOMPARE(a.steps.at(0).items, std::vector<std::string>{"/d/"});
    }

    // A selection of two readings or more can be graphed; none while busy.
    void selectionOffersTheBlockGraph()
    {
        SharedValues shared;
        WindowSession s(shared);
        QVERIFY(s.listSelectionChanged().empty());
        s.data.readings.assign(vez::TextList{"1         20", "2         21", "3         22"});
        s.data.readings.setSelected(1, true);
        QCOMPARE(QString::fromStdString(s.listSelectionChanged().describe()),
                 QString("close selected graph; hide cmdGraphSelected"));
        s.data.readings.setSelected(2, true);
        QCOMPARE(QString::fromStdString(s.listSelectionChanged().describe()),
                 QString("close selected graph; show cmdGraphSelected"));
        s.hourglass = true;
        QVERIFY(s.listSelectionChanged().empty());
    }

    // The box's size is the session's: each answer that sizes it sets what the next one does.
    void greenBoxGrowsAndShrinks()
    {
        SharedValues shared;
        WindowSession s(shared);
        const QString grow("hide chkAE; caption cmdExpandGreenBox Shrink; tip cmdExpandGreenBox ' Shrink the green box. '; "
                           "grow green box");
        const QString shrink("show chkAE; caption cmdExpandGreenBox Expand; tip cmdExpandGreenBox ' Expand the green box. '; "
                             "shrink green box");
        QVERIFY(!s.greenBoxGrown());
        for (const QString &expected : {grow, shrink, grow}) {
            const session::Answer a = s.greenBox();
            QCOMPARE(QString::fromStdString(a.describe()), expected);
            for (const session::Step &step : a.steps)
                s.applied(step);
            QCOMPARE(s.greenBoxGrown(), expected == grow);
        }
    }
};

VEZ_TEST(ListCommandsTest)
#include "listcommandstest.moc"
