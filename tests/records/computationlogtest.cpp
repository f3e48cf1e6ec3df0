#include "testregistry.h"

#include "records/computationlog.h"
#include "records/logcheck.h"
#include "fileio/platformfile.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <atomic>
#include <thread>
#include <vector>

namespace {

QJsonObject computation(const QString &input, const QString &vez)
{
    return QJsonObject{{"kind", "compute"},
                       {"input", QJsonObject{{"path", input}, {"size", 12}, {"sha256", QString(64, 'a')}}},
                       {"results", QJsonArray{QJsonArray{"P1 (83.144 kJ/mole)", vez}}}};
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A log of `n` entries in `dir`.
QString logOf(const QTemporaryDir &dir, int n)
{
    const ComputationLog log(dir.filePath(ComputationLog::fileName));
    for (int i = 1; i <= n; ++i)
        log.append(computation(QStringLiteral("/data/f%1.csv").arg(i), QString::number(20 + i)));
    return log.path();
}

} // namespace

class ComputationLogTest : public QObject {
    Q_OBJECT
private slots:
    void linesChainAndCarryWhoAndWhat()
    {
        QTemporaryDir dir;
        const ComputationLog log(dir.filePath(ComputationLog::fileName));
        const ComputationLog::Appended a = log.append(computation("/data/a.csv", "25.9"));
        const ComputationLog::Appended b = log.append(computation("/data/b.csv", "26.1"));
        QVERIFY(a.ok && b.ok);
        QCOMPARE(a.sequence, 1);
        QCOMPARE(b.sequence, 2);
        const QList<QByteArray> lines = readAll(log.path()).split('\n');
        QCOMPARE(lines.size(), 3);  // two lines, each with its line end
        QVERIFY(lines[2].isEmpty());
        QCOMPARE(a.sha256, ComputationLog::lineHash(lines[0]));
        QCOMPARE(b.sha256, ComputationLog::lineHash(lines[1]));
        const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
        const QJsonObject second = QJsonDocument::fromJson(lines[1]).object();
        QCOMPARE(first["prev"].toString(), ComputationLog::noPrevious);
        QCOMPARE(second["prev"].toString(), a.sha256);
        QCOMPARE(second["input"].toObject()["path"].toString(), QString("/data/b.csv"));
        QCOMPARE(second["results"].toArray()[0].toArray()[1].toString(), QString("26.1"));
        for (const char *field : {"time", "user", "host", "program", "version"})
            QVERIFY2(!second[field].toString().isEmpty(), field);
        QVERIFY(QDateTime::fromString(second["time"].toString(), Qt::ISODate).isValid());

        const LogCheck check = checkLog(readAll(log.path()));
        QVERIFY(check.intact());
        QCOMPARE(check.entries, 2);
        QVERIFY(check.text().startsWith("intact, 2 entries, first #1 at "));
        QVERIFY(check.text().contains(", last #2 at " + second["time"].toString()));
    }

    // A batch (a summary's files) goes on from the log's last line, each line chained to the one
    // before, and says each line's anchor.
    void batchContinuesTheChain()
    {
        QTemporaryDir dir;
        const QString path = logOf(dir, 2);
        const std::vector<ComputationLog::Appended> batch =
            ComputationLog(path).appendAll({computation("/a.csv", "1"), computation("/b.csv", "2"), computation("/c.csv", "3")});
        QCOMPARE(batch.size(), size_t(3));
        const QList<QByteArray> lines = readAll(path).split('\n');
        for (size_t i = 0; i < batch.size(); ++i) {
            QVERIFY(batch[i].ok);
            QCOMPARE(batch[i].sequence, qint64(i) + 3);
            QCOMPARE(batch[i].sha256, ComputationLog::lineHash(lines[qsizetype(i) + 2]));
        }
        const LogCheck check = checkLog(readAll(path));
        QVERIFY2(check.intact(), qPrintable(check.text()));
        QCOMPARE(check.entries, 5);
    }

