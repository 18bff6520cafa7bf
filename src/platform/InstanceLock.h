#pragma once
// One run per settings file, with or without a session bus: a lock file in
// the run-time folder, named after the settings file's path, held for as
// long as this object lives. A lock whose process has ended (a crash, a
// kill) is taken over.
#include <QLockFile>
#include <QString>
#include <memory>

namespace q58 {

class InstanceLock
{
public:
    enum class State {
        Held,          // this run holds it
        HeldByAnother, // a live process holds it
        Unavailable,   // no lock file could be made (no run-time folder...)
    };

    // folder: where the lock file goes; empty for the run-time folder.
    explicit InstanceLock(const QString& settingsPath, const QString& folder = QString());

    State state() const { return m_state; }
    QString path() const { return m_path; }
    // The process holding it, when another does and says which; else 0.
    qint64 holder() const { return m_holder; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    State m_state = State::Unavailable;
    qint64 m_holder = 0;
};

} // namespace q58
