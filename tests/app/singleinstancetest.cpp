/*
 * Checks the single-running-copy machinery: a lock file and local socket under a runtime folder, a
 * hand-over of a file path from a later start, and the length-prefixed message that carries it.
 * Per-test overrides set through SingleInstance::setChecksForTests make a lock, socket or peer
 * look like another user's, and cleanup clears them after each test. Hand-overs run on a second
 * thread while this thread spins the event loop, because the listening side answers only from that
 * loop. A second class starts the built program twice with a shared runtime folder and reads each
 * copy's result file.
 */
#include "app/handoffmessage.h"
#include "app/singleinstance.h"
#include "fileio/platformfile.h"
#include "testregistry.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <future>
#include <memory>
#include <vector>

// The lock and socket of the single running copy: only this user's, in a private folder, and
// a path handed over arrives byte for byte.
class SingleInstanceTest : public QObject {
    Q_OBJECT

    static QString suffixOf(const QString &path) { return path.section(QLatin1Char('.'), -1); }

private slots:
    // Resets the checks after every test, so overrides from one row cannot make files or peers
    // look foreign in the next.
    void cleanup() { SingleInstance::setChecksForTests({}); }

    // What another account could leave in the way never keeps a start from running, and a
    // running copy never talks to a socket that is not this user's.
    void foreignLockOrFolderRunsAlone_data()
    {
        QTest::addColumn<QString>("foreign");  // "lock": a lock of someone else; "folder": open to others
        QTest::newRow("lock of another user") << "lock";
        QTest::newRow("folder others may enter") << "folder";
    }

