#include "app/singleinstance.h"

#include <QDir>
#include <QRegularExpression>

QString SingleInstance::lockFileName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    user.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
    return QStringLiteral("kalorix2-%1.lock").arg(user.isEmpty() ? QStringLiteral("user") : user);
}

SingleInstance::SingleInstance(const QString &folder)
    : m_path(QDir(folder.isEmpty() ? QDir::tempPath() : folder).filePath(lockFileName())),
      m_lock(std::make_unique<QLockFile>(m_path))
{
    // The lock is held for the whole run, however long; only a dead holder makes it stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::tryAcquire() { return m_lock->isLocked() || m_lock->tryLock(0); }
