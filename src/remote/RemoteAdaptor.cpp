/*
 * Turns bus calls into RemoteCommand values and hands them to the service together with the call's
 * message, through which the outcome can be answered. Methods with free-form arguments check them
 * first and pass a fault to invalid instead of call, so a refused request never becomes a command.
 * Methods without arguments share run, and on/off methods share runSwitch.
 */
#include "remote/RemoteAdaptor.h"

namespace q58 {

// The service is also the QObject parent, which deletes its children, so an adaptor belongs on the
// heap.
RemoteAdaptor::RemoteAdaptor(RemoteService& service) : QDBusAbstractAdaptor(&service), m_service(service) {}

QStringList RemoteAdaptor::fares() const
{
    // Held in a local so that begin and end below come from the same list.
    const RemoteState state = m_service.state();
    return QStringList(state.slots.begin(), state.slots.end());
}

void RemoteAdaptor::Reset(int route, int section, const QDBusMessage& message)
{
    // Returning here ends the call after the refusal; the service sees either invalid or call for
    // one message, not both.
    if (const auto fault = resetArgumentFault(route, section)) return m_service.invalid(message, *fault);
    RemoteCommand command;
    command.verb = RemoteVerb::Reset;
    command.route = route;
    command.section = section;
    m_service.call(command, message);
}

void RemoteAdaptor::Forward(const QDBusMessage& message)
{
    run(RemoteVerb::Forward, message);
}

void RemoteAdaptor::Back(const QDBusMessage& message)
{
    run(RemoteVerb::Back, message);
}

void RemoteAdaptor::SetDisplayCleared(bool cleared, const QDBusMessage& message)
{
    runSwitch(RemoteVerb::DisplayClear, cleared, message);
}

void RemoteAdaptor::SetBacklight(const QString& state, const QDBusMessage& message)
{
    // An unknown name yields an empty result, and the refusal quotes the caller's text by way of
    // echoed.
    const auto backlight = backlightFromName(state);
    if (!backlight)
        return m_service.invalid(
            message, QStringLiteral("backlight \"%1\" is not off, on1 or on2").arg(echoed(state)));
    RemoteCommand command;
    command.verb = RemoteVerb::Backlight;
    command.backlight = *backlight;
    m_service.call(command, message);
}

void RemoteAdaptor::SetLateNight(bool on, const QDBusMessage& message)
{
    runSwitch(RemoteVerb::LateNight, on, message);
}

void RemoteAdaptor::TapeNext(const QDBusMessage& message)
{
    run(RemoteVerb::TapeNext, message);
}

void RemoteAdaptor::TapeBack(const QDBusMessage& message)
{
    run(RemoteVerb::TapeBack, message);
}

void RemoteAdaptor::TapeStop(const QDBusMessage& message)
{
    run(RemoteVerb::TapeStop, message);
}

void RemoteAdaptor::SetPreviewShown(bool shown, const QDBusMessage& message)
{
    runSwitch(RemoteVerb::Preview, shown, message);
}

void RemoteAdaptor::SetFollow(const QString& mode, double speed, const QDBusMessage& message)
{
    // Mode and speed are judged together, before either is stored in the command.
    if (const auto fault = followArgumentFault(mode, speed)) return m_service.invalid(message, *fault);
    RemoteCommand command;
    command.verb = RemoteVerb::Follow;
    command.follow = mode;
    command.speed = speed;
    m_service.call(command, message);
}

void RemoteAdaptor::Raise()
{
    // Goes straight to the service: no command is built and no message is passed along.
    m_service.raise();
}

// Checks the raw message because the slot's signature cannot: Forward sent with one integer still
// arrives here, and is refused under the member name the caller used.
void RemoteAdaptor::run(RemoteVerb verb, const QDBusMessage& message)
{
    // A slot whose only parameter is the message takes any arguments.
    if (!message.arguments().isEmpty())
        return m_service.invalid(message, QStringLiteral("%1 takes no arguments").arg(message.member()));
    RemoteCommand command;
    command.verb = verb;
    m_service.call(command, message);
}

// Needs no value check, as both values of a bool are valid; verb decides which switch the flag
// applies to.
void RemoteAdaptor::runSwitch(RemoteVerb verb, bool on, const QDBusMessage& message)
{
    RemoteCommand command;
    command.verb = verb;
    command.on = on;
    m_service.call(command, message);
}

} // namespace q58