    // Each way of changing a log of four entries, and where the check finds it.
    void tamperedLogs_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<qint64>("brokenLine");
        QTest::addColumn<qint64>("tornLine");
        QTest::addColumn<QString>("problem");
        QTest::newRow("value edited in line 2") << "edit" << qint64(3) << qint64(0) << "it does not follow line 2";
        QTest::newRow("line 2 removed") << "remove" << qint64(2) << qint64(0) << "it does not follow line 1";
        QTest::newRow("line inserted after 2") << "insert" << qint64(3) << qint64(0) << "it does not follow line 2";
        QTest::newRow("first line removed") << "removeFirst" << qint64(1) << qint64(0) << "the log does not start here";
        QTest::newRow("garbage line") << "garbage" << qint64(3) << qint64(0) << "not a log entry";
        QTest::newRow("renumbered and rechained") << "renumber" << qint64(3) << qint64(0) << "sequence number 7";
        QTest::newRow("torn last line") << "torn" << qint64(0) << qint64(5) << "";
    }
    void tamperedLogs()
    {
        QFETCH(QString, change);
        QFETCH(qint64, brokenLine);
        QFETCH(qint64, tornLine);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = logOf(dir, 4);
        QList<QByteArray> lines = readAll(path).split('\n');
        lines.removeLast();
        QByteArray tail = "\n";
        if (change == "edit")
            lines[1].replace("\"22\"", "\"12\"");
        else if (change == "remove")
            lines.removeAt(1);
        else if (change == "insert")
            lines.insert(2, lines[1]);
        else if (change == "removeFirst")
            lines.removeFirst();
        else if (change == "garbage")
            lines.insert(2, "hello");
        else if (change == "torn")
            tail = "\n{\"kind\":\"compute\",\"seq\":5,\"pr";
        else if (change == "renumber") {
            // A hand-made line with the right "prev" but a wrong number.
            QJsonObject o = QJsonDocument::fromJson(lines[2]).object();
            o["seq"] = 7;
            lines[2] = QJsonDocument(o).toJson(QJsonDocument::Compact);
        }
        const QByteArray content = lines.join('\n') + tail;
        const LogCheck check = checkLog(content);
        QVERIFY(!check.intact());
        QCOMPARE(check.brokenLine, brokenLine);
        QCOMPARE(check.tornLine, tornLine);
        if (tornLine != 0)
            QVERIFY2(check.text().startsWith("torn last line 5 (a write that did not finish; not an entry); the lines "
                                             "before it: intact, 4 entries"),
                     qPrintable(check.text()));
        else
            QVERIFY2(check.text().startsWith(QStringLiteral("broken at line %1: %2").arg(brokenLine).arg(problem)),
                     qPrintable(check.text()));
    }

    // After a crash the next append keeps the torn write where it is and names it; the chain
    // goes on from the last whole entry, and the check says what happened without a break.
    void appendAfterTornWrite()
    {
        QTemporaryDir dir;
        const QString path = logOf(dir, 2);
        const QByteArray torn = "{\"kind\":\"compute\",\"se";
        writeAll(path, readAll(path) + torn);
        const ComputationLog::Appended a = ComputationLog(path).append(computation("/data/c.csv", "27"));
        QVERIFY(a.ok);
        QCOMPARE(a.sequence, 3);
        const LogCheck check = checkLog(readAll(path));
        QVERIFY2(check.intact(), qPrintable(check.text()));
        QCOMPARE(check.entries, 3);
        QCOMPARE(check.notes, QStringList{"line 3: a write that did not finish, recorded by the entry after it"});
        // The same bytes put in by hand, without the entry that names them, break the chain.
        QList<QByteArray> lines = readAll(path).split('\n');
        lines.insert(1, torn);
        QCOMPARE(checkLog(lines.join('\n')).brokenLine, 2);
        // The mark is part of the chain: the torn write taken out, or the mark put on an entry
        // by hand at the end, breaks it at the marked entry.
        lines = readAll(path).split('\n');
        lines.removeAt(2);
        const LogCheck removed = checkLog(lines.join('\n'));
        QCOMPARE(removed.brokenLine, 3);
        QVERIFY2(removed.problem.contains("\"torn\" mark names no unfinished write"), qPrintable(removed.problem));
        QJsonObject marked = QJsonDocument::fromJson(lines[1]).object();
        marked["torn"] = ComputationLog::lineHash(torn);
        lines = {lines[0], QJsonDocument(marked).toJson(QJsonDocument::Compact), ""};
        QCOMPARE(checkLog(lines.join('\n')).brokenLine, 2);
    }

