// The web server on the real windows: a step sent as POST /api/forward to
// its state event at a client of /events; the CPU that 50 page clients
// (curl processes reading /events?frames=1) add while a long name scrolls;
// the memory over 10,000 steps while clients connect and leave; and the
// emulator's steps while 1,000 idle connections come at once.
#include "BenchTrip.h"
#include "app/RemotePanel.h"
#include "panel/FarePanel.h"
#include "web/WebServer.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

using q58::bench::Trip;

// The web server over the trip's windows, as the program wires it.
struct Served
{
    explicit Served(Trip& trip, q58::WebLimits limits = {})
        : target(new q58::RemotePanel(trip.windows().controlPanel(), trip.windows().farePanel()))
    {
        q58::FarePanel& panel = trip.windows().farePanel();
        q58::WebPolicy policy;
        policy.address.port = 0;
        policy.token = "bench";
        server = std::make_unique<q58::WebServer>(
            *target, [&panel] { return panel.image(); }, policy, limits);
        QObject::connect(&panel.panelImage(), &q58::FarePanelImage::changed, server.get(),
                         &q58::WebServer::pictureChanged);
        started = !server->start();
    }
    q58::RemotePanel* target; // the control panel's
    std::unique_ptr<q58::WebServer> server;
    bool started = false;
};

