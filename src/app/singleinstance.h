#pragma once
// One running copy per user: a lock file in the temporary folder. A lock left behind by a copy
// that was killed is recognised as stale and taken over.
//
// The copy that holds the lock also listens on a local socket (this user only), so that a later
// start with a file (a file manager's "Open with") hands the file over instead of opening a
// second copy: it sends the file's path, one line, and the running copy answers "ok".
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` is where the lock file lives (the temporary folder unless a test says otherwise).
    explicit SingleInstance(const QString &folder = QString(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this copy now holds the lock (and listens for files); false when another
    // running copy holds it.
    bool tryAcquire();
    QString lockFilePath() const { return m_path; }
    // The local socket the running copy listens on.
    QString serverName() const;

    // From a later start: gives `path` to the running copy. True when it answered that it took
    // the file; false when no running copy listens or it did not answer within `timeoutMs`.
    // Blocks; needs no event loop.
    bool handOver(const QString &path, int timeoutMs = 3000) const;

    // The lock file's name for the current user.
    static QString lockFileName();

signals:
    // A later start handed this file over (the path as it was sent, absolute).
    void fileHandedOver(const QString &path);

private:
    void listen();
    void acceptConnection();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
