// q58ctl: drives the running emulator of this session over the session bus
// and prints its state as JSON.
#include "remote/BusProbe.h"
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

#include <algorithm>
#include <cstdio>
#include <utility>

using namespace q58;

namespace {

// Turns the command line into one D-Bus method call, a single state query or an open-ended watch,
// and returns an Exit value as the process's exit code. main parses the arguments first, so help
// and usage errors need no bus. A command or a status query blocks for its reply, while Watcher
// runs on the event loop and keeps a merged copy of the properties. Error replies go through
// failure, which chooses between kRefused and kNoEmulator. State goes to stdout and error messages
// to stderr.
enum Exit { kCarriedOut = 0, kRefused = 1, kNoEmulator = 2 };

// How long an answer may take; --timeout sets it.
int callTimeoutMs = kCtlDefaultTimeoutMs;

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

void printLine(FILE* to, const QString& text)
{
    std::fputs(text.toUtf8().constData(), to);
    std::fputc('\n', to);
    // stdout is fully buffered when piped, so without the flush a reader of a watch would get
    // states late and in blocks.
    std::fflush(to);
}

void printJson(const QJsonObject& object)
{
    printLine(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void printState(const QVariantMap& properties)
{
    printJson(toJson(fromProperties(properties)));
}

// Refusals and bad arguments come from the emulator itself; anything else
// means nobody is there to carry the command out.
int failure(const QDBusMessage& reply)
{
    if (reply.errorName() == kRemoteRefused || reply.errorName() == kRemoteInvalidArgs ||
        reply.errorName() == kRemoteBusy) {
        printLine(stderr, reply.errorMessage());
        return kRefused;
    }
    if (reply.errorName() == QDBusError::errorString(QDBusError::NoReply) ||
        reply.errorName() == QDBusError::errorString(QDBusError::Timeout))
        printLine(stderr, QStringLiteral("q58ctl: the emulator did not answer within %1 s (see --timeout)")
                              .arg(double(callTimeoutMs) / 1000));
    else
        printLine(stderr, QStringLiteral("q58ctl: no emulator answers (%1)").arg(reply.errorMessage()));
    return kNoEmulator;
}

QDBusMessage methodCall(const RemoteCommand& command)
{
    const auto call = [](const char* method, QVariantList arguments = {}) {
        QDBusMessage message = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, kRemoteInterface,
                                                              QLatin1String(method));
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
    case RemoteVerb::Follow:
        return call("SetFollow", {command.follow, command.speed});
    }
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
    const QDBusMessage reply = bus.call(getAll(), QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage) return failure(reply);
    printState(propertiesOf(reply));
    return kCarriedOut;
}

// Prints the state, then again at each change signal, until interrupted.
// Signals received before the state's reply are already in it (one
// sender's messages keep their order), so they are skipped. While no
// emulator answers it prints {"running":false} once, and the state again
// when one is back.
class Watcher final : public QObject
{
    Q_OBJECT
public:
    explicit Watcher(QDBusConnection bus) : m_bus(std::move(bus)) {}

    bool start()
    {
        if (!m_bus.connect(kRemoteService, kRemotePath, kProperties, QStringLiteral("PropertiesChanged"),
                           this, SLOT(changed(QString, QVariantMap, QStringList))))
            return false;
        auto* owner =
            new QDBusServiceWatcher(kRemoteService, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(owner, &QDBusServiceWatcher::serviceOwnerChanged, this,
                [this](const QString&, const QString&, const QString& now) {
                    if (now.isEmpty()) return gone();
                    m_started = false;
                    fetch();
                });
        fetch();
        return true;
    }

public Q_SLOTS:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface != kRemoteInterface) return;
        // From an emulator that did not answer before: its whole state first.
        if (!m_started) return fetch();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            m_properties.insert(it.key(), it.value());
        print();
    }

private:
    void fetch()
    {
        if (m_fetching) return;
        m_fetching = true;
        auto* first = new QDBusPendingCallWatcher(m_bus.asyncCall(getAll(), callTimeoutMs), this);
        connect(first, &QDBusPendingCallWatcher::finished, this, [this, first] {
            first->deleteLater();
            m_fetching = false;
            const QDBusMessage reply = first->reply();
            if (reply.type() != QDBusMessage::ReplyMessage) return gone();
            m_properties = propertiesOf(reply);
            m_started = true;
            print();
        });
    }

    void print()
    {
        QJsonObject state = toJson(fromProperties(m_properties));
        state.insert(QStringLiteral("running"), true);
        printJson(state);
        m_goneSaid = false;
    }

    void gone()
    {
        m_started = false;
        if (std::exchange(m_goneSaid, true)) return;
        printJson({{QStringLiteral("running"), false}});
        printLine(stderr, QStringLiteral("q58ctl: no emulator answers; waiting for one"));
    }

    QDBusConnection m_bus;
    QVariantMap m_properties;
    bool m_started = false;
    bool m_fetching = false;
    bool m_goneSaid = false;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    const auto timeout = takeCtlTimeout(arguments);
    if (const auto* error = std::get_if<CtlUsageError>(&timeout)) {
        printLine(stderr, QStringLiteral("q58ctl: ") + error->message);
        return kRefused;
    }
    callTimeoutMs = std::get<int>(timeout);
    const auto parsed = parseCtlArguments(arguments);
    if (const auto* error = std::get_if<CtlUsageError>(&parsed)) {
        printLine(stderr, QStringLiteral("q58ctl: ") + error->message);
        return kRefused;
    }
    const CtlRequest request = std::get<CtlRequest>(parsed);
    if (request == CtlRequest(CtlQuery::Help)) {
        std::fputs(ctlUsage().toUtf8().constData(), stdout);
        return kCarriedOut;
    }
    // Qt's connection would wait without end on a bus that does not answer.
    if (probeSessionBus(std::min(callTimeoutMs, 2000)) == BusAnswer::Silent) {
        printLine(stderr, QStringLiteral("q58ctl: the session bus does not answer"));
        return kNoEmulator;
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
    const QDBusMessage reply =
        bus.call(methodCall(std::get<RemoteCommand>(request)), QDBus::Block, callTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? kCarriedOut : failure(reply);
}

#include "main.moc"
