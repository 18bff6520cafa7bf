/*
 * Reads fixes from gpsd on a worker thread and passes them to the thread of the source object. The
 * worker loops over connections, pausing between them, and reaches the source only through a
 * shared block that holds the stop flag, the owner pointer and its mutex. Reports are queued on
 * the owner while that pointer is set; the destructor clears it before stopping the worker.
 */
#include "follow/GpsdSource.h"

#include <QMutex>
#include <QMutexLocker>

#include <gps.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <future>
#include <thread>

namespace q58::follow {

// What the worker and the source share; it outlives either.
struct GpsdSource::Shared
{
    std::atomic<bool> stop{false};
    QMutex mutex;
    GpsdSource* owner = nullptr; // null once the source is gone
    std::thread worker;
    std::future<void> finished;

    // Runs f(owner) on the owner's thread, if the owner is still there.
    template <typename F> void post(F f)
    {
        // The lock is held until the call is queued, so the owner cannot be destroyed between the
        // check and its use. Qt drops calls still queued for an object that is deleted.
        const QMutexLocker lock(&mutex);
        if (owner)
            QMetaObject::invokeMethod(
                owner, [o = owner, f] { f(*o); }, Qt::QueuedConnection);
    }

    // Sleeps up to ms, waking early when asked to stop.
    void pause(int ms) const
    {
        for (int waited = 0; waited < ms && !stop; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
};

namespace {

// One connection: reads reports until the daemon goes or the source stops.
template <typename S> void follow(S& shared, const QByteArray& host, const QByteArray& port)
{
    gps_data_t data;
    std::memset(&data, 0, sizeof data);
    if (gps_open(host.constData(), port.constData(), &data) != 0) {
        const QString why = QString::fromLocal8Bit(gps_errstr(errno));
        shared.post([why](GpsdSource& o) { Q_EMIT o.connectionChanged(false, why); });
        return;
    }
    gps_stream(&data, WATCH_ENABLE | WATCH_JSON, nullptr);
    shared.post([](GpsdSource& o) { Q_EMIT o.connectionChanged(true, QString()); });
    while (!shared.stop) {
        // Waits at most 250000 microseconds, so the stop flag is seen even when gpsd is silent.
        if (!gps_waiting(&data, 250'000)) continue;
        // Cleared so that flags left from an earlier report do not vouch for this one.
        data.set = 0;
        if (gps_read(&data, nullptr, 0) == -1) break;
        const bool placed = (data.set & LATLON_SET) && data.fix.mode >= MODE_2D &&
                            std::isfinite(data.fix.latitude) && std::isfinite(data.fix.longitude);
        if (!placed) continue;
        const double lat = data.fix.latitude;
        const double lon = data.fix.longitude;
        // Seconds are widened before multiplying: 1700000000 s and 250000000 ns give 1700000000250
        // ms.
        const qint64 timeMs = (data.set & TIME_SET) ? qint64(data.fix.time.tv_sec) * 1000 +
                                                          qint64(data.fix.time.tv_nsec / 1'000'000)
                                                    : 0;
        shared.post([lat, lon, timeMs](GpsdSource& o) { Q_EMIT o.fixed(lat, lon, timeMs); });
    }
    gps_stream(&data, WATCH_DISABLE, nullptr);
    gps_close(&data);
    if (!shared.stop)
        shared.post([](GpsdSource& o) {
            Q_EMIT o.connectionChanged(false, QStringLiteral("gpsd closed the connection"));
        });
}

} // namespace

GpsdSource::GpsdSource(QString host, QString port, QObject* parent)
    : PositionSource(parent), shared_(std::make_shared<Shared>()), host_(std::move(host)),
      port_(std::move(port))
{
    shared_->owner = this;
}

GpsdSource::~GpsdSource()
{
    {
        const QMutexLocker lock(&shared_->mutex);
        shared_->owner = nullptr;
    }
    shared_->stop = true;
    if (!shared_->worker.joinable()) return;
    // A thread's join has no time limit, so the future is waited on instead. A worker that has not
    // finished within a second is detached and keeps the shared block alive through its own
    // pointer.
    if (shared_->finished.wait_for(std::chrono::seconds(1)) == std::future_status::ready)
        shared_->worker.join();
    else
        shared_->worker.detach();
}

void GpsdSource::start()
{
    // A second call does nothing while a worker is held.
    if (shared_->worker.joinable()) return;
    std::promise<void> done;
    shared_->finished = done.get_future();
    // Host and port are copied in as UTF-8, so the worker touches no member of the source, which
    // may be gone before it.
    shared_->worker = std::thread(
        [shared = shared_, host = host_.toUtf8(), port = port_.toUtf8(), done = std::move(done)]() mutable {
            while (!shared->stop) {
                follow(*shared, host, port);
                shared->pause(2000);
            }
            done.set_value();
        });
}

} // namespace q58::follow
