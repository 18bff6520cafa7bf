// The remote on a private session bus against a fake target: each method's
// reply and refusal, arguments that are refused before anything runs, the
// property change signal (one per frame) and the one-instance claim.
#include "FakeTarget.h"
#include "remote/RemoteService.h"
#include "remote/core/RemoteNames.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QTest>

using namespace q58;

namespace {

// A call as a separate client sends it, through the bus daemon.
QDBusMessage methodCall(const QString& method, const QVariantList& arguments,
                        const QString& interface = kRemoteInterface)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kRemoteService, kRemotePath, interface, method);
    // The QVariant types become the D-Bus signature: {12, 1} goes out as two int32, {"12", "1"} as
    // two strings. The rows on bad arguments depend on this, so a literal's type must not be
    // changed lightly.
    call.setArguments(arguments);
    return call;
}

// Collects the property change signals the client receives.
class SignalLog final : public QObject
{
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public Q_SLOTS:
    void changed(const QString& interface, const QVariantMap& properties, const QStringList&)
    {
        if (interface == kRemoteInterface) changes.append(properties);
    }
};

// The service answers from this thread's event loop, so waiting runs it.
bool finish(const QDBusPendingCall& call)
{
    const QDBusPendingCallWatcher watcher(call);
    // As long as the timeout given to asyncCall() in send(), so a call that gets no reply ends the
    // wait either way.
    QDeadlineTimer limit(10000);
    while (!watcher.isFinished() && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The reply can be marked finished by the bus thread while a signal that
    // came before it still waits in this thread's queue: deliver it now, so
    // that it counts for this call and not the next.
    QCoreApplication::sendPostedEvents();
    // False means no reply in time; callers must check it before reading the reply.
    return watcher.isFinished();
}

// A method name with its arguments, kept as data so that a table row can hold the calls to run
// first as well as the one under test.
struct Call
{
    QString method;
    QVariantList arguments;
};

} // namespace

Q_DECLARE_METATYPE(Call)

class TestRemoteService : public QObject
{
    Q_OBJECT

    QDBusConnection m_client{QString()};
    std::unique_ptr<FakeTarget> m_target;
    std::unique_ptr<RemoteService> m_service;
    std::unique_ptr<SignalLog> m_log;

    QDBusMessage send(const QDBusMessage& call)
    {
        const QDBusPendingCall pending = m_client.asyncCall(call, 10000);
        // No reply in time gives an empty message, whose type is InvalidMessage, so it compares
        // equal to neither ReplyMessage nor ErrorMessage.
        return finish(pending) ? pending.reply() : QDBusMessage();
    }
    QDBusMessage send(const Call& call) { return send(methodCall(call.method, call.arguments)); }

    // Reads the properties as a client does, through the standard interface, and not from the
    // target. An error or an empty reply gives an empty map.
    QVariantMap properties()
    {
        const QDBusMessage reply = send(methodCall(QStringLiteral("GetAll"), {kRemoteInterface},
                                                   QStringLiteral("org.freedesktop.DBus.Properties")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
        return qdbus_cast<QVariantMap>(reply.arguments().front());
    }

    // Every signal sent before now has reached the client: the bus keeps
    // one sender's messages in order, so a reply from the same sender
    // comes after them.
    void drainSignals()
    {
        send(methodCall(QStringLiteral("Ping"), {}, QStringLiteral("org.freedesktop.DBus.Peer")));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run under dbus-run-session");
        // A second connection from this process, beside the shared session bus one. If service and
        // client used the same connection, Qt would hand calls over inside the process, without
        // the daemon between.
        m_client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("test-client"));
        QVERIFY(m_client.isConnected());
    }

    // Builds target, service and log anew for a test row, so row is 0 and both the call list and
    // the log are empty at its start. The log is connected last, after the service has its target.
    void init()
    {
        m_target = std::make_unique<FakeTarget>();
        m_service = std::make_unique<RemoteService>();
        QCOMPARE(m_service->claim(), RemoteService::Claim::Claimed);
        m_service->setTarget(m_target.get());
        m_log = std::make_unique<SignalLog>();
        QVERIFY(m_client.connect(kRemoteService, kRemotePath,
                                 QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), m_log.get(),
                                 SLOT(changed(QString, QVariantMap, QStringList))));
    }

