#pragma once
// Positions from gpsd, the system's GPS daemon, through its client library.
// The library's calls block (connecting, reading), so they run on a worker
// thread of their own; fixes arrive as queued signals on the thread that
// made the source. A lost or absent daemon is retried every two seconds.
#include "follow/PositionSource.h"

#include <memory>

namespace q58::follow {

class GpsdSource final : public PositionSource
{
    Q_OBJECT
public:
    GpsdSource(QString host, QString port, QObject* parent = nullptr);
    // Stops the worker and joins it (it looks at its stop flag at least
    // every quarter second). One stuck connecting to an unreachable host is left
    // to end by itself: quitting never waits on the network.
    ~GpsdSource() override;

    void start() override;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QString host_;
    QString port_;
};

} // namespace q58::follow
