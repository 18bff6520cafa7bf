/*
 * Turns the --web argument into a host and port, and back into a URL authority. Parsing splits at
 * the last colon, checks the port and stores a literal as inet_ntop writes it, so the loopback and
 * wildcard tests can compare plain strings. The word localhost is kept as it is.
 */
#include "web/core/WebAddress.h"

#include <arpa/inet.h>
#include <array>
#include <cstring>

namespace q58 {
namespace {

WebAddressError fault(const QString& text)
{
    return {QStringLiteral("--web takes [ADDRESS:]PORT (a port 1..65535), not \"%1\"").arg(text)};
}

bool plainPort(const QString& text, int& port)
{
    // Five digits at most keep toInt from overflowing: 99999 converts, then fails the range check.
    if (text.isEmpty() || text.size() > 5) return false;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return false;
    port = text.toInt();
    return port >= 1 && port <= 65535;
}

// The literal in its one written form, or nothing when it is none.
QString canonical(const QString& host, bool v6)
{
    std::array<unsigned char, 16> bytes{};
    std::array<char, INET6_ADDRSTRLEN> text{};
    const int family = v6 ? AF_INET6 : AF_INET;
    const QByteArray latin = host.toLatin1();
    if (inet_pton(family, latin.constData(), bytes.data()) != 1) return {};
    if (!inet_ntop(family, bytes.data(), text.data(), socklen_t(text.size()))) return {};
    return QString::fromLatin1(text.data());
}

} // namespace

std::variant<WebAddress, WebAddressError> parseWebAddress(const QString& text)
{
    WebAddress address;
    const qsizetype colon = text.lastIndexOf(u':');
    if (colon < 0) {
        if (!plainPort(text, address.port)) return fault(text);
        return address;
    }
    QString host = text.left(colon);
    if (!plainPort(text.mid(colon + 1), address.port)) return fault(text);
    const bool bracketed = host.startsWith(u'[') && host.endsWith(u']');
    if (bracketed) host = host.mid(1, host.size() - 2);
    if (host == QLatin1String("localhost")) {
        address.host = host;
        return address;
    }
    // An IPv6 literal needs its brackets, so the port is not read as a part of it.
    address.host = canonical(host, bracketed);
    // Empty for ":8080", and for "::1:8080", whose host "::1" is tried as IPv4 because it has no
    // brackets.
    if (address.host.isEmpty()) return fault(text);
    return address;
}

bool isLoopback(const WebAddress& address)
{
    return address.host == QLatin1String("localhost") || address.host == QLatin1String("::1") ||
           address.host.startsWith(QLatin1String("127."));
}

// Relies on the canonical form: "[0:0:0:0:0:0:0:0]:80" has been stored as "::".
bool isWildcard(const WebAddress& address)
{
    return address.host == QLatin1String("0.0.0.0") || address.host == QLatin1String("::");
}

QString authority(const WebAddress& address)
{
    // Only an IPv6 host holds a colon, since parsing took the port off.
    const bool v6 = address.host.contains(u':');
    return (v6 ? u'[' + address.host + u']' : address.host) + u':' + QString::number(address.port);
}

} // namespace q58
