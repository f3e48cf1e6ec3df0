#include "testregistry.h"
#include "windowfixture.h"
#include "cli/vezcalcrun.h"
#include "pdfpages.h"

#include "app/busypointer.h"
#include "app/gridview.h"
#include "app/timechoicespanel.h"
#include "records/computationlog.h"
#include "records/logcheck.h"
#include "fileio/filenames.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QJsonArray>
#include <QTableWidget>
#include <QTimer>
#include <QComboBox>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace pdftest;

namespace {

QList<QJsonObject> logEntries(const QString &path)
{
    QFile f(path);
    QList<QJsonObject> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QString logFile(WindowFixture &f) { return f.programFolder() + QStringLiteral("/VEZ_Log.jsonl"); }

QString lastShown(WindowFixture &f)
{
    return f.dialogs().shown.empty() ? QString() : QString::fromStdString(f.dialogs().shown.back().text("\n"));
}

} // namespace

class RecordsWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { BusyPointer::setNormal(); }

    // Every computation of the window, an option change that computes too, appends a line of
    // the chain, once the window is idle again; the file is hashed once per load.
    void computationsAreLogged()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(!w.cmdReport->isVisibleTo(&w));
        QVERIFY(f.pick("four_probes.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, "P2"));
        QTRY_COMPARE(logEntries(logFile(f)).size(), 2);
        const QList<QJsonObject> log = logEntries(logFile(f));
        QFile csv(f.dataFolder() + "four_probes.csv");
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QString hash = QCryptographicHash::hash(csv.readAll(), QCryptographicHash::Sha256).toHex();
        for (const QJsonObject &e : log) {
            QCOMPARE(e["kind"].toString(), QString("compute"));
            QCOMPARE(e["by"].toString(), QString("window"));
            QCOMPARE(e["input"].toObject()["sha256"].toString(), hash);
        }
        QCOMPARE(log[0]["settings"].toObject()["column"].toString(), QString("All columns"));
        QCOMPARE(log[1]["settings"].toObject()["column"].toString(), QString("P2"));
        QVERIFY(log[1]["results"].toObject()["vez"].toString().startsWith(w.txtVEZ->text()));
        QFile all(logFile(f));
        QVERIFY(all.open(QIODevice::ReadOnly));
        QVERIFY(checkLog(all.readAll()).intact());
        QVERIFY(w.cmdReport->isVisibleTo(&w));
        QCOMPARE(w.records().recent(10).size(), size_t(2));
        QCOMPARE(w.records().recent(10).front().sequence, qint64(2));
    }

    // "Report...": nothing before a computation, nothing after one that stopped, nothing (and no
    // file) where the folder cannot be written; else the report with the graph, and its line.
    void reportButton()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        WindowFixture f({"four_probes.csv", "absolute_zero.csv"});
        FrmMeanKineticTemp &w = f.start();
        w.cmdReport_Click();
        QVERIFY(lastShown(f).startsWith("There is no computation to report yet."));

        QVERIFY(f.pick("four_probes.csv"));
        w.cmdGraphAllCols_Click();
        const QString pdf = f.dataFolder() + "report.pdf";
        f.dialogs().saveAnswers.push_back(pdf);
        w.cmdReport_Click();
        QVERIFY(QFile::exists(pdf));
        const QString text = pdfText(pdf);
        for (const QString &field : {QString("Path ") + QDir::toNativeSeparators(f.dataFolder() + "four_probes.csv"),
                                     QString("Column All columns"), QString("Delimiter comma"),
                                     QString("P1 (83.144 kJ/mole)"), QString("Temperature Profile for All Columns"),
                                     QString("Entry #1 SHA-256"), QString("VERDICT: PASS")})
            QVERIFY2(text.contains(field), qPrintable(field + "\n--- in ---\n" + text));
        const QList<QJsonObject> log = logEntries(logFile(f));
        QCOMPARE(log.last()["kind"].toString(), QString("report"));
        QCOMPARE(log.last()["by"].toString(), QString("window"));

        const QString gone = f.dataFolder() + "no/such/folder/report.pdf";
        f.dialogs().saveAnswers.push_back(gone);
        w.cmdReport_Click();
        QVERIFY(lastShown(f).startsWith("The report cannot be written:\n" + QDir::toNativeSeparators(gone)));
        QVERIFY(!QFile::exists(gone));

        QVERIFY(f.pick("absolute_zero.csv"));  // refused: the computation stops
        w.records().flush();
        // The stop is logged with what it said, the error report the window showed.
        const QString stop = logEntries(logFile(f)).last()["stop"].toString();
        QCOMPARE(stop, lastShown(f));
        QVERIFY2(stop.contains("the calculation is halted"), qPrintable(stop));
        w.cmdReport_Click();
        QVERIFY(lastShown(f).startsWith("The last computation stopped"));
    }

