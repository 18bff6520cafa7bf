/*
 * Runs the remote side of the emulator: it claims the bus name, feeds queued commands to the
 * target one at a time and announces state changes. A command goes from call() into m_pending,
 * through a zero timer to runNext(), and its reply is sent when the target answers, which also
 * schedules the next one. Commands arriving before setTarget() wait in the queue. m_shown holds
 * the last known state, against which frameChanged() works out what to announce.
 */
#include "remote/RemoteService.h"

#include "remote/RemoteAdaptor.h"
#include "remote/core/RemoteNames.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QTimer>
#include <memory>
#include <utility>

namespace q58 {

RemoteService::RemoteService(QDBusConnection connection) : m_connection(std::move(connection))
{
    // Not stored, because the adaptor is a child of this object and is deleted with it.
    new RemoteAdaptor(*this);
}

RemoteService::~RemoteService()
{
    if (!m_registered) return;
    m_connection.unregisterService(kRemoteService);
    m_connection.unregisterObject(kRemotePath);
    // Callers still waiting learn that their command will not run.
    for (const Pending& pending : m_pending)
        m_connection.send(
            pending.message.createErrorReply(QDBusError::NoReply, QStringLiteral("the emulator has quit")));
}

RemoteService::Claim RemoteService::claim()
{
    if (!m_connection.isConnected()) return Claim::NoBus;
    // The object goes up before the name, so a client that sees the name finds the object already
    // there.
    if (!m_connection.registerObject(kRemotePath, this, QDBusConnection::ExportAdaptors))
        return Claim::AnotherRunning;
    if (!m_connection.registerService(kRemoteService)) {
        // Undoes the first step, leaving nothing registered after a failed claim.
        m_connection.unregisterObject(kRemotePath);
        return Claim::AnotherRunning;
    }
    m_registered = true;
    return Claim::Claimed;
}

bool RemoteService::raiseRunning(QDBusConnection connection)
{
    // True only for a normal reply; an error or five seconds without an answer gives false.
    if (!connection.isConnected()) return false;
    QDBusMessage call = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kRemoteInterface,
                                                       QStringLiteral("Raise"));
    // Events run meanwhile: the emulator answering may be served by this
    // very thread (as in the tests).
    return connection.call(call, QDBus::BlockWithGui, 5000).type() == QDBusMessage::ReplyMessage;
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
    // Without this Qt would send an empty reply as soon as the slot returns, before the command
    // has run.
    message.setDelayedReply(true);
    m_pending.push_back({command, message});
    scheduleNext();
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
    // Checked again because the target may have been taken away since the timer was started.
    if (m_running || m_pending.empty() || !m_target) return;
    const Pending pending = m_pending.front();
    m_pending.pop_front();
    // Set before run(), since the target may answer from inside it. Until it answers, the flag
    // stays set and later commands wait.
    m_running = true;
    QPointer<RemoteService> self(this);
    // Shared by all copies of the callback, so only the first answer counts.
    auto answered = std::make_shared<bool>(false);
    m_target->run(pending.command,
                  [self, answered, message = pending.message](const std::optional<QString>& refusal) {
                      if (!self || std::exchange(*answered, true)) return;
                      self->m_connection.send(refusal ? message.createErrorReply(kRemoteRefused, *refusal)
                                                      : message.createReply());
                      // Cleared first, or scheduleNext() would return without doing anything.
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
