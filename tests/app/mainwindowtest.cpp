/*
 * These tests drive the main window through a Program built on a temporary program folder, with
 * HOME pointed at a fresh per-test tree so the default data folder lands under it. Each test
 * starts the program, works its widgets or the change-folder dialog, and checks the labels, the
 * combo box items, the bytes of VEZ.dta and the messages recorded by p.dialogs. The tests script
 * replies for p.dialogs by setting p.dialogs.answers. init rebuilds the tree before every test,
 * while initTestCase and cleanupTestCase save and restore HOME around the whole run. Some tests
 * build a second Program on the same folder to see what a restart reads back.
 */
#include "app/appcontext.h"
#include "app/frmchangepath.h"
#include "app/frmmeankinetictemp.h"
#include "app/readinglistview.h"
#include "app/reselectcombobox.h"
#include "app/singleinstance.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Opening for writing creates the file empty, or truncates it; if the open fails, QVERIFY records
// a failure and returns from this helper only.
void touch(const QString &path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

// A missing file yields the marker "<missing>" rather than empty bytes, so a comparison tells an
// absent VEZ.dta from an empty one.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Texts are collected in display order, so comparisons check the sort order as well as the
// contents.
QStringList items(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

} // namespace

class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // m_data keeps its trailing "/" because that exact string is what the first start shows and
    // saves; m_logs is the second folder that the change-folder tests move to.
    QString m_home, m_data, m_logs;
    // HOME as it was before the run; cleanupTestCase puts it back, since init overwrites it for
    // every test.
    QByteArray m_savedHome;

    QString programFolder() const { return m_root.filePath("program"); }
    // Writes raw bytes as VEZ.dta before the Program starts, so a test can point the saved folder
    // somewhere missing or leave the file empty.
    void writeSettings(const QByteArray &line)
    {
        QFile f(programFolder() + "/VEZ.dta");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(line);
    }

private slots:
    void initTestCase() { m_savedHome = qgetenv("HOME"); }
    void cleanupTestCase() { qputenv("HOME", m_savedHome); }

    void init()
    {
        // A fresh tree per test: home/VEZ with the fixture files, a second folder to change to.
        QVERIFY(m_root.isValid());
        // Wiping and recreating the root keeps the QTemporaryDir path but drops anything an
        // earlier test left, such as a rewritten VEZ.dta or an extra c.csv.
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        m_home = m_root.filePath("home");
        m_data = m_home + "/VEZ/";
        m_logs = m_root.filePath("Logs");
        for (const QString &dir : {m_data, m_logs, programFolder()})
            QVERIFY(QDir().mkpath(dir));
        // Mixed-case names check the listing: a.csv and B.CSV are listed under CSV, and r.VEZ and
        // q.vez under the VEZ type.
        for (const char *name : {"a.csv", "B.CSV", "VEZ_Result.csv", "r.VEZ", "q.vez"})
            touch(m_data + name);
        for (const char *name : {"logger.csv", "old.VEZ"})
            touch(m_logs + "/" + name);
        // HOME is set last, after the tree exists, so the program's default folder resolves to
        // m_data.
        qputenv("HOME", m_home.toLocal8Bit());
    }

    void firstStartCreatesSettingsAndListsCsvFiles()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        // On first start the settings file holds the default folder plus CRLF.
        QCOMPARE(readAll(programFolder() + "/VEZ.dta"), (m_data + "\r\n").toLocal8Bit());
        QCOMPARE(w.lblCurrentPath->text(), m_data);
        QCOMPARE(items(w.cboData), QStringList({"a.csv", "B.CSV"}));
        // Listing files selects none of them.
        QCOMPARE(w.cboData->currentIndex(), -1);
        QCOMPARE(w.lstTemp->toolTip(), QString(" Select a saved VEZ file to load data. "));
        QCOMPARE(w.chkF->text(), QString("Data in °F"));
        QCOMPARE(w.windowTitle(), QString("KALORIX  II - Mean Kinetic Temperature Calculation"));
        QCOMPARE(p.dialogs.count(), 0);

        // Without a scripted Yes the refresh would stop at its question; with it, VEZ_Result.csv
        // joins the list, although the first start leaves it out.
        p.dialogs.answers = {vez::MessageAnswer::Yes};
        w.cmdRefresh_Click();
        QCOMPARE(items(w.cboData), QStringList({"a.csv", "B.CSV", "VEZ_Result.csv"}));
    }

    // A copy run where it was built, on a first start with no ~/VEZ/: its own examples, listed.
    void firstStartOfABuiltCopyShowsItsExamples()
    {
        // With no ~/VEZ the program falls back to the examples folder of the build and, as the
        // check on m_data below shows, does not create ~/VEZ.
        QVERIFY(QDir(m_data).removeRecursively());
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        // The expected form is canonical, in native separators and with a trailing separator, the
        // same string for the label and for VEZ.dta.
        const QString examples = QDir::toNativeSeparators(QDir(VEZ_EXAMPLES).canonicalPath() + "/");
        QCOMPARE(w.lblCurrentPath->text(), examples);
        QCOMPARE(readAll(programFolder() + "/VEZ.dta"), (examples + "\r\n").toLocal8Bit());
        QVERIFY(items(w.cboData).contains("warehouse_probes.csv"));
        QVERIFY(!QFileInfo::exists(m_data));
        QCOMPARE(p.dialogs.count(), 0);
    }

    void sourceTypeSwitchListsOneKindOnly()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        // Two rounds show that switching back and forth keeps giving the same listing and tooltip,
        // not just on the first switch.
        for (int round = 0; round < 2; ++round) {
            w.optType(0)->setChecked(true);
            QCOMPARE(items(w.cboData), QStringList({"q.vez", "r.VEZ"}));
            QCOMPARE(w.lstTemp->toolTip(), QString(" Select a source file to load data. "));
            w.optType(1)->setChecked(true);
            QCOMPARE(items(w.cboData), QStringList({"a.csv", "B.CSV"}));
            QCOMPARE(w.lstTemp->toolTip(), QString(" Displays selected data from source file when appropriate. "));
        }
        QCOMPARE(p.context.shared.formTraceTag, QString("vez12"));
    }

    void refreshAnsweredNoChangesNothing()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        w.chkF->setChecked(true);
        w.txtActivationEnergy->setText("50");
        w.setWindowTitle(FrmMeanKineticTemp::baseTitle + " - Using a.csv");
        w.cmdRefresh_Click(); // the fake answers No unless told otherwise
        const vez::Message &q = p.dialogs.last();
        QCOMPARE(q.icon, vez::MessageIcon::Question);
        QCOMPARE(q.buttons, vez::MessageButtons::YesNo);
        QCOMPARE(q.defaultButton, vez::Message::Default::No);
        // The question embeds m_data verbatim between CRLF line breaks.
        QCOMPARE(p.dialogs.lastText(), QString("You are about to refresh the file list in the\r\ncurrent file path of \r\n\r\n  ")
                                           + m_data + "\r\n\r\nAll current results will be removed.\r\n\r\nDo you want to continue?");
        QVERIFY(w.chkF->isChecked());
        QCOMPARE(w.txtActivationEnergy->text(), QString("50"));
        QCOMPARE(w.windowTitle(), FrmMeanKineticTemp::baseTitle + " - Using a.csv");
    }

    void refreshAnsweredYesResets()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        w.chkF->setChecked(true);
        // kcalUnit is set directly and unit option 1 is ticked, so the refresh has a non-default
        // unit to reset.
        p.context.shared.kcalUnit = 1;
        w.optUnit(1)->setChecked(true);
        w.txtActivationEnergy->setText("19.87");
        w.setWindowTitle(FrmMeanKineticTemp::baseTitle + " - Using a.csv");
        // c.csv appears only after start, so finding it proves the folder is read again; it sorts
        // between B.CSV and VEZ_Result.csv.
        touch(m_data + "c.csv"); // the list is read again
        p.dialogs.answers = {vez::MessageAnswer::Yes};
        w.cmdRefresh_Click();
        QVERIFY(!w.chkF->isChecked());
        QCOMPARE(w.txtActivationEnergy->text(), QString("83.144"));
        QVERIFY(w.optUnit(0)->isChecked());
        QCOMPARE(p.context.shared.kcalUnit, int16_t(0));
        QCOMPARE(w.windowTitle(), FrmMeanKineticTemp::baseTitle);
        QCOMPARE(items(w.cboData), QStringList({"a.csv", "B.CSV", "c.csv", "VEZ_Result.csv"}));
        // Only the refresh question is recorded, so resetting the unit raised no message of its
        // own.
        QCOMPARE(p.dialogs.count(), 1); // no unit-change message
    }

    void changeFolderOkPersistsCancelDoesNot_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Cancel") << false;
    }
    void changeFolderOkPersistsCancelDoesNot()
    {
        QFETCH(bool, ok);
        // The dialog label shows the folder without a trailing separator, while dataFolder and the
        // main label get one appended, as the comparisons below show.
        const QString logs = QDir::toNativeSeparators(m_logs);
        {
            Program p(programFolder());
            FrmMeanKineticTemp &w = p.start();
            // Opening the dialog disables the main window and empties the file list until the
            // dialog closes.
            w.cmdChangePath_Click();
            // A QPointer becomes null when the dialog is deleted, which the !d check below relies
            // on.
            QPointer<FrmChangePath> d = w.frmChangePath;
            QVERIFY(d && d->isVisible());
            QVERIFY(!w.isEnabled());
            QCOMPARE(d->windowTitle(), QString("Change folder for VEZ files"));
            QCOMPARE(d->lblPath->text(), QDir::toNativeSeparators(QDir::cleanPath(m_data))); // no trailing separator
            QCOMPARE(w.cboData->count(), 0);

            d->setDirPath(m_root.path());
            const QList<QListWidgetItem *> found = d->Dir1->findItems("Logs", Qt::MatchExactly);
            QCOMPARE(found.size(), 1);
            const int row = d->Dir1->row(found[0]);
            d->openDirEntry(row); // what a double-click does
            QCOMPARE(d->lblPath->text(), logs);
            ok ? d->cmdOk->click() : d->cmdCancel->click();
            // Runs the pending deleteLater calls, so the closed dialog is really destroyed before
            // d is checked.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            QVERIFY(!d);
            QVERIFY(w.isEnabled());
            // OK and Cancel both leave this session on Logs; only the VEZ.dta check below tells
            // them apart.
            QCOMPARE(p.context.shared.dataFolder, logs + QDir::separator());
            QCOMPARE(w.lblCurrentPath->text(), logs + QDir::separator());
            QCOMPARE(items(w.cboData), QStringList({"logger.csv"}));
            QCOMPARE(w.lstTemp->toolTip(), QString(" Select a saved VEZ file to load data. "));
            QCOMPARE(readAll(programFolder() + "/VEZ.dta"),
                     ((ok ? logs + QDir::separator() : m_data) + "\r\n").toLocal8Bit());
        }
        // The first Program was destroyed with its scope, so this restart reads only what VEZ.dta
        // kept: Logs after OK, m_data after Cancel.
        Program restarted(programFolder());
        FrmMeanKineticTemp &w = restarted.start();
        QCOMPARE(w.lblCurrentPath->text(), ok ? logs + QDir::separator() : m_data);
    }

    // A volume's root keeps its one separator: "/" (or "C:\\"), never a doubled one.
    void rootFolderTakesNoSecondSeparator()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        w.cmdChangePath_Click();
        // rootPath already ends in a separator, so the label must match it unchanged.
        const QString root = QDir::toNativeSeparators(QDir::rootPath());
        w.frmChangePath->setDirPath(QDir::rootPath());
        QCOMPARE(w.frmChangePath->lblPath->text(), root);
        w.frmChangePath->cmdCancel->click();
        // Even after Cancel, dataFolder holds the root as it is, with no second separator.
        QCOMPARE(p.context.shared.dataFolder, root);
    }

    // Change folder clears the sweep box; with the file list emptied there is nothing to
    // compute, so no "Must select a source file first." either.
    void changeFolderWithTheSweepTickedComputesNothing()
    {
        WindowFixture f({"one_column.csv"});
        FrmMeanKineticTemp &w = f.start();
        QVERIFY(f.pick("one_column.csv"));
        w.chkAE->setChecked(true);
        // Clearing first means the count below holds only what the change-folder click itself
        // raised.
        f.dialogs().clear();
        w.cmdChangePath_Click();
        QVERIFY(!w.chkAE->isChecked());
        QCOMPARE(f.dialogs().count(), 0);
        QVERIFY(w.frmChangePath && w.frmChangePath->isVisible());
        w.frmChangePath->cmdCancel->click();
    }

    void driveNotReady()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        w.cmdChangePath_Click();
        FrmChangePath *d = w.frmChangePath;
        const QString before = d->lblPath->text();
        // The second volume is a path that is never created, so choosing it must fail.
        d->setVolumes({QDir::rootPath(), m_root.filePath("unplugged")});
        d->Drive1->setCurrentIndex(1);
        QCOMPARE(p.dialogs.lastText(), QString("The selected drive is not available.\r\nPlease select another drive."));
        QCOMPARE(p.dialogs.lastTitle(), QString("KALORIX II"));
        QCOMPARE(p.dialogs.beeps, 1);
        // After the refusal the drive box goes back to the volume of the current folder, and the
        // label and dialog stay as they were.
        QCOMPARE(d->drive(), FrmChangePath::volumeOf(d->dirPath()));
        QCOMPARE(d->lblPath->text(), before);
        QVERIFY(d->isVisible());
    }

    void deletedDataFolder()
    {
        // VEZ.dta names a folder that init never creates.
        writeSettings((m_root.filePath("deleted") + "/\r\n").toLocal8Bit());
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        // Start-up with a missing folder lists nothing and says nothing; the report comes only
        // when the folder is changed.
        QCOMPARE(w.cboData->count(), 0);
        QCOMPARE(p.dialogs.count(), 0);

        w.cmdChangePath_Click();
        const QString program = QDir::toNativeSeparators(programFolder());
        QCOMPARE(p.dialogs.count(), 1);
        QCOMPARE(p.dialogs.beeps, 1);
        QCOMPARE(p.dialogs.lastTitle(), QString("KALORIX II"));
        QCOMPARE(p.dialogs.lastText(), "The following folder:\r\n\r\n   " + m_root.filePath("deleted") + "/\r\n\r\n"
                                           "does not exist. The folder will be changed to\r\n"
                                           "folder where <VEZ.exe> is installed:\r\n\r\n   " + program + "\r\n\r\n"
                                           "You can then select another folder\r\non your system.");
        QVERIFY(w.frmChangePath && w.frmChangePath->isVisible());
        QCOMPARE(w.frmChangePath->lblPath->text(), program);
        QCOMPARE(w.frmChangePath->dirPath(), program);
        // The fallback is the program folder in native separators and without a trailing
        // separator, and dataFolder takes that same string.
        QCOMPARE(p.context.shared.dataFolder, program);
    }

    // A failure before the dialog shows (here: neither folder exists) ends in the report and
    // leaves the main window usable, with no dialog.
    void failedChangeFolderLeavesTheWindowEnabled()
    {
        writeSettings((m_root.filePath("deleted") + "/\r\n").toLocal8Bit());
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        // Removing the program folder after start leaves both the saved folder and the fallback
        // missing.
        QDir(programFolder()).removeRecursively();
        w.cmdChangePath_Click();
        QCOMPARE(p.dialogs.lastTitle(), QString("KALORIX II - Error encountered!"));
        QVERIFY(!w.frmChangePath);
        QVERIFY(w.isEnabled());
    }

    // The settings file cannot be written (the program folder is gone): the report, and the
    // dialog stays open with the main window still waiting for it.
    void okWithUnwritableSettingsKeepsTheDialog()
    {
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        w.cmdChangePath_Click();
        // With the program folder gone, writing VEZ.dta on OK fails.
        QDir(programFolder()).removeRecursively();
        w.frmChangePath->cmdOk->click();
        QCOMPARE(p.dialogs.lastTitle(), QString("KALORIX II - Error encountered!"));
        // The report opens with the error code line expected here and names trace vez100.
        QVERIFY(p.dialogs.lastText().startsWith("VB error code:  76\r\n"));
        QVERIFY(p.dialogs.lastText().contains("traces: vez100/"));
        QVERIFY(w.frmChangePath && w.frmChangePath->isVisible());
        QVERIFY(!w.isEnabled());
        // Cancel still closes the dialog and enables the main window again after the failed OK.
        w.frmChangePath->cmdCancel->click();
        QVERIFY(w.isEnabled());
    }

    // An empty VEZ.dta: the start-up report, and the window opens in the state reached.
    void emptySettingsFileReportsAtStartUp()
    {
        // An empty file, not a missing one, so start-up finds VEZ.dta but gets no folder line from
        // it.
        writeSettings("");
        Program p(programFolder());
        FrmMeanKineticTemp &w = p.start();
        QCOMPARE(p.dialogs.count(), 1);
        QCOMPARE(p.dialogs.lastTitle(), QString("KALORIX II - Error encountered!"));
        QVERIFY(p.dialogs.lastText().contains("traces: vez02/"));
        QCOMPARE(w.chkF->text(), QString("Data in °F")); // reached before the failure
        QCOMPARE(w.lblCurrentPath->text(), QString());   // not reached
        QCOMPARE(w.cboData->count(), 0);
    }

    void secondInstanceIsRefused()
    {
        QTemporaryDir lockDir;
        // Both instances share the key and a temporary lock folder, so the second one finds the
        // lock held by the first.
        SingleInstance first("key", lockDir.path());
        QCOMPARE(first.acquire(), SingleInstance::Start::First);
        SingleInstance second("key", lockDir.path());
        QCOMPARE(second.acquire(), SingleInstance::Start::Running);
        QCOMPARE(first.acquire(), SingleInstance::Start::First); // the running one keeps its lock
    }
};

VEZ_TEST(MainWindowTest)
#include "mainwindowtest.moc"
