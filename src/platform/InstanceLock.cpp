/*
 * Derives a lock file name from the settings path and tries once, without waiting, to take the
 * lock. The outcome is settled in the constructor; each early return before that leaves the state
 * at Unavailable. Destroying the QLockFile member releases a held lock.
 */
#include "platform/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace q58 {

InstanceLock::InstanceLock(const QString& settingsPath, const QString& folder)
{
    const QString where =
        folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) : folder;
    if (where.isEmpty() || !QDir().mkpath(where)) return;
    // Made absolute so that a relative and a full spelling of one path give the same lock name.
    const QByteArray key = QFileInfo(settingsPath).absoluteFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    m_path = QDir(where).filePath(QStringLiteral("q58-%1.lock").arg(QString::fromLatin1(hash)));
    m_lock = std::make_unique<QLockFile>(m_path);
    // Held for the whole run: only a holder that has gone makes it stale,
    // never its age.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = State::Held;
        return;
    }
    // Only this error means another holder; others, such as a lack of permission, stay
    // Unavailable.
    if (m_lock->error() != QLockFile::LockFailedError) return;
    m_state = State::HeldByAnother;
    qint64 pid = 0;
    if (m_lock->getLockInfo(&pid, nullptr, nullptr)) m_holder = pid;
}

} // namespace q58
