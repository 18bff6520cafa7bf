#include "remote/RemoteService.h"

#include "remote/RemoteAdaptor.h"
#include "remote/core/RemoteNames.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusReply>
#include <QTimer>
#include <memory>
#include <utility>

namespace q58 {
namespace {

// A call to the bus daemon itself.
QDBusMessage busCall(const QString& member, const QVariantList& arguments)
{
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), member);
    call.setArguments(arguments);
    return call;
}

} // namespace

RemoteService::RemoteService(QDBusConnection connection)
    : m_connection(std::move(connection)), m_clients(new QDBusServiceWatcher(this))
{
    new RemoteAdaptor(*this);
    m_clients->setConnection(m_connection);
    m_clients->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
    connect(m_clients, &QDBusServiceWatcher::serviceUnregistered, this, &RemoteService::clientLeft);
}

RemoteService::~RemoteService()
{
    if (!m_registered) return;
    // Sent, not awaited: a bus that stopped answering does not hold up the end.
    m_connection.send(busCall(QStringLiteral("ReleaseName"), {kRemoteService}));
    m_connection.unregisterObject(kRemotePath);
    // Callers still waiting learn that their command will not run.
    for (const Pending& pending : m_pending)
        m_connection.send(
            pending.message.createErrorReply(QDBusError::NoReply, QStringLiteral("the emulator has quit")));
}

RemoteService::Claim RemoteService::claim()
{
    if (!m_connection.isConnected()) return Claim::NoBus;
    if (!m_connection.registerObject(kRemotePath, this, QDBusConnection::ExportAdaptors))
        return Claim::AnotherRunning;
    // The bus's own call with a bound: Qt's registerService would wait as
    // long as libdbus does for a bus that has stopped answering.
    constexpr uint kDoNotQueue = 4;
    constexpr uint kPrimaryOwner = 1;
    const QDBusMessage reply = m_connection.call(
        busCall(QStringLiteral("RequestName"), {kRemoteService, kDoNotQueue}), QDBus::Block, kBusTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().value(0).toUInt() != kPrimaryOwner) {
        m_connection.unregisterObject(kRemotePath);
        return reply.type() == QDBusMessage::ReplyMessage ? Claim::AnotherRunning : Claim::NoAnswer;
    }
    m_registered = true;
    return Claim::Claimed;
}

bool RemoteService::raiseRunning(QDBusConnection connection)
{
    if (!connection.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kRemoteInterface,
                                                       QStringLiteral("Raise"));
    // Events run meanwhile: the emulator answering may be served by this
    // very thread (as in the tests).
    return connection.call(call, QDBus::BlockWithGui, kBusTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

void RemoteService::setTarget(RemoteTarget* target)
{
    if (m_target) disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (!target) return;
    // The new target's state becomes the baseline for later comparisons, without a signal of its
    // own.
    m_shown = target->state();
    connect(target, &RemoteTarget::frameChanged, this, &RemoteService::frameChanged);
    scheduleNext();
}

RemoteState RemoteService::state() const
{
    return m_target ? m_target->state() : m_shown;
}

void RemoteService::call(const RemoteCommand& command, const QDBusMessage& message)
{
    message.setDelayedReply(true);
    const QString client = message.service();
    int& waiting = m_waitingBy[client];
    if (waiting >= kWaitingPerClient || m_pending.size() >= std::size_t(kWaitingInAll)) {
        if (waiting == 0) m_waitingBy.remove(client);
        // A flood wanting no replies gets none back.
        if (!message.isReplyRequired()) return;
        m_connection.send(message.createErrorReply(
            kRemoteBusy, QStringLiteral("%1 calls are waiting already; %2 was not taken")
                             .arg(waiting >= kWaitingPerClient ? kWaitingPerClient : kWaitingInAll)
                             .arg(message.member())));
        return;
    }
    if (waiting++ == 0) watch(client);
    m_pending.push_back({command, message});
    scheduleNext();
}

// The watch is in force before the question is answered (the bus takes one
// connection's messages in order), so a client gone before it is caught by
// the answer, and one gone after it by the watch.
void RemoteService::watch(const QString& client)
{
    m_clients->addWatchedService(client);
    auto* asked = new QDBusPendingCallWatcher(
        m_connection.asyncCall(busCall(QStringLiteral("NameHasOwner"), {client}), kBusTimeoutMs), this);
    connect(asked, &QDBusPendingCallWatcher::finished, this, [this, asked, client] {
        asked->deleteLater();
        const QDBusMessage reply = asked->reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().value(0).toBool())
            clientLeft(client);
    });
}

// Nobody is there for the answers: the calls it left waiting go.
void RemoteService::clientLeft(const QString& client)
{
    if (!m_waitingBy.contains(client)) return;
    std::erase_if(m_pending, [&](const Pending& p) { return p.message.service() == client; });
    m_waitingBy.remove(client);
    m_clients->removeWatchedService(client);
}

void RemoteService::forget(const QString& client)
{
    const auto it = m_waitingBy.find(client);
    if (it == m_waitingBy.end() || --*it > 0) return;
    m_waitingBy.erase(it);
    m_clients->removeWatchedService(client);
}

void RemoteService::invalid(const QDBusMessage& message, const QString& reason)
{
    message.setDelayedReply(true);
    m_connection.send(message.createErrorReply(kRemoteInvalidArgs, reason));
}

void RemoteService::raise()
{
    if (m_target) m_target->raiseWindows();
}

// From the event loop, never inside the call that came before: a target's
// command is not entered while another of its commands still runs.
void RemoteService::scheduleNext()
{
    if (m_scheduled || m_running || m_pending.empty() || !m_target) return;
    m_scheduled = true;
    // Passing this as context drops the timer if the service is destroyed first.
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        runNext();
    });
}

void RemoteService::runNext()
{
    if (m_running || m_pending.empty() || !m_target) return;
    const Pending pending = m_pending.front();
    m_pending.pop_front();
    forget(pending.message.service());
    m_running = true;
    QPointer<RemoteService> self(this);
    auto answered = std::make_shared<bool>(false);
    m_target->run(pending.command,
                  [self, answered, message = pending.message](const std::optional<QString>& refusal) {
                      if (!self || std::exchange(*answered, true)) return;
                      self->m_connection.send(refusal ? message.createErrorReply(kRemoteRefused, *refusal)
                                                      : message.createReply());
                      self->m_running = false;
                      self->scheduleNext();
                  });
}

void RemoteService::frameChanged()
{
    if (!m_target) return;
    const RemoteState now = m_target->state();
    const QVariantMap changed = changedProperties(m_shown, now);
    m_shown = now;
    if (changed.isEmpty()) return;
    QDBusMessage signal = QDBusMessage::createSignal(
        kRemotePath, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"));
    // The arguments are the interface, the changed values and the names of invalidated properties,
    // an empty list as values are always sent along.
    signal << kRemoteInterface << changed << QStringList();
    m_connection.send(signal);
}

} // namespace q58
