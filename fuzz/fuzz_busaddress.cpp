// Bus addresses from the environment: any text gives sockets without a
// fault, each with a name that fits nothing but what the text held, and an
// address made of one socket's path reads back as that socket.
#include "remote/core/BusAddress.h"

#include <cstdint>
#include <cstdlib>

using namespace q58;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

QString escapedAll(const QByteArray& name)
{
    QString out;
    for (const char c : name)
        out += QStringLiteral("%%1").arg(uint(uint8_t(c)), 2, 16, QLatin1Char('0'));
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString address = QString::fromUtf8(bytes);
    const BusSockets found = busSockets(address);
    check(found.sockets.size() <= address.count(u';') + 1);
    for (const BusSocket& socket : found.sockets) {
        check(!socket.name.isEmpty());
        const BusSockets again =
            busSockets((socket.abstract ? QStringLiteral("unix:abstract=") : QStringLiteral("unix:path=")) +
                       escapedAll(socket.name));
        check(again.sockets.size() == 1 && !again.others);
        check(again.sockets.front() == socket);
    }
    return 0;
}
