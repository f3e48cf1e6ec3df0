#pragma once
// One running copy per user: a lock file in the temporary folder. A lock left behind by a copy
// that was killed is recognised as stale and taken over.
#include <QLockFile>
#include <QString>
#include <memory>

class SingleInstance {
public:
    // `folder` is where the lock file lives (the temporary folder unless a test says otherwise).
    explicit SingleInstance(const QString &folder = QString());
    ~SingleInstance();

    // True when this copy now holds the lock; false when another running copy holds it.
    bool tryAcquire();
    QString lockFilePath() const { return m_path; }

    // The lock file's name for the current user.
    static QString lockFileName();

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