    // The window's report states what vezcalc's states of the same file under the same
    // settings, the series' figures and the time analysis among them: the same text but for
    // when it was computed and its entry in the log.
    void sameReportAsVezcalc_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("logger file") << "timed.csv" << timedProbes()
                                     << QStringList{"Series Readings Min (\u00B0C) Max (\u00B0C) Mean (\u00B0C) VEZ (\u00B0C) VEZ (\u00B0F) Fridge 36 4 9.5",
                                                    "Time analysis Over the file's own time stamps",
                                                    "Probe Fridge Shelf Readings 36 36 First reading 2026-03-01 00:00:00",
                                                    // 36 hours hold no 30-day window
                                                    "No rolling window covers 90 % 1 1", "All columns"};
        QTest::newRow("time-weighted") << "timed.csv" << timedProbes() << QStringList{"Unequal time intervals yes"};
        // A period: the figures and the time analysis are those of the period's rows.
        QTest::newRow("period, trapezoid")
            << "timed.csv" << timedProbes()
            << QStringList{"Period 2026-03-01 06:00 to 2026-03-01 18:00", "Time rule trapezoid", "Times going backwards refused",
                           "Fridge 12 4 9.5", "Readings 12 12 First reading 2026-03-01 06:00:00"};
        QTest::newRow("reading list") << "list.VEZ" << QByteArray("20\r\n25/27\r\n30\r\n22\r\n")
                                      << QStringList{"Reading list 4 20 30 24", "Temperature profile"};
    }
    void sameReportAsVezcalc()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, fields);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        WindowFixture f;
        f.program->clock.date = QDate::currentDate();  // the graph's and the result file's date
        f.addFile(file, content);
        FrmMeanKineticTemp &w = f.start();
        if (file.endsWith(".VEZ"))
            w.optType(0)->setChecked(true);
        QVERIFY(f.pick(file));
        const bool timeWeighted = QString(QTest::currentDataTag()) == "time-weighted";
        const bool period = QString(QTest::currentDataTag()).startsWith("period");
        if (period) {
            auto &p = *w.findChild<TimeChoicesPanel *>("fraTimeChoices");
            p.cboTimeRule->setCurrentIndex(1);
            for (auto [box, text] : {std::pair{p.txtPeriodFrom, "2026-03-01 06:00"}, std::pair{p.txtPeriodTo, "2026-03-01 18:00"}}) {
                box->setText(text);
                emit box->editingFinished();
            }
        }
        if (timeWeighted || period) {
            w.chkUnequalTime->setChecked(true);
            w.cmdComputeVEZ_Click();
        }
        const QString windowPdf = f.dataFolder() + "window.pdf";
        f.dialogs().saveAnswers.push_back(windowPdf);
        w.cmdReport_Click();
        QVERIFY(QFile::exists(windowPdf));
        const QString vezcalcPdf = f.dataFolder() + "vezcalc.pdf";
        const QStringList options = period ? QStringList{"--unequal-time", "--time-rule", "trapezoid", "--from", "2026-03-01 06:00",
                                                         "--to", "2026-03-01 18:00"}
                                    : timeWeighted ? QStringList{"--unequal-time"}
                                                   : QStringList{};
        const clitest::Run run =
            clitest::vezcalc(QStringList{"--home", f.programFolder(), "--report", vezcalcPdf} + options + QStringList{f.dataFolder() + file});
        QCOMPARE(run.status, 0);
        const QString fromWindow = pdfText(windowPdf), fromVezcalc = pdfText(vezcalcPdf);
        for (const QString &field : fields)
            QVERIFY2(fromWindow.contains(field), qPrintable(field + "\n--- in ---\n" + fromWindow));
        const QString one = withoutTimeAndAnchor(fromWindow), two = withoutTimeAndAnchor(fromVezcalc);
        qsizetype same = 0;
        while (same < one.size() && same < two.size() && one[same] == two[same])
            ++same;
        QVERIFY2(one == two, qPrintable("window: ..." + one.mid(same - 40, 160) + "\nvezcalc: ..." + two.mid(same - 40, 160)));
    }

    // A computation that stops is logged with what its stop said, whichever way it said it:
    // a guard's message, the error report of a refused cell, a reading list's own message.
    void stopsAreLoggedWithTheirMessage_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("said");
        QTest::newRow("guard") << "zero.csv" << QByteArray("T\r\n-273\r\n-273\r\n") << "the calculation is halted.";
        QTest::newRow("refused cell") << "text.csv" << QByteArray("T\r\n20\r\nabc\r\n") << "\"abc\"";
        QTest::newRow("reading list") << "list.VEZ" << QByteArray("-265\r\n-265\r\n") << "the calculation is halted.";
    }
    void stopsAreLoggedWithTheirMessage()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, said);
        WindowFixture f;
        f.addFile("good.csv", "T\r\n20\r\n21\r\n");
        f.addFile("good.VEZ", "20\r\n21\r\n");
        f.addFile(file, content);
        FrmMeanKineticTemp &w = f.start();
        if (file.endsWith(".VEZ"))
            w.optType(0)->setChecked(true);
        QVERIFY(f.pick(file.endsWith(".VEZ") ? "good.VEZ" : "good.csv"));
        QVERIFY(f.pick(file));
        w.records().flush();
        const QList<QJsonObject> log = logEntries(logFile(f));
        QCOMPARE(log.size(), 2);
        QVERIFY(!log[0].contains("stop"));
        const QString stop = log[1]["stop"].toString();
        QCOMPARE(stop, lastShown(f));
        QVERIFY2(stop.contains(said), qPrintable(stop));
    }

    // With the plot window closed, the report still has the graph the window last drew, drawn
    // again from the loaded file: every column after a computation of all, the profile after
    // one column; its captions in the text and ink across the graph's band.
    void graphWithThePlotWindowClosed_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("all columns") << "All columns"
                                     << QStringList{"All columns", "Temperature Profile for All Columns from 3",
                                                    "File: four_probes.csv", "-o-o-P4"};
        QTest::newRow("one column") << "P2"
                                    << QStringList{"Temperature profile", "Mean Kinetic Temperature = 21 \u00B0C",
                                                   "from 3 temperature readings"};
    }
    void graphWithThePlotWindowClosed()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, texts);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            QSKIP("pdftoppm (poppler-utils) is not installed");
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        QVERIFY(WindowFixture::choose(w.cboColumn, column));
        QVERIFY(w.graphWindows().frmPlot);
        w.graphWindows().frmPlot->close();  // as its user closes it
        QTRY_VERIFY(!w.graphWindows().frmPlot);
        const QString pdf = f.dataFolder() + "report.pdf";
        f.dialogs().saveAnswers.push_back(pdf);
        w.cmdReport_Click();
        QVERIFY(!w.graphWindows().frmPlot);  // the report opened no window
        const int page = pageWith(pdf, "Temperature Reading Sequence");
        QVERIFY(page > 0);
        const QString text = pdfText(pdf, page);
        for (const QString &t : texts)
            QVERIFY2(text.contains(t), qPrintable(t + "\n--- in ---\n" + text));
        QVERIFY(!text.contains("Selected range"));
        const QImage image = pdfPage(pdf, page);
        QVERIFY(!image.isNull());
        // The last fifth of the page holds the legend's column, empty for a profile.
        const QList<int> ink = inkAcross(image, 0.1, 0.45);
        for (qsizetype fifth = 0; fifth < 4; ++fifth)
            QVERIFY2(ink[fifth] > 50, qPrintable(QString::number(ink[fifth])));
    }

    // A past file opens again only as it was: gone or moved is said, a changed one asked about.
    void reopenChecks()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        w.records().flush();
        LoggedComputation entry = w.records().recent(1).front();
        QVERIFY(w.records().reopenChecks(entry));
        QVERIFY(f.dialogs().shown.empty());

        LoggedComputation moved = entry;
        moved.path += ".moved";
        QVERIFY(!w.records().reopenChecks(moved));
        QVERIFY(lastShown(f).contains("has moved or is gone"));

        QFile csv(entry.path);
        QVERIFY(csv.open(QIODevice::Append));
        csv.write("24,25,26,27\n");
        csv.close();
        f.dialogs().answers.push_back(vez::MessageAnswer::No);
        QVERIFY(!w.records().reopenChecks(entry));
        QVERIFY(lastShown(f).contains("has changed since it was logged"));
        f.dialogs().answers.push_back(vez::MessageAnswer::Yes);
        QVERIFY(w.records().reopenChecks(entry));
    }

    // A line another version wrote opens again with the settings this one knows; the ones it
    // leaves out are said, a line of its own says nothing.
    void openAgainSaysWhatItLeavesOut()
    {
        WindowFixture f({"four_probes.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("four_probes.csv"));
        w.records().flush();
        LoggedComputation entry = w.records().recent(1).front();
        f.dialogs().clear();
        w.openAgain(entry);
        QVERIFY2(f.dialogs().shown.empty(), qPrintable(lastShown(f)));

        entry.settings.insert(QStringLiteral("humidity_rule"), QStringLiteral("dew"));
        entry.settings.insert(QStringLiteral("sweep"), QStringLiteral("not a flag"));
        w.openAgain(entry);
        QCOMPARE(f.dialogs().count(), 1);
        const QString said = lastShown(f);
        QVERIFY2(said.contains(QStringLiteral("#%1 was logged with settings this version does not know").arg(entry.sequence)), qPrintable(said));
        QVERIFY2(said.contains("humidity_rule") && said.contains("sweep"), qPrintable(said));
        QVERIFY(w.records().hasComputation());
        w.records().flush();
        const QList<QJsonObject> log = logEntries(logFile(f));
        QCOMPARE(log.last()["results"].toObject(), log.first()["results"].toObject());
    }

    // An empty or unreadable CSV file after a reading list: the no-data stop names that file,
    // the log records that file, and the last good result file stays as it was.
    void emptyCsvKeepsTheLastResult()
    {
        WindowFixture f({"empty_file.csv"});
        f.addFile("list.VEZ", "24.5\r\n25\r\n25.5\r\n");
        FrmMeanKineticTemp &w = f.start();
        w.optType(0)->setChecked(true);
        w.chkAE->setChecked(true);  // the sweep writes the result file of a reading list
        QVERIFY(f.pick("list.VEZ"));
        const QStringList good = f.resultLines();
        QVERIFY(good.size() > 2);
        w.optType(1)->setChecked(true);
        f.dialogs().clear();
        f.pick("empty_file.csv");
        QCOMPARE(f.resultLines(), good);
        QVERIFY(f.dialogs().count() > 0);
        QVERIFY2(lastShown(f).contains("empty_file.csv") && !lastShown(f).contains("list.VEZ"), qPrintable(lastShown(f)));
        w.records().flush();
        const QJsonObject last = logEntries(logFile(f)).last();
        QCOMPARE(last["input"].toObject()["path"].toString(), QDir::toNativeSeparators(f.dataFolder() + "empty_file.csv"));
        QVERIFY(last.contains("stop"));
    }

    // A file whose name is no UTF-8 is listed, computed, and named with the byte as \xE9 in the
    // result file's trailer and the log.
    void latin1NameComputes()
    {
        WindowFixture f;
        const QByteArray bytes = QFile::encodeName(f.dataFolder()) + "n\xE9.csv";
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT, 0600);
        const QByteArray content = "P1,P2\r\n20,30\r\n25,25\r\n";
        QVERIFY(fd >= 0 && ::write(fd, content.constData(), size_t(content.size())) == content.size());
        ::close(fd);
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick(FileNames::fromBytes(QByteArray("n\xE9.csv"))));
        QVERIFY2(f.resultLines().contains("n\\xE9.csv"), qPrintable(f.resultLines().join('|') + lastShown(f)));
        w.records().flush();
        QCOMPARE(logEntries(logFile(f)).last()["input"].toObject()["path"].toString(),
                 QDir::toNativeSeparators(f.dataFolder()) + "n\\xE9.csv");
    }

    // Neither the result file nor a report is written over the file the window computes: here
    // the data folder's file is a link to the program folder's result file.
    void computedFileNeverWritten()
    {
        WindowFixture f({"four_probes.csv"});
        QVERIFY(QFile::copy(f.dataFolder() + "four_probes.csv", f.resultPath()));
        QVERIFY(QFile::link(f.resultPath(), f.dataFolder() + "linked.csv"));
        const auto content = [](const QString &path) {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const QByteArray input = content(f.resultPath());
        FrmMeanKineticTemp &w = f.start();
        f.pick("linked.csv");
        QCOMPARE(content(f.resultPath()), input);
        QVERIFY(f.dialogs().count() > 0);

        QVERIFY(f.pick("four_probes.csv"));
        QVERIFY(content(f.resultPath()).startsWith("Data set"));  // no longer the computed file
        const QString computed = f.dataFolder() + "four_probes.csv";
        const QByteArray before = content(computed);
        f.dialogs().saveAnswers.push_back(computed);
        w.cmdReport_Click();
        QVERIFY2(lastShown(f).startsWith("The report cannot be written:"), qPrintable(lastShown(f)));
        QCOMPARE(content(computed), before);
    }

    // History shows a logged name or header as every other display does: a bidi mark or a
    // control character as an escape, never raw; the log keeps the real name.
    void historyEscapesNames()
    {
        WindowFixture f;
        FrmMeanKineticTemp &w = f.start();
        const QString name = f.dataFolder() + QStringLiteral("\u202Ecod\x1B[31m.csv");
        ComputationLog(logFile(f)).append(QJsonObject{
            {"kind", "compute"},
            {"input", QJsonObject{{"path", name}, {"sha256", QString(64, 'a')}}},
            {"results", QJsonObject{{"rows", QJsonArray{QJsonArray{"P\u2066 1", "25.0"}}}}}});
        QCOMPARE(w.records().recent(1).front().path, name);
        QStringList cells;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            auto *table = dialog->findChild<QTableWidget *>("grdHistory");
            for (int c = 0; table && c < table->columnCount(); ++c)
                cells << table->item(0, c)->text();
            dialog->reject();
        });
        QVERIFY(!w.records().showHistory(&w));
        QCOMPARE(cells.value(2), f.dataFolder() + "<U+202E>cod\\x1B[31m.csv");
        QCOMPARE(cells.value(3), QStringLiteral("P<U+2066> 1: 25.0"));
        QVERIFY(!w.records().reopenChecks(w.records().recent(1).front()));
        QVERIFY2(lastShown(f).contains("<U+202E>cod\\x1B[31m.csv") && !lastShown(f).contains(QChar(0x202E)),
                 qPrintable(lastShown(f)));
    }
};

VEZ_TEST(RecordsWindowTest)
#include "recordswindowtest.moc"