    void cleanup()
    {
        // Undoes the connect() of init() with the same arguments while the log still exists; then
        // the service goes before the target it was given.
        m_client.disconnect(kRemoteService, kRemotePath, QStringLiteral("org.freedesktop.DBus.Properties"),
                            QStringLiteral("PropertiesChanged"), m_log.get(),
                            SLOT(changed(QString, QVariantMap, QStringList)));
        m_service.reset();
        m_target.reset();
        m_log.reset();
    }

    // Runs before, then call. An empty refusal means a reply is expected, otherwise it is the
    // exact error text. property is then read back and compared with value, for a refusal to show
    // that the old value stands.
    void calls_data()
    {
        QTest::addColumn<QList<Call>>("before");
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("refusal"); // empty: carried out
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");

        const Call reset{QStringLiteral("Reset"), {12, 1}};
        const Call forward{QStringLiteral("Forward"), {}};
        QTest::newRow("reset") << QList<Call>{} << reset << QString() << "StopName" << QVariant("停留所1");
        QTest::newRow("reset shows the section's row")
            << QList<Call>{} << Call{QStringLiteral("Reset"), {12, 3}} << QString() << "Row" << QVariant(3);
        // The earlier reset sets route 12, so reading "12" afterwards shows that the refused route
        // 7 left it alone.
        QTest::newRow("reset of a route without data")
            << QList<Call>{reset} << Call{QStringLiteral("Reset"), {7, 1}} << FakeTarget::kNoRoute << "Route"
            << QVariant("12");
        // Section 5 lies within what the service lets through but is too large for the fake's five
        // stops, so this refusal is the target's; 301 in badArguments_data() is stopped earlier.
        QTest::newRow("reset beyond the route")
            << QList<Call>{reset} << Call{QStringLiteral("Reset"), {12, 5}} << FakeTarget::kSectionTooLarge
            << "Row" << QVariant(1);
        QTest::newRow("forward") << QList<Call>{reset} << forward << QString() << "Row" << QVariant(2);
        QTest::newRow("forward before a reset")
            << QList<Call>{} << forward << FakeTarget::kNotReset << "Row" << QVariant(0);
        // Rows go 1, 2, 3 and back to 2; ending on 2 and not on 1 keeps the result apart from a
        // fresh reset.
        QTest::newRow("back") << QList<Call>{reset, forward, forward} << Call{QStringLiteral("Back"), {}}
                              << QString() << "Row" << QVariant(2);
        QTest::newRow("back at the first stop") << QList<Call>{reset} << Call{QStringLiteral("Back"), {}}
                                                << FakeTarget::kAtEnd << "Row" << QVariant(1);
        QTest::newRow("display clear")
            << QList<Call>{reset} << Call{QStringLiteral("SetDisplayCleared"), {true}} << QString()
            << "DisplayCleared" << QVariant(true);
        QTest::newRow("display clear before a reset")
            << QList<Call>{} << Call{QStringLiteral("SetDisplayCleared"), {true}} << FakeTarget::kNotReset
            << "DisplayCleared" << QVariant(false);
        QTest::newRow("backlight on2") << QList<Call>{} << Call{QStringLiteral("SetBacklight"), {"on2"}}
                                       << QString() << "Backlight" << QVariant("on2");
        QTest::newRow("late night") << QList<Call>{} << Call{QStringLiteral("SetLateNight"), {true}}
                                    << QString() << "LateNight" << QVariant(true);
        QTest::newRow("preview") << QList<Call>{} << Call{QStringLiteral("SetPreviewShown"), {true}}
                                 << QString() << "PreviewShown" << QVariant(true);
        QTest::newRow("tape refused") << QList<Call>{reset} << Call{QStringLiteral("TapeNext"), {}}
                                      << FakeTarget::kTapeOff << "TapeIndex" << QVariant(0);
        // 60.0 and not 60, because the C++ type picks the D-Bus type and the speed travels as a
        // double.
        const Call timetable{QStringLiteral("SetFollow"), {"timetable", 60.0}};
        QTest::newRow("follow the timetable")
            << QList<Call>{} << timetable << QString() << "Follow"
            << QVariant(R"({"mode":"timetable","speed":60,"state":"unavailable"})");
        QTest::newRow("follow gpsd elsewhere")
            << QList<Call>{} << Call{QStringLiteral("SetFollow"), {"gpsd://[::1]:3000", 1.0}} << QString()
            << "Follow" << QVariant(R"({"mode":"gpsd","speed":1,"state":"unavailable"})");
        QTest::newRow("follow off") << QList<Call>{timetable}
                                    << Call{QStringLiteral("SetFollow"), {"off", 1.0}} << QString()
                                    << "Follow" << QVariant(QString());
    }

