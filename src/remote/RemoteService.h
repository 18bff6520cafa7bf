#pragma once
// The emulator on the session bus: one well-known name, one object, one
// interface. Calls are carried out one at a time in the order they came,
// each answered when its command has been; the state's properties change
// with one signal per frame.
#include "remote/RemoteTarget.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QPointer>
#include <deque>

namespace q58 {

class RemoteService final : public QObject
{
    Q_OBJECT
public:
    enum class Claim {
        Claimed,        // this process answers for the session now
        AnotherRunning, // another emulator holds the name
        NoBus,          // no session bus: the emulator runs without a remote
    };

    explicit RemoteService(QDBusConnection connection = QDBusConnection::sessionBus());
    ~RemoteService() override;

    // Registers the object, then the name. Calls may come in from the next
    // pass of the event loop on; they wait until a target is set.
    Claim claim();
    // Asks the emulator holding the name to bring its windows to the front;
    // false when none answers.
    static bool raiseRunning(QDBusConnection connection = QDBusConnection::sessionBus());

    // Not owned; it must outlive this service or be set back to nullptr.
    void setTarget(RemoteTarget* target);

    // The bus interface, through its adaptor.
    RemoteState state() const;
    void call(const RemoteCommand& command, const QDBusMessage& message);
    void invalid(const QDBusMessage& message, const QString& reason);
    void raise();

private:
    struct Pending
    {
        RemoteCommand command;
        QDBusMessage message;
    };
    void runNext();
    void scheduleNext();
    void frameChanged();

    QDBusConnection m_connection;
    QPointer<RemoteTarget> m_target;
    std::deque<Pending> m_pending;
    bool m_running = false;
    bool m_scheduled = false;
    bool m_registered = false;
    RemoteState m_shown;
};

} // namespace q58
