// Load for the whole-program check: N calls alternating Forward and Back,
// sent as fast as the bus takes them without waiting for replies, at most
// WINDOW unanswered at a time (all N when not given), then every reply
// awaited. Prints what came back; exits 0 when every call was carried out.
// With --no-reply the calls are sent as wanting no reply, and it exits once
// the bus has taken them all; --no-reply-reset does the same with Reset(12, 1).
// Usage: remote_flood [--no-reply | --no-reply-reset] N [WINDOW]
#include "remote/core/RemoteNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

// A method call sent, not called, goes out wanting no reply.
int sendOnly(QDBusConnection& bus, int count, bool resets)
{
    for (int i = 0; i < count; ++i) {
        const QString method = resets       ? QStringLiteral("Reset")
                               : i % 2 == 0 ? QStringLiteral("Forward")
                                            : QStringLiteral("Back");
        QDBusMessage call = QDBusMessage::createMethodCall(q58::kRemoteService, q58::kRemotePath,
                                                           q58::kRemoteInterface, method);
        if (resets) call << 12 << 1;
        bus.send(call);
    }
    // Answered after everything sent before it has left.
    const QDBusMessage ping = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    const bool taken = bus.call(ping, QDBus::Block, 10 * 60 * 1000).type() == QDBusMessage::ReplyMessage;
    std::printf("sent %d wanting no reply\n", count);
    return taken ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const bool resets = argc > 1 && std::strcmp(argv[1], "--no-reply-reset") == 0;
    const bool noReply = resets || (argc > 1 && std::strcmp(argv[1], "--no-reply") == 0);
    const int first = noReply ? 2 : 1;
    const int count = argc > first ? std::atoi(argv[first]) : 0;
    const int window = argc > first + 1 ? std::atoi(argv[first + 1]) : count;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (count <= 0 || window <= 0 || !bus.isConnected()) return 2;
    if (noReply) return sendOnly(bus, count, resets);
    int sent = 0;
    int waiting = count;
    int refused = 0;
    QString firstError;
    QElapsedTimer clock;
    clock.start();
    double sentMs = 0;
    std::function<void()> sendOne = [&] {
        const QString method = sent % 2 == 0 ? QStringLiteral("Forward") : QStringLiteral("Back");
        ++sent;
        if (sent == count) sentMs = double(clock.nsecsElapsed()) / 1e6;
        const QDBusMessage call = QDBusMessage::createMethodCall(q58::kRemoteService, q58::kRemotePath,
                                                                 q58::kRemoteInterface, method);
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 10 * 60 * 1000), &app);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &app, [&, watcher] {
            if (watcher->isError()) {
                ++refused;
                if (firstError.isEmpty())
                    firstError = watcher->error().name() + u' ' + watcher->error().message();
            }
            watcher->deleteLater();
            if (sent < count) sendOne();
            if (--waiting == 0) app.quit();
        });
    };
    while (sent < std::min(count, window))
        sendOne();
    app.exec();
    std::printf("sent %d in %.0f ms, all answered in %.0f ms, %d errors %s\n", count, sentMs,
                double(clock.nsecsElapsed()) / 1e6, refused, firstError.toUtf8().constData());
    return refused == 0 ? 0 : 1;
}