    // Each call's reply, or its refusal with the panel's message and
    // nothing changed.
    void calls()
    {
        QFETCH(QList<Call>, before);
        QFETCH(Call, call);
        QFETCH(QString, refusal);
        QFETCH(QString, property);
        QFETCH(QVariant, value);

        for (const Call& c : before)
            QCOMPARE(send(c).type(), QDBusMessage::ReplyMessage);
        const RemoteState was = m_target->state();
        // The log is cleared only once the signals of the setup calls are in; a late one would
        // count against the call under test.
        drainSignals();
        m_log->changes.clear();

        const QDBusMessage reply = send(call);
        if (refusal.isEmpty()) {
            QCOMPARE(reply.type(), QDBusMessage::ReplyMessage);
        } else {
            QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
            QCOMPARE(reply.errorName(), kRemoteRefused);
            QCOMPARE(reply.errorMessage(), refusal);
            QCOMPARE(m_target->state(), was);
            // A zero count means something only after the drain, since a signal might still be
            // under way when the error arrives.
            drainSignals();
            QCOMPARE(m_log->changes.size(), 0);
        }
        QCOMPARE(properties().value(property), value);
    }

    // Two error names are expected. UnknownMethod is for arguments whose types or number fit no
    // method, such as a text route or a missing section. kRemoteInvalidArgs is for values of the
    // right type that are not accepted, and also for extra arguments to Forward and TapeStop,
    // which take none.
    void badArguments_data()
    {
        QTest::addColumn<Call>("call");
        QTest::addColumn<QString>("error");

        const QString invalid = kRemoteInvalidArgs;
        const QString unknown = QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        QTest::newRow("negative route") << Call{QStringLiteral("Reset"), {-1, 1}} << invalid;
        QTest::newRow("six-digit route") << Call{QStringLiteral("Reset"), {100000, 1}} << invalid;
        // Just below the range and, with 301, just above it: sections run from 1 to 300.
        QTest::newRow("section 0") << Call{QStringLiteral("Reset"), {12, 0}} << invalid;
        QTest::newRow("section 301") << Call{QStringLiteral("Reset"), {12, 301}} << invalid;
        QTest::newRow("backlight on3") << Call{QStringLiteral("SetBacklight"), {"on3"}} << invalid;
        QTest::newRow("backlight empty") << Call{QStringLiteral("SetBacklight"), {""}} << invalid;
        QTest::newRow("backlight upper case") << Call{QStringLiteral("SetBacklight"), {"ON1"}} << invalid;
        QTest::newRow("route as text") << Call{QStringLiteral("Reset"), {"12", "1"}} << unknown;
        // D-Bus keeps int32 and uint32 apart, so even 12u is a type that Reset does not take.
        QTest::newRow("route unsigned") << Call{QStringLiteral("Reset"), {12u, 1u}} << unknown;
        QTest::newRow("reset without section") << Call{QStringLiteral("Reset"), {12}} << unknown;
        QTest::newRow("forward with an argument") << Call{QStringLiteral("Forward"), {1}} << invalid;
        QTest::newRow("tape stop with an argument") << Call{QStringLiteral("TapeStop"), {"now"}} << invalid;
        QTest::newRow("late night as text") << Call{QStringLiteral("SetLateNight"), {"yes"}} << unknown;
        QTest::newRow("clear as a number") << Call{QStringLiteral("SetDisplayCleared"), {1}} << unknown;
        QTest::newRow("backlight as a number") << Call{QStringLiteral("SetBacklight"), {1}} << unknown;
        QTest::newRow("follow a web address")
            << Call{QStringLiteral("SetFollow"), {"http://h", 1.0}} << invalid;
        QTest::newRow("follow gpsd with options")
            << Call{QStringLiteral("SetFollow"), {"gpsd://h;rm", 1.0}} << invalid;
        QTest::newRow("follow at speed 0")
            << Call{QStringLiteral("SetFollow"), {"timetable", 0.0}} << invalid;
        // NaN compares false with every number, so a check written as speed <= 0 would let it
        // pass; the row demands that it is caught.
        QTest::newRow("follow at speed NaN")
            << Call{QStringLiteral("SetFollow"), {"timetable", qQNaN()}} << invalid;
        QTest::newRow("follow speed as text")
            << Call{QStringLiteral("SetFollow"), {"timetable", "60"}} << unknown;
        QTest::newRow("follow without speed") << Call{QStringLiteral("SetFollow"), {"timetable"}} << unknown;
        QTest::newRow("no such method") << Call{QStringLiteral("Open"), {"/etc/passwd"}} << unknown;
    }