    // Writers that race never fork the chain: every entry follows the one before it.
    void concurrentWritersKeepOneChain()
    {
        QTemporaryDir dir;
        const ComputationLog log(dir.filePath(ComputationLog::fileName));
        constexpr int kThreads = 6, kEach = 15;
        std::vector<std::thread> threads;
        std::atomic<int> failed{0};
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i)
                    if (!log.append(computation(QStringLiteral("/t%1/%2.csv").arg(t).arg(i), "25")).ok)
                        ++failed;
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(failed.load(), 0);
        const LogCheck check = checkLog(readAll(log.path()));
        QVERIFY2(check.intact(), qPrintable(check.text()));
        QCOMPARE(check.entries, kThreads * kEach);
        // The log and its lock are the user's alone; the lock file stays (the kernel's lock is
        // on it, not in it).
        for (const QString &path : {log.path(), log.path() + ".lock"})
            QCOMPARE(QFileInfo(path).permissions() & 0x0077, QFileDevice::Permissions());
    }

    // A last entry whose line end is missing is whole: the next entry ends its line first and
    // follows it, with the next number.
    void lastEntryWithoutItsLineEnd()
    {
        QTemporaryDir dir;
        const QString path = logOf(dir, 4);
        QByteArray content = readAll(path);
        content.chop(1);
        writeAll(path, content);
        QVERIFY2(checkLog(content).intact(), qPrintable(checkLog(content).text()));
        const ComputationLog::Appended a = ComputationLog(path).append(computation("/data/e.csv", "25"));
        QCOMPARE(a.sequence, 5);
        const LogCheck check = checkLog(readAll(path));
        QVERIFY2(check.intact(), qPrintable(check.text()));
        QCOMPARE(check.entries, 5);
        QVERIFY(check.notes.isEmpty());
    }

    // A lock file put there by someone else holds nothing: only the kernel's lock on it does.
    // One that is held past the wait leaves the entries in the pending file, which the next
    // append writes first: no entry is lost.
    void heldLockParksTheEntry()
    {
        QTemporaryDir dir, state;
        qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
        ComputationLog::setLockWaitForTests(300);
        const ComputationLog log(dir.filePath(ComputationLog::fileName));
        writeAll(log.path() + ".lock", "12345\nhost\nx\n");  // planted, 13 bytes
        QElapsedTimer clock;
        clock.start();
        QVERIFY(log.append(computation("/a.csv", "1")).ok);
        QVERIFY(clock.elapsed() < 250);

        PlatformFile::OwnFile holder = PlatformFile::openOwnFile(log.path() + ".lock", false, PlatformFile::Create::Never);
        QVERIFY(holder.ok() && PlatformFile::lockHandle(holder.handle, 0));
        const ComputationLog::Appended parked = log.append(computation("/b.csv", "2"));
        PlatformFile::closeHandle(holder.handle);
        ComputationLog::setLockWaitForTests(ComputationLog::kLockWaitMs);
        QVERIFY(!parked.ok);
        QVERIFY2(parked.warning.contains("waits in " + QDir::toNativeSeparators(log.pendingPath())), qPrintable(parked.warning));
        QVERIFY(log.pendingPath().startsWith(state.path()));
        QCOMPARE(QFileInfo(log.pendingPath()).permissions() & 0x0077, QFileDevice::Permissions());

        const ComputationLog::Appended next = log.append(computation("/c.csv", "3"));
        qunsetenv("XDG_STATE_HOME");
        QVERIFY(next.ok);
        QCOMPARE(next.sequence, 3);
        QVERIFY(!QFile::exists(log.pendingPath()));
        const QList<QByteArray> lines = readAll(log.path()).split('\n');
        QVERIFY(lines[1].contains("/b.csv"));
        QVERIFY(checkLog(readAll(log.path())).intact());
    }

    // The log is not reached through another account's link, and a FIFO in its place is refused
    // at once, not waited on.
    void foreignLinkAndFifoRefused()
    {
        QTemporaryDir dir;
        const QString fifo = dir.filePath("fifo/VEZ_Log.jsonl");
        QDir(dir.path()).mkdir("fifo");
        QCOMPARE(QProcess::execute("mkfifo", {fifo}), 0);
        const ComputationLog::Appended a = ComputationLog(fifo).append(computation("/a.csv", "1"));
        QVERIFY(!a.ok);
        QVERIFY2(a.warning.contains("a FIFO (named pipe), not a regular file"), qPrintable(a.warning));

        const QString victim = dir.filePath("private.txt"), link = dir.filePath(ComputationLog::fileName);
        writeAll(victim, "mine\n");
        if (PlatformFile::userId() != 0 || QProcess::execute("chown", {"-h", "65534", victim}) != 0)
            QSKIP("making a file of another user needs root");
        QVERIFY(QFile::link(victim, link));
        const ComputationLog::Appended b = ComputationLog(link).append(computation("/a.csv", "1"));
        QVERIFY(!b.ok);
        QVERIFY2(b.warning.contains("which is not the user's own file"), qPrintable(b.warning));
        QCOMPARE(readAll(victim), QByteArray("mine\n"));
    }

    // Reading the end of the log costs time in line with its last line, however long that is.
    void longLastLineReadOnce()
    {
        QTemporaryDir dir;
        const QString path = logOf(dir, 1);
        writeAll(path, readAll(path) + QByteArray(32 << 20, '7') + '\n');
        QElapsedTimer clock;
        clock.start();
        const ComputationLog::Appended a = ComputationLog(path).append(computation("/a.csv", "1"));
        QVERIFY(a.ok);
        QVERIFY2(clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        // No line of this program's is that long: the append names the foreign line; an
        // ordinary last line says nothing.
        QVERIFY2(a.notice.contains(QStringLiteral("ends in a line of %1 bytes").arg(32 << 20)), qPrintable(a.notice));
        QVERIFY(a.notice.contains(QDir::toNativeSeparators(path)));
        QVERIFY(ComputationLog(path).append(computation("/b.csv", "2")).notice.isEmpty());
    }

    // An edited last line keeps the chain whole: the check says so, prints the last entry's anchor, and an anchor kept elsewhere (a report's) finds it.
    void lastEntryCheckedAgainstAnAnchor()
    {
        QTemporaryDir dir;
        const QString path = logOf(dir, 4);
        const QByteArray original = readAll(path);
        const LogCheck clean = checkLog(original);
        QCOMPARE(clean.lastSequence, 4);
        QCOMPARE(clean.lastSha256, ComputationLog::lineHash(original.split('\n')[3]));
        QVERIFY(lastEntryCaveat(clean).contains("can only be checked against a hash kept elsewhere"));
        LogAnchor anchor;
        QVERIFY(LogAnchor::parse(QStringLiteral("4:") + clean.lastSha256.toUpper(), anchor));
        QVERIFY(!LogAnchor::parse("4:abc", anchor) && !LogAnchor::parse("x:" + clean.lastSha256, anchor));
        QVERIFY(LogAnchor::parse(QStringLiteral("4:") + clean.lastSha256, anchor));
        QVERIFY(checkLog(original, &anchor).intact());

        QByteArray edited = original;
        edited.replace("\"24\"", "\"14\"");
        QVERIFY(checkLog(edited).intact());  // what the chain alone cannot show
        const LogCheck found = checkLog(edited, &anchor);
        QVERIFY(!found.intact());
        QVERIFY2(found.text().startsWith("does not match the anchor: entry #4 (line 4) has SHA-256"), qPrintable(found.text()));

        // Garbage put before the last line, which is given a forged torn mark naming it.
        QList<QByteArray> lines = original.split('\n');
        QJsonObject last = QJsonDocument::fromJson(lines[3]).object();
        last["torn"] = ComputationLog::lineHash("garbage");
        lines[3] = QJsonDocument(last).toJson(QJsonDocument::Compact);
        lines.insert(3, "garbage");
        const LogCheck forged = checkLog(lines.join('\n'));  // no anchor needed: the mark is in the chain
        QCOMPARE(forged.brokenLine, 4);
        QCOMPARE(forged.problem, QStringLiteral("not a log entry"));
        // Lines cut off at the end: the anchor's entry is gone.
        LogAnchor later{6, QString(64, 'a')};
        QVERIFY2(checkLog(original, &later).text().contains("the log has no entry #6"), qPrintable(checkLog(original, &later).text()));
    }

    // Bidi controls in a name stay in the log as JSON escapes: the name reads back whole, and
    // the raw line never reads backwards.
    void bidiNamesEscaped()
    {
        QTemporaryDir dir;
        const QString name = QString::fromUtf8("/data/\u202Ecod.csv\u2066\u0085");
        const ComputationLog log(dir.filePath(ComputationLog::fileName));
        QVERIFY(log.append(computation(name, "1")).ok);
        const QByteArray line = readAll(log.path()).trimmed();
        QVERIFY2(line.contains("\\u202e") && line.contains("\\u2066") && line.contains("\\u0085"), line.constData());
        QVERIFY(!line.contains("\xE2\x80\xAE"));
        QCOMPARE(QJsonDocument::fromJson(line).object()["input"].toObject()["path"].toString(), name);
        QVERIFY(checkLog(readAll(log.path())).intact());
    }

    // A log that cannot be written says which file and why; it never throws.
    void unwritableLogWarns()
    {
        QTemporaryDir dir;
        writeAll(dir.filePath("plain"), "a file, not a folder");
        const ComputationLog inFile(dir.filePath("plain/VEZ_Log.jsonl"));
        const ComputationLog::Appended a = inFile.append(computation("/x.csv", "1"));
        QVERIFY(!a.ok);
        QVERIFY2(a.warning.startsWith("The computation log " + QDir::toNativeSeparators(dir.filePath("plain/VEZ_Log.jsonl"))
                                      + " could not be written: "),
                 qPrintable(a.warning));

        QDir(dir.path()).mkdir("locked");
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        const ComputationLog::Appended b = ComputationLog(dir.filePath("locked/VEZ_Log.jsonl")).append(computation("/x.csv", "1"));
        QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (QFileInfo(dir.filePath("locked")).isWritable() && b.ok)
            QSKIP("running with rights that ignore folder permissions");
        QVERIFY(!b.ok);
        QVERIFY(b.warning.contains("lock"));
    }

    void logFolder()
    {
        qputenv("VEZ_HOME", "/from/env");
        QCOMPARE(ComputationLog::defaultPath({"vezcalc", "--home", "/from/arg"}), QDir::toNativeSeparators("/from/arg/VEZ_Log.jsonl"));
        QCOMPARE(ComputationLog::defaultPath({"vezcalc"}), QDir::toNativeSeparators("/from/env/VEZ_Log.jsonl"));
        qunsetenv("VEZ_HOME");
        QVERIFY(ComputationLog::defaultPath({"vezcalc"}).endsWith(QDir::toNativeSeparators("/VEZ_Log.jsonl")));
        QVERIFY(!ComputationLog::defaultPath({"vezcalc"}).startsWith(QDir::toNativeSeparators("/from/")));
    }
};

VEZ_TEST(ComputationLogTest)
#include "computationlogtest.moc"