void waitFor(const std::function<bool()>& done, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

// The event loop as the program runs it, idle between events.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double rssMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A connection that sends one request and keeps what comes back.
struct Client
{
    Client(int port, const QByteArray& request)
    {
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        socket.write(request);
    }
    QByteArray take()
    {
        got += socket.readAll();
        return got;
    }
    QTcpSocket socket;
    QByteArray got;
};

QByteArray get(int port, const char* path)
{
    return "GET " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\n\r\n";
}

QByteArray post(int port, const char* path)
{
    return "POST " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nX-Q58-Control: 1\r\nContent-Length: 0\r\n\r\n";
}

void BM_WebStepToEvent(benchmark::State& state)
{
    Trip trip;
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    Served served(trip);
    if (!served.started) return state.SkipWithError("the server does not listen");
    const int port = served.server->port();
    Client watcher(port, get(port, "/events"));
    waitFor([&] { return watcher.take().contains("event: state"); });
    QTcpSocket control;
    control.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
    std::vector<double> samples;
    int step = 0;
    for (auto _ : state) {
        const qsizetype seen = watcher.take().count("event: state");
        control.readAll();
        QElapsedTimer clock;
        clock.start();
        control.write(post(port, step++ % 2 == 0 ? "/api/forward" : "/api/back"));
        waitFor([&] { return watcher.take().count("event: state") > seen; });
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(ms / 1e3);
        samples.push_back(ms);
        waitFor([&] { return control.bytesAvailable() > 0 || control.waitForReadyRead(0); });
    }
    std::sort(samples.begin(), samples.end());
    state.counters["median_ms"] = samples[samples.size() / 2];
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}
BENCHMARK(BM_WebStepToEvent)->Iterations(2000)->UseManualTime()->Unit(benchmark::kMillisecond);

// What 50 pages cost the emulator while the name scrolls: its own CPU
// (the clients are processes of their own) with them, less without.
void BM_Web50ClientsScrolling(benchmark::State& state)
{
    constexpr int kClients = 50;
    constexpr int kMeasureMs = 4000;
    Trip trip(QStringLiteral("とても長い名前の停留所で表示窓に収まらない"));
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    Served served(trip);
    if (!served.started) return state.SkipWithError("the server does not listen");
    const QString url = QStringLiteral("http://127.0.0.1:%1/events?frames=1").arg(served.server->port());
    for (auto _ : state) {
        runFor(500);
        double start = cpuSeconds();
        runFor(kMeasureMs);
        const double alone = cpuSeconds() - start;
        // Detached, so their pipes are not in this process's event loop.
        std::vector<qint64> clients;
        for (int i = 0; i < kClients; ++i) {
            qint64 pid = 0;
            QProcess::startDetached(QStringLiteral("curl"),
                                    {QStringLiteral("-s"), QStringLiteral("-N"), QStringLiteral("-o"),
                                     QStringLiteral("/dev/null"), QStringLiteral("--max-time"),
                                     QStringLiteral("60"), url},
                                    {}, &pid);
            if (pid > 0) clients.push_back(pid);
        }
        waitFor([&] { return served.server->openConnections() >= kClients; });
        if (served.server->openConnections() < kClients)
            return state.SkipWithError("the clients did not connect");
        runFor(500);
        start = cpuSeconds();
        runFor(kMeasureMs);
        const double with = cpuSeconds() - start;
        for (const qint64 pid : clients)
            kill(pid_t(pid), SIGTERM);
        waitFor([&] { return served.server->openConnections() == 0; });
        state.counters["alone_pct_of_core"] = alone / (kMeasureMs / 1e3) * 100;
        state.counters["added_pct_of_core"] = (with - alone) / (kMeasureMs / 1e3) * 100;
    }
}
BENCHMARK(BM_Web50ClientsScrolling)->Iterations(1)->Unit(benchmark::kMillisecond);

// 10,000 steps, each answered to its client; every 50 steps a page client
// connects and an earlier one leaves. RSS after the first 1,000 against the end.
void BM_WebStepsWithClientsComingAndGoing(benchmark::State& state)
{
    constexpr int kSteps = 10000;
    Trip trip;
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    Served served(trip);
    if (!served.started) return state.SkipWithError("the server does not listen");
    const int port = served.server->port();
    for (auto _ : state) {
        std::vector<std::unique_ptr<Client>> pages;
        QTcpSocket control;
        control.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        double warm = 0;
        for (int step = 0; step < kSteps; ++step) {
            if (step == 1000) warm = rssMb();
            if (step % 50 == 0) {
                pages.push_back(std::make_unique<Client>(port, get(port, "/events?frames=1")));
                if (pages.size() > 4) pages.erase(pages.begin());
            }
            QByteArray answer;
            control.write(post(port, step % 2 == 0 ? "/api/forward" : "/api/back"));
            waitFor([&] {
                answer += control.readAll();
                return answer.contains("\r\n\r\n{");
            });
            for (auto& page : pages)
                page->got.clear(), page->socket.readAll();
        }
        pages.clear();
        runFor(200);
        state.counters["rss_warm_mb"] = warm;
        state.counters["rss_growth_mb"] = rssMb() - warm;
    }
}
BENCHMARK(BM_WebStepsWithClientsComingAndGoing)->Iterations(1)->Unit(benchmark::kMillisecond);

// 1,000 connections that send nothing, at once: how many the server held,
// how long the emulator's steps took meanwhile, and how soon a real
// client was answered after them.
void BM_WebThousandIdleConnections(benchmark::State& state)
{
    constexpr int kIdle = 1000;
    Trip trip;
    if (!trip.ready()) return state.SkipWithError("cannot set up the trip");
    Served served(trip);
    if (!served.started) return state.SkipWithError("the server does not listen");
    const int port = served.server->port();
    q58::ControlPanel& ctl = trip.windows().controlPanel();
    for (auto _ : state) {
        std::vector<std::unique_ptr<QTcpSocket>> idle;
        for (int i = 0; i < kIdle; ++i) {
            idle.push_back(std::make_unique<QTcpSocket>());
            idle.back()->connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
        }
        int held = 0;
        double slowestStepMs = 0;
        QElapsedTimer clock;
        clock.start();
        for (int step = 0; step < 200; ++step) {
            QElapsedTimer one;
            one.start();
            step % 2 == 0 ? ctl.dataForwardButton->click() : ctl.dataBackButton->click();
            slowestStepMs = std::max(slowestStepMs, double(one.nsecsElapsed()) / 1e6);
            QCoreApplication::processEvents();
            held = std::max(held, served.server->openConnections());
        }
        // A client after them, closed at once while the cap is full, trying
        // again as a browser's event stream does: answered once the idle
        // ones have been let go.
        bool answered = false;
        while (!answered && clock.elapsed() < 30000) {
            Client late(port, get(port, "/state"));
            waitFor(
                [&] {
                    return late.take().contains("\r\n\r\n{") ||
                           late.socket.state() == QAbstractSocket::UnconnectedState;
                },
                1000);
            answered = late.got.contains("\r\n\r\n{");
            if (!answered) runFor(200);
        }
        state.counters["held_connections"] = held;
        state.counters["slowest_step_ms"] = slowestStepMs;
        state.counters["new_client_served_s"] = answered ? double(clock.elapsed()) / 1e3 : -1;
    }
}
BENCHMARK(BM_WebThousandIdleConnections)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

#include "QtBenchMain.h"