    // Refused before the target sees them, with nothing changed and no signal.
    void badArguments()
    {
        QFETCH(Call, call);
        QFETCH(QString, error);

        // Starts from row 2 and not from an untouched target, so a call that slipped through has a
        // state to disturb.
        QCOMPARE(send(Call{QStringLiteral("Reset"), {12, 2}}).type(), QDBusMessage::ReplyMessage);
        const RemoteState was = m_target->state();
        // Unlike a refusal in calls(), which the target records, the call here must leave the
        // count alone.
        const qsizetype received = m_target->received.size();
        drainSignals();
        m_log->changes.clear();

        const QDBusMessage reply = send(call);
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(reply.errorName(), error);
        drainSignals();
        QCOMPARE(m_target->received.size(), received);
        QCOMPARE(m_target->state(), was);
        QCOMPARE(m_log->changes.size(), 0);
    }

    void propertiesAreReadOnly()
    {
        // Set takes interface, name and a variant; the QDBusVariant wrapper sends the 3 as a
        // variant instead of a bare int.
        const QDBusMessage reply =
            send(methodCall(QStringLiteral("Set"),
                            {kRemoteInterface, QStringLiteral("Row"), QVariant::fromValue(QDBusVariant(3))},
                            QStringLiteral("org.freedesktop.DBus.Properties")));
        QCOMPARE(reply.type(), QDBusMessage::ErrorMessage);
        QCOMPARE(properties().value(QStringLiteral("Row")), QVariant(0));
    }

    void propertyTypes()
    {
        QCOMPARE(send(Call{QStringLiteral("Reset"), {12, 2}}).type(), QDBusMessage::ReplyMessage);
        const QVariantMap all = properties();
        // A property added to or removed from the interface changes this count.
        QCOMPARE(all.size(), 13);
        // Following is off: its text is empty, still a string.
        QCOMPARE(all.value(QStringLiteral("Follow")), QVariant(QString()));
        const QStringList fares = all.value(QStringLiteral("Fares")).toStringList();
        // The list has one entry per slot whatever the row; a blank slot is an empty string, where
        // q58ctl status prints null.
        QCOMPARE(fares.size(), kRemoteSlots);
        QCOMPARE(fares[0], QStringLiteral("110"));
        QCOMPARE(fares[1], QStringLiteral("120"));
        QCOMPARE(fares[2], QString());
        QCOMPARE(all.value(QStringLiteral("Route")), QVariant(QStringLiteral("12")));
        QCOMPARE(all.value(QStringLiteral("Backlight")), QVariant(QStringLiteral("off")));
    }

