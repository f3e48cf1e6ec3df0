#include "app/busypointer.h"
#include "app/singleinstance.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QLabel>
#include <QLocalServer>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <future>

// "VEZ FILE": a file named on the command line, or handed over by a later start, is opened in
// its own folder and picked as the user picks it.
class OpenFileTest : public QObject {
    Q_OBJECT

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void fileArgument_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::newRow("none") << QStringList{"VEZ"} << QString();
        QTest::newRow("a file") << QStringList{"VEZ", "/logs/a.csv"} << QDir::toNativeSeparators("/logs/a.csv");
        QTest::newRow("after --home and its value") << QStringList{"VEZ", "--home", "/h", "/logs/b.csv"}
                                                    << QDir::toNativeSeparators("/logs/b.csv");
        QTest::newRow("relative, made absolute") << QStringList{"VEZ", "--home=/h", "c.csv"}
                                                 << QDir::toNativeSeparators(QDir::current().absoluteFilePath("c.csv"));
    }
    void fileArgument()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QCOMPARE(FrmMeanKineticTemp::fileArgument(arguments), file);
    }

    // A CSV file outside the remembered data folder: its folder is shown and listed, the file
    // computed; VEZ.dta keeps the user's folder.
    void csvFileInAnotherFolder()
    {
        WindowFixture fx({"nine_rows.csv"});
        FrmMeanKineticTemp &w = fx.start();
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("probe log.csv"), "Date,Time,P1\r\n12/05/2007,10:30,20\r\n12/05/2007,10:40,25\r\n");
        write(elsewhere.filePath("other.csv"), "T\r\n21\r\n");
        const QByteArray dtaBefore = QFile(fx.programFolder() + "/VEZ.dta").open(QIODevice::ReadOnly)
                                         ? QByteArray("exists") : QByteArray();

        w.openFile(QDir::toNativeSeparators(elsewhere.filePath("probe log.csv")));

        const QString folder = QDir::toNativeSeparators(elsewhere.path()) + QDir::separator();
        QCOMPARE(fx.shared().dataFolder, folder);
        QCOMPARE(w.lblCurrentPath->text(), folder);
        QCOMPARE(w.cboData->count(), 2);
        QCOMPARE(w.cboData->currentText(), QString("probe log.csv"));
        QVERIFY(w.windowTitle().endsWith("probe log.csv"));
        QCOMPARE(fx.resultLines().value(1), QString("P1 (83.144 kJ/mole)\t22.8"));
        QVERIFY(!dtaBefore.isEmpty());
        QFile dta(fx.programFolder() + "/VEZ.dta");
        QVERIFY(dta.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(dta.readAll()), fx.dataFolder() + "\r\n");
    }

    // A name with blanks at its ends is that very file, listed or not; the trimmed name (a
    // file of its own here) is not computed in its place.
    void nameWithBlanksOpensThatFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("trailing blank, not listed by *.csv") << "data.csv ";
        QTest::newRow("leading blank") << " data.csv";
    }
    void nameWithBlanksOpensThatFile()
    {
        QFETCH(QString, name);
        WindowFixture fx;
        FrmMeanKineticTemp &w = fx.start();
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("data.csv"), "T\r\n20\r\n");
        write(elsewhere.filePath(name), "T\r\n30\r\n");
        w.openFile(elsewhere.filePath(name));
        QCOMPARE(w.cboData->currentText(), name);
        QCOMPARE(fx.resultLines().value(1), QString("T (83.144 kJ/mole)\t30"));
        QCOMPARE(fx.resultLines().value(3), name);
    }

    // A classical file switches the source type first, as the user would.
    void classicalFileSwitchesTheSourceType()
    {
        WindowFixture fx;
        FrmMeanKineticTemp &w = fx.start();
        QTemporaryDir elsewhere;
        write(elsewhere.filePath("chamber.VEZ"), "20\r\n25\r\n");
        w.openFile(elsewhere.filePath("chamber.VEZ"));
        QVERIFY(w.optType(0)->isChecked());
        QCOMPARE(w.cboData->currentText(), QString("chamber.VEZ"));
        QVERIFY(w.windowTitle().endsWith("chamber.VEZ"));  // the pick's handler ran
    }

    // Handed over during a computation (or any time the window does not take input), the file
    // waits and is then picked.
    void waitsWhileBusy()
    {
        WindowFixture fx;
        FrmMeanKineticTemp &w = fx.start();
        fx.addFile("late.csv", "T\r\n20\r\n");
        BusyPointer::setBusy();
        w.openFile(fx.dataFolder() + "late.csv");
        QTest::qWait(50);
        QCOMPARE(w.cboData->currentIndex(), -1);
        BusyPointer::setNormal();
        QTRY_COMPARE(w.cboData->currentText(), QString("late.csv"));
    }

    // A later start hands its file to the running copy over the local socket.
    void laterStartHandsTheFileOver()
    {
        QTemporaryDir lockDir;
        SingleInstance running("key", lockDir.path());
        QCOMPARE(running.acquire(), SingleInstance::Start::First);
        QSignalSpy handed(&running, &SingleInstance::fileHandedOver);
        SingleInstance later("key", lockDir.path());
        QCOMPARE(later.acquire(), SingleInstance::Start::Running);
        // The later start blocks on its answer; the running copy answers from its event loop.
        std::future<bool> taken = std::async(std::launch::async, [&later] { return later.handOver("/logs/a b.csv"); });
        QTRY_COMPARE(handed.count(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), QString("/logs/a b.csv"));
        QVERIFY(taken.get());
    }

    void noRunningCopyTakesNothing()
    {
        QTemporaryDir lockDir;
        SingleInstance alone("key", lockDir.path());
        QVERIFY(!alone.handOver("/logs/a.csv", 500));
    }

    // A socket left behind by a copy that was killed does not stop the next one listening.
    void staleSocketIsReplaced()
    {
        QTemporaryDir lockDir;
        SingleInstance probe("key", lockDir.path());
        QFile stale(probe.serverName());
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        SingleInstance running("key", lockDir.path());
        QCOMPARE(running.acquire(), SingleInstance::Start::First);
        QSignalSpy handed(&running, &SingleInstance::fileHandedOver);
        SingleInstance later("key", lockDir.path());
        std::future<bool> taken = std::async(std::launch::async, [&later] { return later.handOver("/x.csv"); });
        QTRY_COMPARE(handed.count(), 1);
        QVERIFY(taken.get());
    }
};

VEZ_TEST(OpenFileTest)
#include "openfiletest.moc"
