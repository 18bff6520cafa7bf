// q58ctl: drives the running emulator of this session over the session bus
// and prints its state as JSON.
#include "remote/core/RemoteCommand.h"
#include "remote/core/RemoteNames.h"
#include "remote/core/RemoteState.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QJsonDocument>

#include <cstdio>

using namespace q58;

namespace {

// Turns the command line into one D-Bus method call, a single state query or an open-ended watch,
// and returns an Exit value as the process's exit code. main parses the arguments first, so help
// and usage errors need no bus. A command or a status query blocks for its reply, while Watcher
// runs on the event loop and keeps a merged copy of the properties. Error replies go through
// failure, which chooses between kRefused and kNoEmulator. State goes to stdout and error messages
// to stderr.
enum Exit { kCarriedOut = 0, kRefused = 1, kNoEmulator = 2 };

// A reset waits through its lamp test, and a call waits behind those sent
// before it: generous, yet bounded.
constexpr int kCallTimeoutMs = 10 * 60 * 1000;

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

void printLine(FILE* to, const QString& text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    // stdout is fully buffered when piped, so without the flush a reader of a watch would get
    // states late and in blocks.
    std::fflush(to);
}

void printState(const QVariantMap& properties)
{
    // Compact JSON has no line breaks, so each output line is one whole state.
    printLine(stdout, QString::fromUtf8(
                          QJsonDocument(toJson(fromProperties(properties))).toJson(QJsonDocument::Compact)));
}

// Refusals and bad arguments come from the emulator itself; anything else
// means nobody is there to carry the command out.
int failure(const QDBusMessage& reply)
{
    // Only these two error names count as an answer. A call that outlasts kCallTimeoutMs falls
    // through to kNoEmulator, even if the emulator is still busy with it.
    if (reply.errorName() == kRemoteRefused || reply.errorName() == kRemoteInvalidArgs) {
        printLine(stderr, reply.errorMessage());
        return kRefused;
    }
    printLine(stderr, QStringLiteral("q58ctl: no emulator answers (%1)").arg(reply.errorMessage()));
    return kNoEmulator;
}

QDBusMessage methodCall(const RemoteCommand& command)
{
    const auto call = [](const char* method, QVariantList arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kRemoteInterface,
                                                              QLatin1String(method));
        // The call's D-Bus signature follows from the types held in these variants, so changing
        // the type of a RemoteCommand field changes what goes over the bus.
        message.setArguments(arguments);
        return message;
    };
    switch (command.verb) {
    case RemoteVerb::Reset:
        return call("Reset", {command.route, command.section});
    case RemoteVerb::Forward:
        return call("Forward");
    case RemoteVerb::Back:
        return call("Back");
    case RemoteVerb::DisplayClear:
        return call("SetDisplayCleared", {command.on});
    case RemoteVerb::Backlight:
        return call("SetBacklight", {backlightName(command.backlight)});
    case RemoteVerb::LateNight:
        return call("SetLateNight", {command.on});
    case RemoteVerb::TapeNext:
        return call("TapeNext");
    case RemoteVerb::TapeBack:
        return call("TapeBack");
    case RemoteVerb::TapeStop:
        return call("TapeStop");
    case RemoteVerb::Preview:
        return call("SetPreviewShown", {command.on});
    }
    // Reached only for a verb without a case above; the default message is invalid and cannot be
    // sent as a call.
    return {};
}

QDBusMessage getAll()
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kProperties, QStringLiteral("GetAll"));
    message.setArguments({kRemoteInterface});
    return message;
}

QVariantMap propertiesOf(const QDBusMessage& reply)
{
    // The map arrives still marshalled inside the variant, so qdbus_cast unpacks it. A reply
    // without arguments gives an empty map.
    return reply.arguments().isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(reply.arguments().front());
}

int status(QDBusConnection& bus)
{
    const QDBusMessage reply = bus.call(getAll(), QDBus::Block, kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return failure(reply);
    printState(propertiesOf(reply));
    return kCarriedOut;
}

// Prints the state, then again at each change signal. Signals received
// before the state's reply are already in it (one sender's messages keep
// their order), so they are skipped.
class Watcher final : public QObject
{
    Q_OBJECT
public:
    explicit Watcher(QDBusConnection bus) : m_bus(std::move(bus)) {}

    bool start()
    {
        // Subscribes before asking for the state: in the other order, a change made between the
        // reply and the subscription would be lost. The slot's parameter types must match the
        // signal's arguments.
        if (!m_bus.connect(kRemoteService, kRemotePath, kProperties, QStringLiteral("PropertiesChanged"),
                           this, SLOT(changed(QString, QVariantMap, QStringList))))
            return false;
        auto* gone =
            new QDBusServiceWatcher(kRemoteService, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
        connect(gone, &QDBusServiceWatcher::serviceUnregistered, this, [] {
            printLine(stderr, QStringLiteral("q58ctl: the emulator has quit"));
            QCoreApplication::exit(kNoEmulator);
        });
        auto* first = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll(), kCallTimeoutMs), this);
        // Runs from the event loop, so the exit call on failure ends the app.exec() that main
        // enters after start().
        connect(first, &QDBusPendingCallWatcher::finished, this, [this, first] {
            const QDBusMessage reply = first->reply();
            if (reply.type() != QDBusMessage::ReplyMessage) return QCoreApplication::exit(failure(reply));
            m_properties = propertiesOf(reply);
            m_started = true;
            printState(m_properties);
        });
        return true;
    }

public Q_SLOTS:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        // The signal serves every interface on the object, and its first argument says which one
        // changed.
        if (!m_started || interface != kRemoteInterface) return;
        // The signal carries only what changed: if one property of five is sent, the other four
        // keep their stored values and all five are printed.
        for (auto it = properties.begin(); it != properties.end(); ++it)
            m_properties.insert(it.key(), it.value());
        printState(m_properties);
    }

private:
    QDBusConnection m_bus;
    QVariantMap m_properties;
    bool m_started = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const auto parsed = parseCtlArguments(app.arguments().mid(1));
    if (const auto* error = std::get_if<CtlUsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("q58ctl: ") + error->message);
        return kRefused;
    }
    const CtlRequest request = std::get<CtlRequest>(parsed);
    // Variants holding different alternatives compare unequal, so a RemoteCommand passes all three
    // query tests.
    if (request == CtlRequest(CtlQuery::Help)) {
        std::fputs(ctlUsage().toUtf8().constData(), stdout);
        return kCarriedOut;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        printLine(stderr, QStringLiteral("q58ctl: no session bus"));
        return kNoEmulator;
    }
    if (request == CtlRequest(CtlQuery::Status)) return status(bus);
    if (request == CtlRequest(CtlQuery::Watch)) {
        Watcher watcher(bus);
        if (!watcher.start()) {
            printLine(stderr, QStringLiteral("q58ctl: cannot watch the emulator's signals"));
            return kNoEmulator;
        }
        return app.exec();
    }
    // std::get throws if a query gets this far, so a new CtlQuery value needs its own branch
    // above.
    const QDBusMessage reply =
        bus.call(methodCall(std::get<RemoteCommand>(request)), QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? kCarriedOut : failure(reply);
}

#include "main.moc"