    // One signal per frame with all that changed in it; none for a frame
    // with nothing new.
    void oneSignalPerFrame()
    {
        QCOMPARE(send(Call{QStringLiteral("Reset"), {12, 1}}).type(), QDBusMessage::ReplyMessage);
        drainSignals();
        // The lamp test, then the first stop.
        QCOMPARE(m_log->changes.size(), 2);
        QCOMPARE(m_log->changes[0].value(QStringLiteral("Fares")).toStringList().count(QStringLiteral("888")),
                 kRemoteSlots);
        QCOMPARE(m_log->changes[1].value(QStringLiteral("StopName")), QVariant(QStringLiteral("停留所1")));

        m_log->changes.clear();
        QCOMPARE(send(Call{QStringLiteral("Forward"), {}}).type(), QDBusMessage::ReplyMessage);
        // The reply came after its frame's signal.
        QCOMPARE(m_log->changes.size(), 1);
        // Holds the changes between two frames, not the whole state: from row 1 to 2 the row, name
        // and fares differ, the route does not. A client has to merge such maps to keep a full
        // picture.
        const QVariantMap step = m_log->changes[0];
        QCOMPARE(step.value(QStringLiteral("Row")), QVariant(2));
        QCOMPARE(step.value(QStringLiteral("StopName")), QVariant(QStringLiteral("停留所2")));
        QCOMPARE(step.value(QStringLiteral("Fares")).toStringList().mid(0, 3),
                 (QStringList{QStringLiteral("110"), QStringLiteral("120"), QString()}));
        QVERIFY(!step.contains(QStringLiteral("Route")));

        m_log->changes.clear();
        m_target->repeatFrame();
        drainSignals();
        QCOMPARE(m_log->changes.size(), 0);
    }

    // Calls sent without waiting are carried out one at a time, in order,
    // the reset's lamp test included.
    void queuedCallsRunInOrder()
    {
        // Five calls leave at once, while the reset holds the fake for its 20 ms lamp test. A
        // Forward run in that gap would find row 0 and be refused.
        QList<QDBusPendingCall> calls;
        calls.append(m_client.asyncCall(methodCall(QStringLiteral("Reset"), {12, 1})));
        for (int i = 0; i < 3; ++i)
            calls.append(m_client.asyncCall(methodCall(QStringLiteral("Forward"), {})));
        calls.append(m_client.asyncCall(methodCall(QStringLiteral("Back"), {})));
        for (const QDBusPendingCall& call : calls) {
            QVERIFY(finish(call));
            QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        }
        // The reset gives row 1, three steps lead to 4, and one back to 3.
        QCOMPARE(m_target->state().row, 3);
        QCOMPARE(m_target->received.size(), 5);
        QCOMPARE(m_target->received.front().verb, RemoteVerb::Reset);
        QCOMPARE(m_target->received.back().verb, RemoteVerb::Back);
    }

    // Past the bound a call is refused at once, while those before it wait
    // their turn behind a long reset and are all carried out.
    void waitingCallsAreBounded()
    {
        // Long enough for the queue to fill and the refusal to come back while the reset still
        // runs, yet well under the 10 s limit of finish().
        m_target->lampTestMs = 1500;
        const QDBusPendingCall reset = m_client.asyncCall(methodCall(QStringLiteral("Reset"), {12, 1}));
        QTRY_COMPARE(m_target->received.size(), 1); // running, no longer waiting
        QList<QDBusPendingCall> waiting;
        for (int i = 0; i < RemoteService::kWaitingPerClient; ++i)
            waiting.append(m_client.asyncCall(methodCall(QStringLiteral("SetLateNight"), {i % 2 == 0})));
        // One more than the bound: the waiting calls fill it exactly, and the running reset does
        // not count.
        const QDBusPendingCall refused = m_client.asyncCall(methodCall(QStringLiteral("Forward"), {}));
        QVERIFY(finish(refused));
        QCOMPARE(refused.reply().errorName(), kRemoteBusy);
        QVERIFY2(refused.reply().errorMessage().contains(QString::number(RemoteService::kWaitingPerClient)),
                 qPrintable(refused.reply().errorMessage()));
        QVERIFY(!reset.isFinished()); // refused before the reset had ended

        QVERIFY(finish(reset));
        for (const QDBusPendingCall& call : waiting) {
            QVERIFY(finish(call));
            QVERIFY2(!call.isError(), qPrintable(call.error().message()));
        }
        // The reset and the waiting calls; the refused Forward is not among them, as it never got
        // to the target.
        QCOMPARE(m_target->received.size(), 1 + RemoteService::kWaitingPerClient);
        // Once they have run, the client may queue again.
        QCOMPARE(send(Call{QStringLiteral("Forward"), {}}).type(), QDBusMessage::ReplyMessage);
    }

