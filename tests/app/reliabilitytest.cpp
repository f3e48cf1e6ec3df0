// The window on hostile input: a read that fails half-way, a settings file far too long, a
// file of thousands of columns, and a column name holding a tab.
#include "app/busypointer.h"
#include "app/gridview.h"
#include "fileio/wholefile.h"
#include "testregistry.h"
#include "windowfixture.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace {

// Hands out the first 64 KiB of a file, then fails as a failing disk does.
class FailingDevice : public QBuffer {
public:
    explicit FailingDevice(const QByteArray &data) : m_size(data.size())
    {
        setData(data.left(65536));
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *out, qint64 max) override
    {
        const qint64 n = QBuffer::readData(out, max);
        return n > 0 ? n : -1;
    }

private:
    qint64 m_size;
};

QByteArray readings(const QByteArray &header, int lines)
{
    QByteArray out = header;
    for (int i = 0; i < lines; ++i)
        out += QByteArray::number(20 + i % 10) + "\r\n";
    return out;
}

} // namespace

// Runs inside the child process of ReliabilityTest::fullDiskKeepsTheResultFile only: starts
// the window on a prepared program folder, picks a file and prints the last box's text.
class WindowFullDiskChild : public QObject {
    Q_OBJECT
private slots:
    void pickFile()
    {
        const QString folder = qEnvironmentVariable("VEZ_FULL_DISK_PROGRAM");
        if (folder.isEmpty())
            QSKIP("runs in the child process of ReliabilityTest");
        Program p(folder);
        FrmMeanKineticTemp &w = p.start();
        w.cboData->setCurrentIndex(w.cboData->findText("one_column.csv"));
        std::printf("%s\n", qPrintable(p.dialogs.lastText()));
        std::fflush(stdout);
        BusyPointer::setNormal();
    }
};

class ReliabilityTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        WholeFile::setOpenerForTests({});
        BusyPointer::setNormal();
    }

    // A read that fails half-way ends in the error report (57); no result of the first part
    // is shown.
    void failedReadReports()
    {
        const QString file = QStringLiteral("big.csv");
        const QByteArray content = readings("T\r\n", 40000);
        WindowFixture f;
        f.addFile(file, content);
        FrmMeanKineticTemp &w = f.start();
        const QString path = f.dataFolder() + file;
        WholeFile::setOpenerForTests([&](const QString &p) -> std::unique_ptr<QIODevice> {
            return p == path ? std::make_unique<FailingDevice>(content) : nullptr;
        });
        QVERIFY(f.pick(file));
        QCOMPARE(f.dialogs().lastTitle(), QString("KALORIX II - Error encountered!"));
        QVERIFY2(f.dialogs().lastText().startsWith("VB error code:  57\r\nVB error message: Device I/O error\r\n"),
                 qPrintable(f.dialogs().lastText()));
        QVERIFY(w.txtVEZ->text().isEmpty());
    }

    // The result file on a full disk (a child process under a file-size limit of zero): the
    // report names the disk as full and the previous result file stays whole.
    void fullDiskKeepsTheResultFile()
    {
        WindowFixture f({"one_column.csv"});
        const QByteArray old = "the previous run\r\n";
        {
            QFile result(f.resultPath());
            QVERIFY(result.open(QIODevice::WriteOnly));
            result.write(old);
        }
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VEZ_FULL_DISK_PROGRAM", f.programFolder());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        child.start("/bin/sh", {"-c", "ulimit -f 0; trap '' XFSZ; exec \"$0\" WindowFullDiskChild",
                                QCoreApplication::applicationFilePath()});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray out = child.readAllStandardOutput();
        QVERIFY2(out.contains("\nVB error code:  61\r\nVB error message: Disk full\r\n"), out.constData());
        QCOMPARE(f.resultFile(), old);
    }

    // A settings file of megabytes without a line end: the default folder, no report.
    void overlongSettingsLine()
    {
        WindowFixture f;
        QFile dta(f.programFolder() + "/VEZ.dta");
        QVERIFY(dta.open(QIODevice::WriteOnly));
        dta.write(QByteArray(8 * 1024 * 1024, 'x'));
        dta.close();
        FrmMeanKineticTemp &w = f.start();
        QCOMPARE(f.dialogs().count(), 0);
        QCOMPARE(w.lblCurrentPath->text(), vez::ProgramFolder::defaultDataFolder());
    }

    // Thousands of columns: the widths are set in one operation, so the view refreshes a few
    // times during the load, not once per column.
    void wideFileLoadsInFewRefreshes()
    {
        QByteArray header, row;
        for (int c = 1; c <= 3000; ++c) {
            header += "Probe " + QByteArray::number(c) + (c < 3000 ? "," : "\r\n");
            row += QByteArray::number(20 + c % 5) + (c < 3000 ? "," : "\r\n");
        }
        QByteArray content = header;
        for (int r = 0; r < 20; ++r)
            content += row;
        WindowFixture f;
        f.addFile("wide.csv", content);
        FrmMeanKineticTemp &w = f.start();
        const int before = w.fpVEZ->refreshCount();
        QVERIFY(f.pick("wide.csv"));
        QVERIFY2(w.fpVEZ->refreshCount() - before < 100, qPrintable(QString::number(w.fpVEZ->refreshCount() - before)));
        QCOMPARE(w.fpVEZ->grid().columnWidth(3000), 10.0);  // "Probe 3000"
        QCOMPARE(w.fpVEZ->horizontalHeader()->count(), 3000);
    }

    // A tab in a column name is written as a blank: the result row keeps its columns.
    void tabInColumnName()
    {
        WindowFixture f;
        f.addFile("tab.csv", "Probe\tA,Probe B\r\n20,30\r\n25,25\r\n");
        f.start();
        QVERIFY(f.pick("tab.csv"));
        const QStringList lines = f.resultLines();
        QVERIFY2(lines.value(1).startsWith("Probe A (83.144 kJ/mole)\t"), qPrintable(lines.value(1)));
        QCOMPARE(lines.value(1).count('\t'), 1);
    }
};

VEZ_TEST(WindowFullDiskChild)
VEZ_TEST(ReliabilityTest)
#include "reliabilitytest.moc"
