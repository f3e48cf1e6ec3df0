#include "testregistry.h"
#include "vezcalcrun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace clitest;

namespace {

// A vezcalc left running, for runs side by side.
QProcess *start(const QStringList &args)
{
    auto *p = new QProcess;
    startVezcalc(*p, args);
    return p;
}

Run finish(QProcess *p)
{
    const Run r = finishVezcalc(*p);
    delete p;
    return r;
}

QList<QJsonObject> entries(const QString &log)
{
    QList<QJsonObject> out;
    for (const QByteArray &line : readFile(log).split('\n'))
        if (!line.isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

const QByteArray kTwoProbes = "P1,P2\r\n20,30\r\n25,25\r\n";

} // namespace

class ComputationLogCliTest : public QObject {
    Q_OBJECT
private slots:
    // A run logs what it computed from what; a stop logs its message; the check reads the chain.
    void runsAreLoggedAndChecked()
    {
        QTemporaryDir home, data;
        const QString csv = writeFile(data.filePath("two.csv"), kTwoProbes);
        const Run ok = vezcalc({"--home", home.path(), "--energy", "19.87", "--kcal", csv});
        QCOMPARE(ok.status, 0);
        const Run stop = vezcalc({"--home", home.path(), "--column", "P1", writeFile(data.filePath("empty.csv"), "P1\r\n\r\n")});
        QCOMPARE(stop.status, 1);
        const QString log = home.filePath("VEZ_Log.jsonl");
        const QList<QJsonObject> e = entries(log);
        QCOMPARE(e.size(), 2);
        const QJsonObject input = e[0]["input"].toObject();
        QCOMPARE(input["path"].toString(), QDir::toNativeSeparators(csv));
        QCOMPARE(input["size"].toInt(), kTwoProbes.size());
        QCOMPARE(input["sha256"].toString(), QString(QCryptographicHash::hash(kTwoProbes, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(e[0]["settings"].toObject()["energy"].toString(), QString("19.87"));
        QCOMPARE(e[0]["settings"].toObject()["energy_unit"].toString(), QString("kcal/mole"));
        const QJsonArray rows = e[0]["results"].toObject()["rows"].toArray();
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows[0].toArray()[0].toString().startsWith("P1 (19.87 kcal/mole)"));
        // The whole stop, its lines joined on one line.
        QVERIFY(e[1]["stop"].toString().startsWith("The selected source file does not contain any data. / "));
        QVERIFY(!e[1].contains("results"));

        Run check = vezcalc({"--verify-log", log});
        QCOMPARE(check.status, 0);
        QVERIFY2(check.out.startsWith(log.toUtf8() + ": intact, 2 entries, first #1 at "), check.out.constData());
        // The last entry's anchor, and what only an anchor kept elsewhere can show.
        const QByteArray lastSha = QCryptographicHash::hash(readFile(log).split('\n')[1], QCryptographicHash::Sha256).toHex();
        QVERIFY2(check.out.contains(": last entry #2, SHA-256 " + lastSha + "\n"), check.out.constData());
        QVERIFY2(check.out.contains("can only be checked against a hash kept elsewhere"), check.out.constData());
        const Run anchored = vezcalc({"--verify-log", log, "--expect", "2:" + lastSha});
        QCOMPARE(anchored.status, 0);
        QVERIFY2(anchored.out.contains(": entry #2 matches the anchor"), anchored.out.constData());
        const Run other = vezcalc({"--verify-log", log, "--expect", "2:" + QString(64, 'a')});
        QCOMPARE(other.status, 1);
        QVERIFY2(other.out.contains(": does not match the anchor: entry #2 (line 2)"), other.out.constData());
        QCOMPARE(vezcalc({"--verify-log", log, "--expect", "2"}).status, 2);
        QCOMPARE(vezcalc({"--home", home.path(), "--verify-log"}).out, check.out);  // the folder's log by default
        // A folder or a missing log is said in vezcalc's words, with what to name instead.
        const Run folder = vezcalc({"--verify-log", home.path()});
        QCOMPARE(folder.status, 2);
        QCOMPARE(folder.err, "vezcalc: --verify-log: " + home.path().toUtf8() + " is a folder: name the log file in it ("
                                 + log.toUtf8() + ")\n");
        const Run missing = vezcalc({"--verify-log", log + ".gone"});
        QCOMPARE(missing.status, 2);
        QVERIFY2(missing.err.contains("there is no log " + log.toUtf8() + ".gone: name the log file (VEZ_Log.jsonl)"),
                 missing.err.constData());

        // An edit of the first line shows at the second; a torn last line is never an entry.
        const QByteArray whole = readFile(log);
        writeFile(log, QByteArray(whole).replace("\"19.87\"", "\"19.88\""));
        check = vezcalc({"--verify-log", log});
        QCOMPARE(check.status, 1);
        QVERIFY2(check.out.contains(": broken at line 2: it does not follow line 1"), check.out.constData());
        writeFile(log, whole + "{\"kind\":\"comp");
        check = vezcalc({"--verify-log", log});
        QCOMPARE(check.status, 1);
        QVERIFY2(check.out.contains(": torn last line 3 (a write that did not finish; not an entry); the lines before it: intact, 2 entries"),
                 check.out.constData());
        QCOMPARE(vezcalc({"--verify-log", home.filePath("none.jsonl")}).status, 2);
    }

    // A summary logs one line per file, in the order of its table, whatever core computed it.
    void summaryLogsFilesInOrder()
    {
        QTemporaryDir home, data;
        writeFile(data.filePath("b.csv"), kTwoProbes);
        writeFile(data.filePath("a.csv"), "T\r\n20\r\n");
        writeFile(data.filePath("c.VEZ"), "20\r\n2x\r\n");
        QCOMPARE(vezcalc({"--home", home.path(), "--summary", data.path()}).status, 1);  // c.VEZ stops
        const QList<QJsonObject> e = entries(home.filePath("VEZ_Log.jsonl"));
        QCOMPARE(e.size(), 3);
        QStringList names;
        for (const QJsonObject &o : e)
            names << QFileInfo(o["input"].toObject()["path"].toString()).fileName();
        QCOMPARE(names, QStringList({"a.csv", "b.csv", "c.VEZ"}));
        QCOMPARE(e[1]["results"].toObject()["rows"].toArray().size(), 2);
        QVERIFY(e[2].contains("stop") && !e[2].contains("results"));
    }

    // A FIFO has no content to hash: it is logged by name, and the run does not wait on it.
    void inputsThatAreNoFilesAreNamedOnly()
    {
        QTemporaryDir home, data;
        QProcess *piped = start({"--home", home.path(), "-"});
        piped->write(kTwoProbes);
        piped->closeWriteChannel();
        QCOMPARE(finish(piped).status, 0);
        const QString fifo = data.filePath("probe.csv");
        QVERIFY(mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QCOMPARE(vezcalc({"--home", home.path(), "--summary", fifo}).status, 1);
        const QList<QJsonObject> e = entries(home.filePath("VEZ_Log.jsonl"));
        QCOMPARE(e.size(), 2);
        // Standard input is fingerprinted from the bytes the computation read.
        QCOMPARE(e[0]["input"].toObject()["path"].toString(), QString("standard input"));
        QCOMPARE(e[0]["input"].toObject()["size"].toInt(), kTwoProbes.size());
        QCOMPARE(e[0]["input"].toObject()["sha256"].toString(),
                 QString(QCryptographicHash::hash(kTwoProbes, QCryptographicHash::Sha256).toHex()));
        QCOMPARE(e[0]["results"].toObject()["rows"].toArray().size(), 2);
        QCOMPARE(e[1]["input"].toObject()["path"].toString(), QDir::toNativeSeparators(fifo));
        QVERIFY(e[1].contains("stop"));
        QCOMPARE(e[1]["input"].toObject()["sha256"].toString(), QString());
    }

    // Several vezcalc runs at once (single files and summaries) keep one chain.
    void concurrentRunsKeepOneChain()
    {
        QTemporaryDir home, data;
        for (int i = 0; i < 4; ++i)
            writeFile(data.filePath(QStringLiteral("f%1.csv").arg(i)), kTwoProbes);
        QList<QProcess *> runs;
        for (int i = 0; i < 4; ++i) {
            runs << start({"--home", home.path(), "--summary", data.path()});
            runs << start({"--home", home.path(), data.filePath(QStringLiteral("f%1.csv").arg(i))});
        }
        for (QProcess *p : runs)
            QCOMPARE(finish(p).status, 0);
        const Run check = vezcalc({"--home", home.path(), "--verify-log"});
        QCOMPARE(check.status, 0);
        QVERIFY2(check.out.contains(": intact, 20 entries, first #1 at "), check.out.constData());
    }

    // A log that cannot be written is a warning; the result and the exit status are as without it.
    void unwritableLogIsOnlyAWarning()
    {
        QTemporaryDir data;
        const QString csv = writeFile(data.filePath("two.csv"), kTwoProbes);
        const QString notAFolder = writeFile(data.filePath("home"), "a file where the folder should be");
        const Run plain = vezcalc({"--home", data.filePath("elsewhere"), csv});
        const Run r = vezcalc({"--home", notAFolder, csv});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, plain.out);
        QVERIFY2(r.err.startsWith("vezcalc: warning: The computation log "
                                  + QDir::toNativeSeparators(notAFolder + "/VEZ_Log.jsonl").toUtf8() + " could not be written: "),
                 r.err.constData());
    }
};

VEZ_TEST(ComputationLogCliTest)
#include "computationlogclitest.moc"
