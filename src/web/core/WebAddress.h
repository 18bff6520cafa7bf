#pragma once
// Where the web server listens, as --web [ADDR:]PORT gives it.
#include <QString>

#include <variant>

namespace q58 {

struct WebAddress
{
    QString host = QStringLiteral("127.0.0.1"); // an IPv4 or IPv6 literal, or "localhost"
    int port = 0;
    friend bool operator==(const WebAddress&, const WebAddress&) = default;
};

struct WebAddressError
{
    QString message;
};

// "8080", "127.0.0.1:8080", "0.0.0.0:8080", "[::1]:8080". Names other than
// localhost are refused: the server binds to an address, not a lookup.
std::variant<WebAddress, WebAddressError> parseWebAddress(const QString& text);

// Only this machine can reach it.
bool isLoopback(const WebAddress& address);
// Every address of the machine (0.0.0.0, ::).
bool isWildcard(const WebAddress& address);

// As a URL's authority: "127.0.0.1:8080", "[::1]:8080".
QString authority(const WebAddress& address);

} // namespace q58
