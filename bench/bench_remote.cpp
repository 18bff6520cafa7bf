// A data step given over the session bus, from the client's call to the
// frame's property signal reaching the client, beside the same step by a
// synthetic click on "データ送り" (to the panel showing it). Both on the real
// windows over a loaded route, on a private bus daemon of the benchmark's
// own. Medians and 99th percentiles in milliseconds.
#include "BenchTrip.h"
#include "app/AppWindows.h"
#include "app/ControlPanel.h"
#include "app/RemotePanel.h"
#include "platform/AppPaths.h"
#include "platform/Waits.h"
#include "remote/RemoteService.h"
#include "remote/core/RemoteNames.h"
#include "settings/OptionsStore.h"
#include "sound/AnnouncementTape.h"
#include "trip/TripSession.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusPendingCallWatcher>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// Two benchmarks time the same data step over one trip, first as a D-Bus call, then as a button
// click, and both hand their millisecond samples to one reporting helper. In the bus run, service
// and client share this thread, so waits have to keep the event loop turning or the call would
// never be served. Both runs alternate forward and back, which keeps 2000 steps around the
// starting stop instead of running along the route.
constexpr int kSteps = 2000;

// A session bus daemon for the run, so the benchmark needs no desktop.
class PrivateBus
{
public:
    // --nofork keeps the daemon as this QProcess's own child, so the destructor can end it. The
    // first printed line is the address; if nothing arrives within ten seconds the address stays
    // empty, which callers must test before connecting.
    PrivateBus()
    {
        m_daemon.start(
            QStringLiteral("dbus-daemon"),
            {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address")});
        if (m_daemon.waitForReadyRead(10000)) m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;
    const QString& address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

class SignalSeen final : public QObject
{
    Q_OBJECT
public:
    bool seen = false;
public Q_SLOTS:
    void changed(const QString&, const QVariantMap&, const QStringList&) { seen = true; }
};

// Takes the samples by value because it sorts them. The index is q times the count, capped at the
// last element: with 2000 samples the median is element 1000 and the 99th percentile element 1980,
// counted from zero.
void report(benchmark::State& state, std::vector<double> samplesMs)
{
    if (samplesMs.empty()) return;
    std::sort(samplesMs.begin(), samplesMs.end());
    const auto at = [&](double q) {
        return samplesMs[std::min(samplesMs.size() - 1, size_t(q * double(samplesMs.size())))];
    };
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
}

// Processes events between checks, since the condition is changed by slots and replies delivered
// on this thread. It has no time limit of its own and ends only when done() holds.
void waitFor(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

void BM_RemoteForward(benchmark::State& state)
{
    // Declared first so that it is destroyed last, after the trip and the service that use the
    // bus.
    const PrivateBus bus;
    if (bus.address().isEmpty()) return state.SkipWithError("no dbus-daemon to run a bus");
    const q58::bench::Trip trip;
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    // Two separately named connections, so that the call and the signal travel through the daemon
    // as they would between two programs.
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("bench-emulator"));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("bench-client"));
    {
        // The inner block ends the service and the signal receiver before their connections are
        // closed below.
        q58::RemoteService service(server);
        if (service.claim() != q58::RemoteService::Claim::Claimed) return state.SkipWithError("no bus name");
        service.setTarget(new q58::RemotePanel(trip.windows().controlPanel(), trip.windows().farePanel()));
        SignalSeen frames;
        // Subscribed before the first step, so that its signal cannot be missed.
        client.connect(q58::kRemoteService, q58::kRemotePath,
                       QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
                       &frames, SLOT(changed(QString, QVariantMap, QStringList)));
        std::vector<double> samples;
        samples.reserve(kSteps);
        int step = 0;
        for (auto _ : state) {
            const QString method = step++ % 2 == 0 ? QStringLiteral("Forward") : QStringLiteral("Back");
            // Cleared before the call, because the step before left it true and the wait would end
            // at once.
            frames.seen = false;
            QElapsedTimer clock;
            clock.start();
            // Asynchronous, because a blocking call would stop the event loop that the service on
            // this thread needs to answer.
            const QDBusPendingCallWatcher reply(client.asyncCall(QDBusMessage::createMethodCall(
                q58::kRemoteService, q58::kRemotePath, q58::kRemoteInterface, method)));
            waitFor([&] { return frames.seen; });
            const double ms = double(clock.nsecsElapsed()) / 1e6;
            // Manual time is given in seconds: 4 ms is passed as 0.004.
            state.SetIterationTime(ms / 1e3);
            samples.push_back(ms);
            // The reply is awaited after the clock has been read, so it is not in the sample, yet
            // each call is finished before the next begins.
            waitFor([&] { return reply.isFinished(); });
            if (reply.isError()) return state.SkipWithError(qPrintable(reply.error().message()));
        }
        report(state, std::move(samples));
    }
    // Dropping the names lets a repeated run open new connections; connectToBus returns the
    // existing one for a name still in use.
    QDBusConnection::disconnectFromBus(QStringLiteral("bench-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("bench-emulator"));
}
// The fixed count matches the reserved samples, and manual time makes the reported figure the
// signal's trip without the wait for the reply.
BENCHMARK(BM_RemoteForward)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

// A press and release on the button, as the window system delivers them.
void click(QPushButton& button)
{
    const QPointF at = QRectF(button.rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, button.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The last button argument is what is still held after the event, hence NoButton here, while
    // LeftButton remains the one that caused it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, button.mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    // sendEvent runs the handlers before returning, where a posted event would wait in the queue
    // and escape the caller's clock.
    QApplication::sendEvent(&button, &press);
    QApplication::sendEvent(&button, &release);
}

void BM_ClickForward(benchmark::State& state)
{
    const q58::bench::Trip trip;
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    q58::ControlPanel& ctl = trip.windows().controlPanel();
    ctl.show();
    std::vector<double> samples;
    samples.reserve(kSteps);
    int step = 0;
    for (auto _ : state) {
        QPushButton& button = *(step++ % 2 == 0 ? ctl.dataForwardButton : ctl.dataBackButton);
        QElapsedTimer clock;
        clock.start();
        click(button); // the step and the display update run inside the click
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
    }
    report(state, std::move(samples));
}
BENCHMARK(BM_ClickForward)->Iterations(kSteps)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
#include "bench_remote.moc"
