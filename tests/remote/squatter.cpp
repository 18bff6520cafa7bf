// For the whole-program check: holds the emulator's name on the session bus
// and never answers a call (no event loop ever runs). Prints "holding" once
// the name is its own. Usage: remote_squatter
#include "remote/core/RemoteNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerService(q58::kRemoteService)) return 2;
    std::puts("holding");
    std::fflush(stdout);
    for (;;)
        ::pause();
}
