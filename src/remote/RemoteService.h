#pragma once
// The emulator on the session bus: one well-known name, one object, one
// interface. Calls are carried out one at a time in the order they came,
// each answered when its command has been; the state's properties change
// with one signal per frame. The calls waiting are bounded, per client and
// in all; a client that leaves the bus takes its waiting calls with it.
#include "remote/RemoteTarget.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QHash>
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
        NoAnswer,       // the bus did not answer in time: likewise
    };
    // Calls that may wait their turn, from one client and from all.
    static constexpr int kWaitingPerClient = 256;
    static constexpr int kWaitingInAll = 1024;
    // How long the bus may take to answer the claim or the raise.
    static constexpr int kBusTimeoutMs = 2000;

    explicit RemoteService(QDBusConnection connection = QDBusConnection::sessionBus());
    ~RemoteService() override;

    // Registers the object, then the name, waiting at most kBusTimeoutMs for
    // the bus. Calls may come in from the next pass of the event loop on;
    // they wait until a target is set.
    Claim claim();
    // Asks the emulator holding the name to bring its windows to the front;
    // false when none answers within kBusTimeoutMs.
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
    void watch(const QString& client);
    void clientLeft(const QString& client);
    void forget(const QString& client);

    QDBusConnection m_connection;
    QPointer<RemoteTarget> m_target;
    std::deque<Pending> m_pending;
    QHash<QString, int> m_waitingBy; // client's unique name: its calls in m_pending
    QDBusServiceWatcher* m_clients;
    bool m_running = false;
    bool m_scheduled = false;
    bool m_registered = false;
    RemoteState m_shown;
};

} // namespace q58
