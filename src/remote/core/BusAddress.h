#pragma once
// The sockets a bus address names ("unix:path=/run/user/1000/bus",
// entries split by ";", values escaped with %XX), in the order a client
// tries them.
#include <QByteArray>
#include <QList>
#include <QString>

namespace q58 {

struct BusSocket
{
    QByteArray name;       // the file's path, or the abstract name
    bool abstract = false; // Linux's abstract socket names
    friend bool operator==(const BusSocket&, const BusSocket&) = default;
};

struct BusSockets
{
    QList<BusSocket> sockets;
    // An entry of another kind (tcp, launchd, autolaunch...) or one that
    // could not be read: the address may still reach a bus.
    bool others = false;
};

BusSockets busSockets(const QString& address);

} // namespace q58
