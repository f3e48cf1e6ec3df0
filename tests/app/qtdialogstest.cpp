/*
 * These tests drive QtDialogs and HelpWindow against real QMessageBox windows. show() blocks in
 * the box's own event loop, so each test schedules its clicks beforehand through whenBoxOpens,
 * which polls the top-level widgets until a visible box appears. They check the answer returned,
 * the default button, the title and the text built from Message lines. They also check that Help
 * opens its topic without closing the box, which topic texts HelpWindow shows, and the note it
 * shows when VEZ.hlp is missing.
 */
#include "app/helpwindow.h"
#include "app/qtdialogs.h"
#include "testregistry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

// Gives the first visible QMessageBox among the top-level widgets; hidden boxes are skipped, and
// with no box it returns nullptr.
QMessageBox *openBox()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            return box;
    return nullptr;
}

// Runs `step` against the open box once it shows. A box left open by a failed step is
// closed after a while so the test cannot hang.
void whenBoxOpens(const std::function<void(QMessageBox *)> &step)
{
    // Both objects go on the heap because the lambda runs after this function has returned; the
    // timer is freed by deleteLater and the clock by delete when polling ends.
    auto *poll = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    // On each 20 ms tick, a box that is found is handed to step once; with no box and under 5000
    // ms, the tick just waits for the next one.
    QObject::connect(poll, &QTimer::timeout, [=] {
        QMessageBox *box = openBox();
        if (box) {
            poll->stop();
            step(box);
        } else if (clock->elapsed() < 5000) {
            return;
        }
        // A box still open is forced shut only once 5000 ms have passed; if no box ever opened,
        // polling ends without running step.
        if (QMessageBox *stuck = openBox(); stuck && clock->elapsed() >= 5000)
            stuck->done(0);
        // deleteLater is used because this code runs inside the timer's own timeout signal.
        poll->deleteLater();
        delete clock;
    });
    poll->start(20);
}

// Builds the no-data report with an empty middle line; joined with "\n", it gives the blank line
// expected in the box text.
vez::Message noDataMessage()
{
    vez::Message m;
    m.icon = vez::MessageIcon::Critical;
    m.buttons = vez::MessageButtons::OkHelp;
    m.defaultButton = vez::Message::Default::Help;
    m.helpTopic = 3;
    m.lines = {"The selected source file does not contain any data.", "", "Processing stops here."};
    return m;
}

} // namespace

class QtDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void helpButtonOpensTopicAndKeepsBoxOpen()
    {
        QtDialogs dialogs(VEZ_BIN_DIR);
        bool stillOpenAfterHelp = false, helpIsDefault = false;
        QString boxText, title;
        int topicShown = 0;
        whenBoxOpens([&](QMessageBox *box) {
            helpIsDefault = box->defaultButton() == box->button(QMessageBox::Help);
            boxText = box->text();
            title = box->windowTitle();
            box->button(QMessageBox::Help)->click();
            // Processing events lets the help window show before the test checks that the box
            // survived the Help click.
            QApplication::processEvents();
            stillOpenAfterHelp = box->isVisible();
            if (dialogs.helpWindow() && dialogs.helpWindow()->isVisible())
                topicShown = dialogs.helpWindow()->currentTopic();
            box->button(QMessageBox::Ok)->click();
        });
        QCOMPARE(dialogs.show(noDataMessage()), vez::MessageAnswer::Ok);
        QVERIFY(stillOpenAfterHelp);
        QVERIFY(helpIsDefault);
        QCOMPARE(topicShown, 3);
        QCOMPARE(title, QString("KALORIX II"));
        QCOMPARE(boxText, QString("The selected source file does not contain any data.\n\nProcessing stops here."));
        QVERIFY(!openBox());
        QVERIFY(dialogs.helpWindow()->isVisible()); // help stays open for reading
    }

    void yesNoAnswersAndDefault_data()
    {
        QTest::addColumn<bool>("defaultNo");
        QTest::addColumn<bool>("pressYes");
        QTest::newRow("No default, Enter") << true << false;
        QTest::newRow("Yes pressed") << true << true;
        QTest::newRow("Yes default, Enter") << false << false;
    }

    void yesNoAnswersAndDefault()
    {
        QFETCH(bool, defaultNo);
        QFETCH(bool, pressYes);
        QtDialogs dialogs(VEZ_BIN_DIR);
        vez::Message m;
        m.buttons = vez::MessageButtons::YesNo;
        // Default::First makes Yes the default, so Enter answers Yes in the third row.
        m.defaultButton = defaultNo ? vez::Message::Default::No : vez::Message::Default::First;
        m.lines = {"Do you want to clear this box?"};
        whenBoxOpens([&](QMessageBox *box) {
            if (pressYes)
                box->button(QMessageBox::Yes)->click();
            else
                box->defaultButton()->click();
        });
        const vez::MessageAnswer expected =
            (pressYes || !defaultNo) ? vez::MessageAnswer::Yes : vez::MessageAnswer::No;
        QCOMPARE(dialogs.show(m), expected);
    }

    void helpWindowShowsTopics()
    {
        HelpWindow help(VEZ_BIN_DIR);
        QVERIFY(help.showTopic(3));
        QVERIFY(help.shownText().contains("The source file contains no data"));
        QVERIFY(help.shownText().contains("column identifiers"));
        QVERIFY(help.showTopic(11));
        QVERIFY(help.shownText().contains("decimal separator"));
        QVERIFY(help.showTopic(1));
        QVERIFY(help.shownText().contains("0.0083144"));
        QVERIFY(help.shownText().contains("273.1"));

        // An unknown topic returns false, yet a note naming the number is still shown.
        QVERIFY(!help.showTopic(999));
        QVERIFY(help.shownText().contains("no topic 999"));
    }

    void missingHelpFileShowsNote()
    {
        QTemporaryDir empty;
        HelpWindow help(empty.path());
        // The executable folder is set to the empty folder too, so VEZ.hlp is found in neither
        // place.
        help.setExecutableFolder(empty.path());
        QVERIFY(!help.showTopic(3));
        QVERIFY(help.shownText().contains("VEZ.hlp could not be found"));
    }
};

VEZ_TEST(QtDialogsTest)
#include "qtdialogstest.moc"