    void foreignLockOrFolderRunsAlone()
    {
        QFETCH(QString, foreign);
        QTemporaryDir runtime;
        if (foreign == "folder")
            QFile::setPermissions(runtime.path(), QFileDevice::Permissions(0x7755));
        // Built only to learn where the lock file lives; it never acquires.
        SingleInstance probe("key", runtime.path());
        if (foreign == "lock") {
            QFile lock(probe.lockFilePath());
            QVERIFY(lock.open(QIODevice::WriteOnly));
            // The lock names this process's pid, which is running, so the lock is not merely one
            // left behind by a dead process.
            lock.write(QByteArray::number(QCoreApplication::applicationPid()) + "\nVEZ\nhost\n");
            lock.close();
            // The first member judges a path; returning false for the path ending in "lock" makes
            // that lock read as another user's.
            SingleInstance::setChecksForTests({[](const QString &p) { return suffixOf(p) != "lock"; }, {}});
        }
        SingleInstance start("key", runtime.path());
        QCOMPARE(start.acquire(), SingleInstance::Start::Alone);
        // With nothing of this user's to talk to, the hand-over must fail rather than reach the
        // foreign lock's holder.
        QVERIFY(!start.handOver("/logs/a.csv", 300));
        // The open folder is left as it was: no lock or socket is created in it.
        if (foreign == "folder")
            QCOMPARE(QDir(runtime.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A socket that is not this user's gets no path, even when it answers as the program does.
    void foreignSocketGetsNothing_data()
    {
        QTest::addColumn<bool>("foreignOwner");  // else: the peer reports another user id
        QTest::newRow("socket file of another user") << true;
        QTest::newRow("listener runs as another user") << false;
    }

    void foreignSocketGetsNothing()
    {
        QFETCH(bool, foreignOwner);
        QTemporaryDir runtime;
        SingleInstance later("key", runtime.path());
        QLocalServer impostor;
        // Listens under the exact name the later start will dial, standing in for a running copy.
        QVERIFY(impostor.listen(later.serverName()));
        QByteArray got;
        connect(&impostor, &QLocalServer::newConnection, this, [&] {
            QLocalSocket *s = impostor.nextPendingConnection();
            connect(s, &QLocalSocket::readyRead, s, [s, &got] {
                got += s->readAll();
                // Answers "ok" so the refusal cannot come from a silent peer.
                s->write("ok");
            });
        });
        const unsigned other = PlatformFile::userId() + 1;
        if (foreignOwner)
            SingleInstance::setChecksForTests({[](const QString &p) { return suffixOf(p) != "socket"; }, {}});
        else
            SingleInstance::setChecksForTests({{}, [other](qintptr) { return std::optional<unsigned>(other); }});
        // The hand-over runs on another thread because the impostor accepts and reads only while
        // this thread processes events, which the loop below does until the future is ready.
        std::future<bool> taken = std::async(std::launch::async, [&later] { return later.handOver("/logs/a.csv", 500); });
        while (taken.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
            QCoreApplication::processEvents();
        QVERIFY(!taken.get());
        // Nothing reached the impostor, not even the path's bytes.
        QCOMPARE(got, QByteArray());
    }

    // The running copy takes nothing from a connection of another user.
    void runningCopyRefusesForeignPeer()
    {
        QTemporaryDir runtime;
        SingleInstance running("key", runtime.path());
        QCOMPARE(running.acquire(), SingleInstance::Start::First);
        QSignalSpy handed(&running, &SingleInstance::fileHandedOver);
        const unsigned other = PlatformFile::userId() + 1;
        // From here on every incoming peer reports another user's id.
        SingleInstance::setChecksForTests({{}, [other](qintptr) { return std::optional<unsigned>(other); }});
        QLocalSocket attacker;
        attacker.connectToServer(running.serverName());
        QVERIFY(attacker.waitForConnected(1000));
        attacker.write(HandOffMessage::encode("/home/victim/secret.csv"));
        attacker.flush();
        // The running copy drops the connection instead of reading it into a hand-over.
        QTRY_COMPARE(attacker.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(handed.count(), 0);
    }

    // Blanks, line breaks and any other character arrive as they were sent.
    void pathArrivesExactly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("trailing blank") << "/logs/data.csv ";
        QTest::newRow("line break") << "/logs/first.csv\nsecond.csv";
        QTest::newRow("CR LF and tab") << "/logs/a\r\nProbe 9\t99.9.csv";
        QTest::newRow("leading byte-order mark") << QString(QChar(0xFEFF)) + "x.csv";
        QTest::newRow("non-ASCII") << "/logs/K\u00fchlraum \u00b0C.csv";
    }

    void pathArrivesExactly()
    {
        QFETCH(QString, path);
        QTemporaryDir runtime;
        SingleInstance running("key", runtime.path());
        QCOMPARE(running.acquire(), SingleInstance::Start::First);
        QSignalSpy handed(&running, &SingleInstance::fileHandedOver);
        SingleInstance later("key", runtime.path());
        // Again on another thread: the running copy serves its socket from this thread's event
        // loop, which QTRY_COMPARE keeps spinning.
        std::future<bool> taken = std::async(std::launch::async, [&later, path] { return later.handOver(path); });
        QTRY_COMPARE(handed.count(), 1);
        QCOMPARE(handed.at(0).at(0).toString(), path);
        // The sender reports success only after the path was received.
        QVERIFY(taken.get());
    }

    // Another program folder or another display is another copy; the same folder named
    // another way is the same.
    void keyNamesFolderAndDisplay()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath("a/sub"));
        QVERIFY(QDir(dir.path()).mkpath("b"));
        const QString a = dir.filePath("a"), b = dir.filePath("b");
        // The key resolves the path, so "a/sub/.." and "a" give the same key.
        QCOMPARE(SingleInstance::instanceKey(a), SingleInstance::instanceKey(a + "/sub/.."));
        QVERIFY(SingleInstance::instanceKey(a) != SingleInstance::instanceKey(b));
        // DISPLAY is saved and put back so later tests and processes see the real value.
        const QByteArray display = qgetenv("DISPLAY");
        qputenv("DISPLAY", ":71");
        const QString on71 = SingleInstance::instanceKey(a);
        qputenv("DISPLAY", ":72");
        const QString on72 = SingleInstance::instanceKey(a);
        qputenv("DISPLAY", display);
        QVERIFY(on71 != on72);

        QTemporaryDir runtime;
        SingleInstance onA(SingleInstance::instanceKey(a), runtime.path());
        QCOMPARE(onA.acquire(), SingleInstance::Start::First);
        SingleInstance onB(SingleInstance::instanceKey(b), runtime.path());
        QCOMPARE(onB.acquire(), SingleInstance::Start::First);
        QVERIFY(onA.serverName() != onB.serverName());
        // The encoded server name stays under 108 bytes, even under a temporary folder's path.
        QVERIFY(QFile::encodeName(onA.serverName()).size() < 108);
    }

    void messageDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("path");
        const auto complete = int(HandOffMessage::Status::Complete), more = int(HandOffMessage::Status::Incomplete),
                   invalid = int(HandOffMessage::Status::Invalid);
        // A message is a four-byte length, high byte first, then that many UTF-8 bytes: length 5
        // plus "a b\nc" makes 9 bytes, and inner blanks and line breaks survive.
        QTest::newRow("whole") << QByteArray("\0\0\0\x05" "a b\nc", 9) << complete << "a b\nc";
        // Too few bytes yet means wait for more, not an error, and leaves the path empty.
        QTest::newRow("length only") << QByteArray("\0\0\0\x05", 4) << more << "";
        QTest::newRow("half a length") << QByteArray("\0\0", 2) << more << "";
        QTest::newRow("empty path") << QByteArray("\0\0\0\0", 4) << invalid << "";
        // A length of 65537 is refused outright rather than waited for.
        QTest::newRow("longer than a path") << QByteArray("\0\x01\0\x01", 4) << invalid << "";
        // Length 1 followed by two bytes: extra bytes make the message invalid, not a path plus
        // leftovers.
        QTest::newRow("bytes past the end") << QByteArray("\0\0\0\x01" "ab", 6) << invalid << "";
        QTest::newRow("not UTF-8") << QByteArray("\0\0\0\x02" "\xff\xfe", 6) << invalid << "";
        QTest::newRow("NUL byte") << QByteArray("\0\0\0\x03" "a\0b", 7) << invalid << "";
    }

    void messageDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        QFETCH(QString, path);
        QString got;
        QCOMPARE(int(HandOffMessage::decode(bytes, got)), status);
        QCOMPARE(got, path);
    }
};

