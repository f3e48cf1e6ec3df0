#include "app/singleinstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>

namespace {

// A handed-over path is one line; anything longer than a path can be is not one.
constexpr qint64 kMaxLine = 64 * 1024;

} // namespace

QString SingleInstance::lockFileName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("kalorix2-%1.lock").arg(user.isEmpty() ? QStringLiteral("user") : user);
}

SingleInstance::SingleInstance(const QString &folder, QObject *parent)
    : QObject(parent),
      m_path(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(lockFileName())),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // The lock is held for the whole run, however long; only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName() const
{
    QString name = m_path;
    name.chop(5);  // ".lock"
    name += QStringLiteral(".socket");
#ifdef Q_OS_WIN
    // A pipe name, not a path.
    return QFileInfo(name).fileName();
#else
    return name;
#endif
}

bool SingleInstance::tryAcquire()
{
    if (m_lock->isLocked())
        return true;
    if (!m_lock->tryLock(0))
        return false;
    listen();
    return true;
}

void SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock: a socket left by a copy that was killed is ours to replace.
    QLocalServer::removeServer(serverName());
    if (!m_server->listen(serverName())) {
        // The program runs on without it; a later start then says it is already running.
        qWarning("KALORIX II: no hand-over of files from later starts: %s", qPrintable(m_server->errorString()));
        return;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

void SingleInstance::acceptConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxLine)
                    socket->abort();
                return;
            }
            const QString path = QString::fromUtf8(socket->readLine(kMaxLine)).trimmed();
            socket->write("ok\n");
            socket->flush();
            socket->disconnectFromServer();
            if (!path.isEmpty())
                emit fileHandedOver(path);
        });
    }
}

bool SingleInstance::handOver(const QString &path, int timeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.readLine().trimmed() == "ok";
}
