// The main window's time choices for a file with timestamps: shown only for such a file, the
// same result file as vezcalc for the same period, rule and options, computed again on a change
// while a result shows, and a period that cannot be used or a time going backwards told.
#include "app/busypointer.h"
#include "app/csvformatpanel.h"
#include "app/gridview.h"
#include "app/readinglistview.h"
#include "app/timechoicespanel.h"
#include "session/options.h"
#include "testregistry.h"
#include "cli/vezcalcrun.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

bool shown(const QWidget *w) { return w && !w->isHidden(); }

TimeChoicesPanel &panel(FrmMeanKineticTemp &w) { return *w.findChild<TimeChoicesPanel *>("fraTimeChoices"); }

void typePeriod(QLineEdit *box, const QString &text)
{
    box->setText(text);
    emit box->editingFinished();
}

} // namespace

class TimeChoicesPanelTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // Shown with the format line for a file with timestamps, hidden for one without.
    void shownForTimestampsOnly()
    {
        WindowFixture f({"warehouse_probes.csv", "cold_room_numbered.csv"}, QStringLiteral(VEZ_EXAMPLES));
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("warehouse_probes.csv"));
        QVERIFY(shown(&panel(w)));
        // Its line is taken from the lower band, inside the window, under the format line.
        QVERIFY(panel(w).geometry().top() > w.m_formatPanel->geometry().bottom());
        QVERIFY(panel(w).geometry().bottom() < w.height());
        QCOMPARE(w.fpVEZ->height(), w.lstTemp->height());
        QVERIFY(f.pick("cold_room_numbered.csv"));
        QVERIFY(!shown(&panel(w)));
    }

    // The window writes what vezcalc writes for the same file, period, rule and options.
    void sameAsVezcalc_data()
    {
        QTest::addColumn<QStringList>("options");
        const QStringList period{"--from", "2026-03-02 06:00", "--to", "2026-03-04 18:30"};
        QTest::newRow("period") << period;
        QTest::newRow("period, every 2nd row, all data sets")
            << period + QStringList{"--data-set", "Every 2nd row", "--all-data-sets"};
        QTest::newRow("trapezoid") << QStringList{"--unequal-time", "--time-rule", "trapezoid"};
        QTest::newRow("trapezoid, period, one column")
            << period + QStringList{"--unequal-time", "--time-rule", "trapezoid", "--column", "Probe 2"};
        QTest::newRow("steps, period to only, sweep")
            << QStringList{"--to", "2026-03-03", "--unequal-time", "--sweep"};
    }
    void sameAsVezcalc()
    {
        QFETCH(QStringList, options);
        const QString file = QStringLiteral("warehouse_probes.csv");
        WindowFixture f({file}, QStringLiteral(VEZ_EXAMPLES));
        FrmMeanKineticTemp &w = f.start();
        auto value = [&](const char *name) { return WindowFixture::optionValue(options, name); };
        QVERIFY(f.pick(file));
        QVERIFY(WindowFixture::chooseAsVezcalc(w, options));
        TimeChoicesPanel &p = panel(w);
        p.cboTimeRule->setCurrentIndex(value("--time-rule") == "trapezoid" ? 1 : 0);
        typePeriod(p.txtPeriodFrom, value("--from"));
        typePeriod(p.txtPeriodTo, value("--to"));
        w.chkUnequalTime->setChecked(options.contains("--unequal-time"));
        w.cmdComputeVEZ_Click();
        QCOMPARE(f.dialogs().lastText(), QString());
        const QByteArray window = f.resultFile();

        const clitest::Run cli = clitest::vezcalc(options + QStringList{f.dataFolder() + file});
        QCOMPARE(cli.status, 0);
        const QByteArray &printed = cli.out;
        QVERIFY(window.count("\r\n") >= 8);
        QCOMPARE(clitest::withoutDate(window), clitest::withoutDate(printed));
        if (options.contains("--from"))
            QVERIFY2(window.contains("\r\nwarehouse_probes.csv, 2026-03-02 06:00 \xE2\x80\x93 2026-03-04 18:30\r\n"),
                     window.constData());
    }

    // With a result shown a change computes again; a period that cannot be used says why and
    // leaves no result; clearing it computes the whole file.
    void changesComputeAgain()
    {
        WindowFixture f({"warehouse_probes.csv"}, QStringLiteral(VEZ_EXAMPLES));
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("warehouse_probes.csv"));
        const QByteArray whole = f.resultFile();
        TimeChoicesPanel &p = panel(w);
        typePeriod(p.txtPeriodFrom, "2026-03-05 00:00");
        QVERIFY(shown(w.fpResult));
        QVERIFY2(f.resultFile().contains("\r\nwarehouse_probes.csv, 2026-03-05 00:00 \xE2\x80\x93 2026-03-07 23:00\r\n"),
                 f.resultFile().constData());
        // The graphs read the rows of the period too; the reading list names the file's rows.
        QCOMPARE(w.session().computedRows(), 72);
        QVERIFY(WindowFixture::choose(w.cboColumn, "Probe 3"));
        QCOMPARE(int(w.lstTemp->list().count()), 72);
        QCOMPARE(QString::fromStdString(std::string(w.lstTemp->list().items().at(0))).left(10).trimmed(),
                 QString("97"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "All columns"));

        typePeriod(p.txtPeriodTo, "yesterday");
        QCOMPARE(f.dialogs().lastText(), QString("The period cannot be used: \"To\" takes a time such as "
                                                 "\"2026-01-01 00:00\", not \"yesterday\"."));
        QVERIFY(!shown(w.fpResult));
        f.dialogs().clear();
        typePeriod(p.txtPeriodTo, "");
        w.cmdComputeVEZ_Click();
        typePeriod(p.txtPeriodFrom, "");
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(clitest::withoutDate(f.resultFile()), clitest::withoutDate(whole));
        QCOMPARE(w.session().computedRows(), 168);
    }

    // The choices the panel hands on go into the computation log (the session's computation)
    // and come back from it without computing.
    void choicesLoggedAndPutBack()
    {
        session::Options options, again;
        QWidget above;
        TimeChoicesPanel p(nullptr, &above, options), q(nullptr, &above, again);
        p.setChanged([&options](const session::TimeChoices &chosen) { options.takeTimeChoices(chosen); });
        int changes = 0;
        q.setChanged([&changes](const session::TimeChoices &) { ++changes; });
        p.cboTimeRule->setCurrentIndex(1);
        p.chkSkipBadTimes->setChecked(true);
        typePeriod(p.txtPeriodFrom, " 2026-03-02 06:00 ");
        QCOMPARE(options.from, std::string("2026-03-02 06:00"));
        typePeriod(p.txtMaxGap, "90min");
        QCOMPARE(options.maxGapSeconds, std::optional<double>(5400));
        typePeriod(p.txtMaxGap, "soon");  // not a duration: the threshold in force shows again
        QCOMPARE(p.txtMaxGap->text(), QString("90min"));
        QCOMPARE(options.maxGapSeconds, std::optional<double>(5400));
        QCOMPARE(vez::readWrittenForm(vez::writtenForm(options.computation())).computation.maxGapSeconds,
                 std::optional<double>(5400));
        const auto restore = [&again, &q](const vez::Computation &c) {
            again.takeTimeChoices(session::timeChoicesOf(c));
            q.showOptions();
        };
        restore(options.computation());
        QCOMPARE(changes, 0);
        QCOMPARE(again.timeRule, vez::TimeRule::Trapezoid);
        QCOMPARE(again.badTimes, vez::BadTimeRule::Skip);
        QCOMPARE(again.from, options.from);
        QCOMPARE(again.to, std::string());
        QCOMPARE(q.txtMaxGap->text(), QString("90min"));
        // An entry from before the choices: the defaults.
        restore(vez::Computation{});
        QCOMPARE(again.timeRule, vez::TimeRule::Steps);
        QVERIFY(again.badTimes == vez::BadTimeRule::Refuse && again.from.empty() && !again.maxGapSeconds);
        QVERIFY(q.txtMaxGap->text().isEmpty());
    }

    // A time going backwards: refused by its row, or with the box skipped and listed.
    void timeGoingBackwards()
    {
        WindowFixture f;
        f.addFile("back.csv", "Date,Time,P1\r\n2026-01-01,00:00,2\r\n2026-01-01,00:10,2\r\n2026-01-01,00:20,20\r\n"
                              "2026-01-01,00:05,30\r\n2026-01-01,00:35,2\r\n");
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("back.csv"));
        TimeChoicesPanel &p = panel(w);
        w.chkUnequalTime->setChecked(true);
        f.dialogs().clear();
        w.cmdComputeVEZ_Click();
        QVERIFY2(f.dialogs().lastText().contains("row 4: the time goes backwards"), qPrintable(f.dialogs().lastText()));
        f.dialogs().clear();
        p.chkSkipBadTimes->setChecked(true);
        w.cmdComputeVEZ_Click();
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(p.lblTimeNote->text(), QString("row 4 skipped: its time goes backwards"));
        p.chkSkipBadTimes->setChecked(false);  // computes again: the refusal, and the note goes
        QVERIFY(p.lblTimeNote->text().isEmpty());
    }

    // A local time the clocks skipped is skipped for its own cause, not as a time going backwards.
    void springForwardSkipped()
    {
        WindowFixture f;
        f.addFile("spring.csv", "Date,Time,P1\r\n2026-03-29,01:00,5\r\n2026-03-29,01:30,5\r\n2026-03-29,02:00,9\r\n"
                                "2026-03-29,03:00,5\r\n2026-03-29,03:30,5\r\n");
        FrmMeanKineticTemp &w = f.start();
        w.session().options.zone = "Europe/Berlin";
        QVERIFY(f.pick("spring.csv"));
        TimeChoicesPanel &p = panel(w);
        w.chkUnequalTime->setChecked(true);
        p.chkSkipBadTimes->setChecked(true);
        f.dialogs().clear();
        w.cmdComputeVEZ_Click();
        QCOMPARE(f.dialogs().count(), 0);
        QVERIFY2(p.lblTimeNote->text().contains("does not exist") && !p.lblTimeNote->text().contains("backwards"),
                 qPrintable(p.lblTimeNote->text()));
    }
};

VEZ_TEST(TimeChoicesPanelTest)
#include "timechoicespaneltest.moc"