// Two copies of the program itself against one private runtime folder: a later start for the
// same program folder hands its file over exactly as named; one for another folder opens its
// own window and leaves the first copy's result file alone.
class HandOffProgramTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    // Owned through unique_ptr so the references start() returns stay valid when the vector grows.
    std::vector<std::unique_ptr<QProcess>> m_started;

    QString folder(const QString &name) const
    {
        QDir().mkpath(m_root.filePath(name));
        return m_root.filePath(name);
    }
    QProcess &start(const QString &home, const QString &file = QString())
    {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Both copies share one runtime folder, so the second finds the first's socket.
        env.insert("XDG_RUNTIME_DIR", folder("runtime"));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // A fixed display, since the instance key includes it and both copies must agree.
        env.insert("DISPLAY", ":97");
        // Removed so that only --home picks the program folder.
        env.remove("VEZ_HOME");
        p->setProcessEnvironment(env);
        QStringList args{"--home", home};
        if (!file.isEmpty())
            args << file;
        p->start(QStringLiteral(VEZ_BIN_DIR "/VEZ"), args);
        m_started.push_back(std::move(p));
        return *m_started.back();
    }
    static QByteArray resultFile(const QString &home)
    {
        QFile f(QDir(home).filePath("VEZ_Result.csv"));
        // Empty while the file does not exist yet, so the polling checks simply try again.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void cleanup()
    {
        // Kills every started copy, including the one still running as the first copy.
        for (auto &p : m_started) {
            p->kill();
            p->waitForFinished(5000);
        }
        m_started.clear();
    }

    void laterStartsOfTheProgram()
    {
        // Owner-only, since a folder open to others makes a start run alone without a socket.
        QFile::setPermissions(folder("runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString data = folder("data"), homeA = folder("a"), homeB = folder("b");
        // Decoys a trimmed or cut name would compute instead.
        writeFile(data + "/data.csv", "T\r\n20\r\n");
        // Same name with a trailing blank but a different reading, so a trimmed name would yield
        // 20 instead of 30.
        writeFile(data + "/data.csv ", "T\r\n30\r\n");
        writeFile(data + "/first.csv", "T\r\n20\r\n");
        // The name with a line break holds 40; a name cut at the break would read first.csv and
        // yield 20.
        writeFile(data + "/first.csv\nsecond.csv", "T\r\n40\r\n");

        QProcess &running = start(homeA);
        // Waits for the first copy's socket before starting the second, so the second finds it
        // running.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(folder("runtime")).entryList({"kalorix2-*.socket"}, QDir::System).isEmpty(), 20000);

        QProcess &later = start(homeA, data + "/data.csv ");
        QVERIFY(later.waitForFinished(20000));
        // The later start exits with 0 once it has handed its file to the running copy.
        QCOMPARE(later.exitCode(), 0);
        // The first copy's result shows 30 and the name with its trailing blank, so the path
        // arrived untrimmed.
        QTRY_VERIFY_WITH_TIMEOUT(resultFile(homeA).contains("\t30\r\n\r\ndata.csv \r\n"), 20000);

        // Another program folder: its own window, its own result file; the first is untouched.
        const QByteArray firstResult = resultFile(homeA);
        QProcess &other = start(homeB, data + "/first.csv\nsecond.csv");
        // The line break in the name is written as \x0A in the result file.
        QTRY_VERIFY_WITH_TIMEOUT(resultFile(homeB).contains("\t40\r\n\r\nfirst.csv\\x0Asecond.csv\r\n"), 20000);
        // Still running: a different program folder gives a different key, so it opened its own
        // window instead of handing over.
        QCOMPARE(other.state(), QProcess::Running);
        QCOMPARE(resultFile(homeA), firstResult);
        QCOMPARE(running.state(), QProcess::Running);
    }
};

// Both test classes are registered for the test runner.
VEZ_TEST(SingleInstanceTest)
VEZ_TEST(HandOffProgramTest)
#include "singleinstancetest.moc"
