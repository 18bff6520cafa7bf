#pragma once
// Whether the session bus answers at all, asked within a time limit before
// Qt's own connection is made: that one waits without end for a bus that
// accepts connections but never answers (a stopped daemon, a dead socket),
// and cannot be given up once started.
#include <QString>

namespace q58 {

enum class BusAnswer {
    Answers, // it took part in the greeting
    Silent,  // it took the connection but said nothing in time
    Absent,  // nothing there to connect to
    Unknown, // an address this probe does not try: Qt's connection decides
};

// The address a client of the session bus uses: DBUS_SESSION_BUS_ADDRESS,
// or the bus socket in the run-time folder; empty when neither is there.
QString sessionBusAddress();

// Connects to the sockets of address in turn, as a client does, and starts
// the greeting every client starts with on the first that takes the
// connection; timeoutMs bounds the whole.
BusAnswer probeBus(const QString& address, int timeoutMs);

inline BusAnswer probeSessionBus(int timeoutMs)
{
    return probeBus(sessionBusAddress(), timeoutMs);
}

} // namespace q58
