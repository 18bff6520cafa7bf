#include "web/core/WebAccess.h"

#include <QList>
#include <QRandomGenerator>
#include <array>

namespace q58 {
namespace {

// Equal in time that does not depend on where they differ.
bool sameSecret(const QByteArray& given, const QByteArray& token)
{
    if (token.isEmpty() || given.size() != token.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < token.size(); ++i)
        diff |= static_cast<unsigned char>(given[i] ^ token[i]);
    return diff == 0;
}

bool tokenGiven(const WebPolicy& policy, const WebRequestHead& head)
{
    static const QByteArray kBearer = "Bearer ";
    const bool bearer = head.authorization.startsWith(kBearer) &&
                        sameSecret(head.authorization.mid(kBearer.size()).trimmed(), policy.token);
    return bearer || sameSecret(head.queryToken, policy.token);
}

// The names a browser may use for this server: a page fetched through any
// other name (a rebound DNS name) is refused.
QList<QByteArray> allowedHosts(const WebAddress& address)
{
    const QByteArray port = ':' + QByteArray::number(address.port);
    QList<QByteArray> hosts = {authority(address).toLatin1().toLower()};
    if (isLoopback(address)) hosts << "127.0.0.1" + port << "localhost" + port << "[::1]" + port;
    return hosts;
}

} // namespace

std::optional<WebRefusal> accessFault(const WebPolicy& policy, const WebRequestHead& head)
{
    const QByteArray host = head.host.trimmed().toLower();
    if (host.isEmpty()) return WebRefusal{400, "a Host header is needed"};
    // On every address the token alone guards: the name cannot be known.
    if (!isWildcard(policy.address) && !allowedHosts(policy.address).contains(host))
        return WebRefusal{421, "this server does not answer for host " + host};
    // A browser names the page a request comes from; only our own pages
    // may ask (no cross-origin requests, and no CORS answers either).
    if (!head.origin.isEmpty() && head.origin.toLower() != "http://" + host)
        return WebRefusal{403, "requests from other origins are refused"};
    const bool token = tokenGiven(policy, head);
    if (!isLoopback(policy.address) && !token) return WebRefusal{401, "the token is needed"};
    if (head.method == "POST" && !token && !head.controlHeader)
        return WebRefusal{403, "a control request needs the token or the X-Q58-Control header"};
    if (head.method != "GET" && head.method != "POST") return WebRefusal{405, "only GET and POST"};
    return std::nullopt;
}

QByteArray generatedToken()
{
    std::array<quint32, 4> bits{};
    QRandomGenerator::system()->fillRange(bits.data(), qsizetype(bits.size()));
    return QByteArray(reinterpret_cast<const char*>(bits.data()), sizeof(bits)).toHex();
}

} // namespace q58
