/*
 * Reports the trip's row changes to following and counts requested steps until the trip takes
 * them.
 */
#include "app/TripFollowTarget.h"

#include "trip/TripSession.h"

namespace q58 {

TripFollowTarget::TripFollowTarget(TripSession& trip, QObject* parent)
    : FollowTarget(parent), m_trip(trip), m_row(trip.state().row)
{
    connect(&trip, &TripSession::frameChanged, this, [this] {
        // A frame may change while its row stays; such changes are not passed on.
        if (m_trip.state().row == m_row) return;
        m_row = m_trip.state().row;
        Q_EMIT rowChanged(m_row);
    });
    // After the command has ended, not inside its last signal.
    connect(&trip, &TripSession::commandEnded, this, &TripFollowTarget::drain, Qt::QueuedConnection);
}

int TripFollowTarget::row() const
{
    return m_trip.state().row;
}

int TripFollowTarget::rows() const
{
    return m_trip.state().loadedRows;
}

void TripFollowTarget::stepOn()
{
    ++m_waiting;
    drain();
}

void TripFollowTarget::drain()
{
    // A step not taken stays counted for the next drain: of 2 waiting, one taken leaves 1.
    while (m_waiting > 0 && m_trip.followStep())
        --m_waiting;
}

} // namespace q58