    // A client that leaves the bus takes its waiting calls with it, whether
    // it leaves while they wait or at once after sending them: the one
    // running ends, the others never run.
    void leavingClientsCallsAreDropped_data()
    {
        QTest::addColumn<bool>("atOnce");
        QTest::newRow("while they wait") << false;
        QTest::newRow("at once") << true;
    }
    void leavingClientsCallsAreDropped()
    {
        QFETCH(bool, atOnce);
        // Keeps the reset running while the client goes, so that its Forward calls are still
        // waiting.
        m_target->lampTestMs = 500;
        const QString name = QStringLiteral("leaving");
        {
            // QDBusConnection objects share the connection they name. This scope drops the local
            // one before disconnectFromBus(), as the link closes with the last of them.
            QDBusConnection leaving = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
            QVERIFY(leaving.isConnected());
            leaving.asyncCall(methodCall(QStringLiteral("Reset"), {12, 1}));
            for (int i = 0; i < 20; ++i)
                leaving.asyncCall(methodCall(QStringLiteral("Forward"), {}));
            // The calls are on their way before the client leaves.
            QDBusMessage ping = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
            QCOMPARE(leaving.call(ping).type(), QDBusMessage::ReplyMessage);
            // The blocking ping ran none of this thread's events, so the service has not yet taken
            // up a call. Turning the loop here lets the reset start; the row "at once" skips that
            // and has the client gone before the first call is looked at.
            if (!atOnce) QTRY_COMPARE(m_target->received.size(), 1);
        }
        QDBusConnection::disconnectFromBus(name);
        // Behind the reset, if it ran: this call runs as soon as it has ended.
        send(Call{QStringLiteral("Back"), {}});
        // Back is refused in both rows, at row 1 or before a reset, so its reply is not checked:
        // what counts is that it arrived, and last.
        QVERIFY(!m_target->received.isEmpty());
        QCOMPARE(m_target->received.back().verb, RemoteVerb::Back);
        for (const RemoteCommand& c : m_target->received)
            QVERIFY(c.verb != RemoteVerb::Forward);
    }

    // An argument quoted in an error comes back cut, however long.
    void echoedArgumentsAreCut()
    {
        // 1 << 20 is 1048576 characters, against a message that must stay under 100.
        const QString huge(1 << 20, u'x');
        const QDBusMessage reply = send(Call{QStringLiteral("SetBacklight"), {huge}});
        QCOMPARE(reply.errorName(), kRemoteInvalidArgs);
        QVERIFY2(reply.errorMessage().size() < 100, qPrintable(reply.errorMessage().left(200)));
        QVERIFY(reply.errorMessage().contains(QStringLiteral("xxx...")));
    }

    // A second emulator finds the name taken and has the first raise its
    // windows.
    void oneInstance()
    {
        // The name is owned by a connection, so a rival needs one of its own to find it taken.
        QDBusConnection second =
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
        {
            RemoteService other(second);
            QCOMPARE(other.claim(), RemoteService::Claim::AnotherRunning);
            QVERIFY(RemoteService::raiseRunning(second));
            // Already counted when raiseRunning() returns, with no wait in between: the call has
            // been carried out by then.
            QCOMPARE(m_target->raised, 1);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("second"));
        // An empty name refers to no connection, which plays the part of a machine without a
        // session bus.
        QCOMPARE(RemoteService(QDBusConnection(QString())).claim(), RemoteService::Claim::NoBus);
    }
};

QTEST_GUILESS_MAIN(TestRemoteService)
#include "test_remoteservice.moc"
