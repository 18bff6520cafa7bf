#pragma once
// Positions from gpsd, the system's GPS daemon, through its client library.
// The library's calls block (connecting, reading), so they run on a worker
// thread of their own; fixes arrive as queued signals on the thread that
// made the source. A lost or absent daemon is retried every two seconds.
#include <QObject>
#include <QString>

#include <memory>

namespace q58::follow {

class GpsdSource : public QObject
{
    Q_OBJECT
public:
    GpsdSource(QString host, QString port, QObject* parent = nullptr);
    // Stops the worker. One stuck connecting to an unreachable host is left
    // to end by itself: quitting never waits on the network.
    ~GpsdSource() override;

    void start();

Q_SIGNALS:
    // A fix with at least a position (2D or 3D), and the receiver's time of
    // it in milliseconds since the epoch (0 when the report has none).
    void fixed(double lat, double lon, qint64 timeMs);
    // Connected to the daemon, or not (with the reason).
    void connectionChanged(bool connected, const QString& message);

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QString host_;
    QString port_;
};

} // namespace q58::follow
