#pragma once
// Where the bus's positions come from (gpsd, or a test's own source): fixes
// and the state of the connection, as signals on the thread that made it.
// Deleting a source stops it.
#include <QObject>
#include <QString>

namespace q58::follow {

class PositionSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start() = 0;

Q_SIGNALS:
    // A fix with at least a position (2D or 3D), and the receiver's time of
    // it in milliseconds since the epoch (0 when the report has none).
    void fixed(double lat, double lon, qint64 timeMs);
    // Connected to the daemon, or not (with the reason).
    void connectionChanged(bool connected, const QString& message);
};

} // namespace q58::follow
