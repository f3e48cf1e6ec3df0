#include "testregistry.h"
#include "vezcalcrun.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace clitest;

namespace {

const QByteArray kProbes = "Date,Time,P1\r\n12/05/2007,10:30,20\r\n12/05/2007,10:40,25\r\n";

} // namespace

// vezcalc draws its PDFs with a module it opens only for them. A copy of vezcalc in a folder of
// its own, without the module or with a wrong one, must say so and stop before computing.
class ReportModuleTest : public QObject {
    Q_OBJECT
private slots:
    void unusableModuleIsNamed_data()
    {
        QTest::addColumn<QString>("module");  // what lies beside the copy as the module
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("why");
        QTest::newRow("missing, --report") << QString() << "--report" << QByteArray("is missing (looked for ");
        QTest::newRow("missing, --validation-report") << QString() << "--validation-report"
                                                      << QByteArray("is missing (looked for ");
        QTest::newRow("not a library") << "junk" << "--report" << QByteArray("cannot be used: ");
        QTest::newRow("another build's") << VEZ_OTHER_BUILD_MODULE << "--report"
                                         << QByteArray("cannot be used: it comes from another build of vezcalc");
    }
    void unusableModuleIsNamed()
    {
        QFETCH(QString, module);
        QFETCH(QString, option);
        QFETCH(QByteArray, why);
        QTemporaryDir dir;
        const QString bin = dir.filePath("bin");
        QVERIFY(QDir().mkpath(bin) && QFile::copy(VEZ_BIN_DIR "/vezcalc", bin + "/vezcalc"));
        const QString beside = bin + "/vezcalc-report.so";
        if (module == "junk")
            QVERIFY(!writeFile(beside, "not a library\n").isEmpty());
        else if (!module.isEmpty())
            QVERIFY(QFile::copy(module, beside));
        const QString csv = writeFile(dir, "probes.csv", kProbes), pdf = dir.filePath("out.pdf");
        const QStringList args = option == "--report" ? QStringList{"--home", dir.path(), option, pdf, csv}
                                                      : QStringList{"--home", dir.path(), option, pdf};
        QProcess p;
        p.start(bin + "/vezcalc", args);
        const Run r = finishVezcalc(p);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.startsWith("vezcalc: " + option.toUtf8() + ": the report module "), r.err.constData());
        QVERIFY2(r.err.contains("vezcalc-report.so"), r.err.constData());
        QVERIFY2(r.err.contains(why), r.err.constData());
        // Nothing was computed, written or logged.
        QCOMPARE(r.out, QByteArray());
        QVERIFY(!QFile::exists(pdf));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"probes.csv"});
    }
};

VEZ_TEST(ReportModuleTest)
#include "reportmoduletest.moc"
