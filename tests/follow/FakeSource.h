#pragma once
// A position source that tests drive by hand; a list of the ones a
// Following made, null once it has deleted them.
#include "FakeTrip.h"
#include "follow/Following.h"

#include <QList>
#include <QPointer>

namespace q58::follow {

class FakeSource final : public PositionSource
{
public:
    FakeSource(QString host, QString port) : host(std::move(host)), port(std::move(port)) {}
    void start() override { started = true; }
    // A fix t seconds into the drive, x metres east of the first stop.
    void fixAt(int t, double x)
    {
        const GeoPoint p = east(x);
        Q_EMIT fixed(p.lat, p.lon, 1'700'000'000'000 + qint64(t) * 1000);
    }

    const QString host;
    const QString port;
    bool started = false;
};

using FakeSources = QList<QPointer<FakeSource>>;

inline void makeFakeSources(Following& following, FakeSources& made)
{
    following.setSourceMaker([&made](const QString& host, const QString& port) {
        auto source = std::make_unique<FakeSource>(host, port);
        made << source.get();
        return source;
    });
}

} // namespace q58::follow
