/*
 * Splits a bus address into its entries and picks out those that name one Unix socket, in the
 * order given. busSockets passes each chosen value through unescaped; an entry that does not yield
 * a single socket only sets others, so one bad entry does not spoil the rest.
 */
#include "remote/core/BusAddress.h"

#include <optional>

namespace q58 {
namespace {

// %XX escapes undone; nothing for a broken escape.
std::optional<QByteArray> unescaped(const QString& value)
{
    const QByteArray bytes = value.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '%') {
            out.append(bytes[i]);
            continue;
        }
        // Both hex digits must still lie within the bytes: "%2F" becomes "/", while "%2" at the
        // end is a broken escape.
        if (i + 2 >= bytes.size()) return std::nullopt;
        bool ok = false;
        const int code = bytes.mid(i + 1, 2).toInt(&ok, 16);
        if (!ok) return std::nullopt;
        out.append(char(code));
        i += 2;
    }
    return out;
}

} // namespace

BusSockets busSockets(const QString& address)
{
    BusSockets found;
    for (const QString& entry : address.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype colon = entry.indexOf(u':');
        if (colon < 0 || entry.left(colon) != QLatin1String("unix")) {
            found.others = true;
            continue;
        }
        std::optional<BusSocket> socket;
        bool unread = false;
        for (const QString& pair : entry.mid(colon + 1).split(u',', Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(u'=');
            const QString key = pair.left(equals);
            // Other keys, such as guid, are passed over and do not make the entry unreadable.
            if (equals < 0 || (key != QLatin1String("path") && key != QLatin1String("abstract"))) continue;
            const std::optional<QByteArray> name = unescaped(pair.mid(equals + 1));
            // An entry may name one socket: a second path or abstract key makes it unread, even
            // after a good first one.
            if (!name || name->isEmpty() || socket) {
                unread = true;
                break;
            }
            socket = BusSocket{*name, key == QLatin1String("abstract")};
        }
        if (socket && !unread)
            found.sockets.append(*socket);
        else
            found.others = true; // e.g. unix:dir=, which only a bus listens on
    }
    return found;
}

} // namespace q58
