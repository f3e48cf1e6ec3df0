#include "app/singleinstance.h"

#include "app/handoffmessage.h"
#include "fileio/platformfile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>

namespace {

// A later start that connects and then says nothing is dropped after this long.
constexpr int kReceiveMs = 10000;
// The bytes a local socket's path may have (sun_path, with its closing NUL).
constexpr qsizetype kSocketPathBytes = 108;

SingleInstance::Checks &checks()
{
    static SingleInstance::Checks instance;
    return instance;
}

bool ownedByUser(const QString &path)
{
    return checks().ownedByUser ? checks().ownedByUser(path) : PlatformFile::ownedByUser(path);
}

bool peerIsUser(qintptr socket)
{
    const std::optional<unsigned> uid =
        checks().peerUserId ? checks().peerUserId(socket) : PlatformFile::peerUserId(socket);
    return uid && *uid == PlatformFile::userId();
}

QString uidText() { return QString::number(PlatformFile::userId()); }

} // namespace

void SingleInstance::setChecksForTests(Checks c) { checks() = std::move(c); }

QString SingleInstance::instanceKey(const QString &programFolder)
{
    const QFileInfo folder(programFolder);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    return uidText() + QLatin1Char('\n') + path + QLatin1Char('\n') + qEnvironmentVariable("DISPLAY")
           + QLatin1Char('\n') + qEnvironmentVariable("WAYLAND_DISPLAY");
}

QString SingleInstance::privateRuntimeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (PlatformFile::isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir(QDir::tempPath()).filePath(QStringLiteral("kalorix2-runtime-") + uidText());
    return PlatformFile::makePrivateFolder(own) ? own : QString();
}

SingleInstance::SingleInstance(const QString &key, const QString &runtimeFolder, QObject *parent) : QObject(parent)
{
    const QString folder = runtimeFolder.isEmpty() ? privateRuntimeFolder() : runtimeFolder;
    if (!PlatformFile::isPrivateFolder(folder))
        return;
    // The key holds a folder path of any length: hashed, so the socket's path stays short.
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    const QString base = QDir(folder).filePath(QStringLiteral("kalorix2-%1-%2").arg(uidText(), QString::fromLatin1(hash)));
    if (QFile::encodeName(base + QStringLiteral(".socket")).size() >= kSocketPathBytes)
        return;
    m_base = base;
    m_lock = std::make_unique<QLockFile>(lockFilePath());
    // The lock is held for the whole run, however long; only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Start SingleInstance::acquire()
{
    if (!m_lock)
        return Start::Alone;
    if (m_lock->isLocked())
        return Start::First;
    if (QFileInfo::exists(lockFilePath()) || QFileInfo(lockFilePath()).isSymLink()) {
        if (!ownedByUser(lockFilePath())) {
            qWarning("KALORIX II: %s belongs to someone else; running without hand-off", qPrintable(lockFilePath()));
            return Start::Alone;
        }
    }
    if (m_lock->tryLock(0)) {
        listen();
        return Start::First;
    }
    return m_lock->error() == QLockFile::LockFailedError ? Start::Running : Start::Alone;
}

void SingleInstance::listen()
{
    const QString name = serverName();
    // We hold the lock: a socket of ours left by a copy that was killed is ours to replace;
    // one that is someone else's is left alone, and later starts will not talk to it.
    if (QFileInfo::exists(name) || QFileInfo(name).isSymLink()) {
        if (!ownedByUser(name)) {
            qWarning("KALORIX II: %s belongs to someone else; no hand-over of files", qPrintable(name));
            return;
        }
        QLocalServer::removeServer(name);
    }
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(name)) {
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
        if (!peerIsUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        QTimer::singleShot(kReceiveMs, socket, [socket] { socket->abort(); });
        auto received = std::make_shared<QByteArray>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, received] { receive(socket, *received); });
    }
}

void SingleInstance::receive(QLocalSocket *socket, QByteArray &received)
{
    received += socket->readAll();
    QString path;
    switch (HandOffMessage::decode(received, path)) {
    case HandOffMessage::Status::Incomplete:
        return;
    case HandOffMessage::Status::Invalid:
        socket->abort();
        return;
    case HandOffMessage::Status::Complete:
        break;
    }
    received.clear();
    socket->write(HandOffMessage::kTaken);
    socket->flush();
    socket->disconnectFromServer();
    emit fileHandedOver(path);
}

bool SingleInstance::handOver(const QString &path, int timeoutMs) const
{
    // Only to a socket of this user's, and only when the copy behind it runs as this user.
    if (m_base.isEmpty() || !ownedByUser(serverName()))
        return false;
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(timeoutMs) || !peerIsUser(socket.socketDescriptor()))
        return false;
    socket.write(HandOffMessage::encode(path));
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    const qsizetype answerBytes = qsizetype(sizeof HandOffMessage::kTaken) - 1;
    while (socket.bytesAvailable() < answerBytes) {
        if (!socket.waitForReadyRead(timeoutMs))
            return false;
    }
    return socket.read(answerBytes) == HandOffMessage::kTaken;
}
