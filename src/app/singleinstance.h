#pragma once
// One running copy per user, program folder and display: a lock file in the user's private
// runtime folder. A lock left behind by a copy that was killed is recognised as stale and
// taken over.
//
// The copy that holds the lock also listens on a local socket beside it, so that a later
// start with a file (a file manager's "Open with") hands the file over instead of opening a
// second copy (see HandOffMessage). Both ends make sure the other is the same user before a
// path is sent or taken, and a lock or socket that belongs to someone else is never used.
// Where there is no private folder to keep them in, every start runs on its own: a start is
// never kept from opening its window by what another account left behind.
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Start {
        First,    // this copy holds the lock and takes files from later starts
        Running,  // another copy of this user runs on the same folder and display
        Alone,    // no lock to be had safely: this copy runs without hand-off
    };

    // `key` names what makes two starts the same copy (instanceKey). `runtimeFolder` is where
    // the lock and the socket live: the user's private runtime folder unless a test gives one.
    explicit SingleInstance(const QString &key, const QString &runtimeFolder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    Start acquire();
    QString lockFilePath() const { return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".lock"); }
    // The local socket the running copy listens on (a path).
    QString serverName() const { return m_base.isEmpty() ? QString() : m_base + QStringLiteral(".socket"); }

    // From a later start: gives `path` to the running copy. True when it answered that it took
    // the file; false when no running copy of this user listens or it did not answer within
    // `timeoutMs`. Blocks; needs no event loop.
    bool handOver(const QString &path, int timeoutMs = 3000) const;

    // The user, the program folder and the display: a start for another folder or another
    // display is another copy.
    static QString instanceKey(const QString &programFolder);
    // The user's runtime folder when it is private, else a private folder of this program's
    // own in the temporary folder; empty when neither can be had.
    static QString privateRuntimeFolder();

    // Tests forge another user's lock, socket or peer here; empty members use the system's.
    struct Checks {
        std::function<bool(const QString &path)> ownedByUser;
        std::function<std::optional<unsigned>(qintptr socket)> peerUserId;
    };
    static void setChecksForTests(Checks checks);

signals:
    // A later start handed this file over (the path exactly as it was sent).
    void fileHandedOver(const QString &path);

private:
    void listen();
    void acceptConnection();
    void receive(QLocalSocket *socket, QByteArray &received);

    QString m_base;  // the folder and the name, without ".lock" / ".socket"; empty: no lock
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
