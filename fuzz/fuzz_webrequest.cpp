// Web requests from outside, as far as the server's own rules read them
// (lws has parsed the HTTP): any Host, Origin, token, path, query and body
// is let through or refused with a status, never a fault; what is let
// through holds the token or the control header, and a command's
// arguments are within their ranges. Input: the fields one per line.
#include "web/core/WebAccess.h"
#include "web/core/WebRoutes.h"

#include <QList>
#include <cstdint>
#include <cstdlib>

using namespace q58;

namespace {

void check(bool condition)
{
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QList<QByteArray> field = bytes.split('\n');
    while (field.size() < 9)
        field.append(QByteArray());
    const auto address = parseWebAddress(QString::fromUtf8(field[0]));
    const WebPolicy policy{std::holds_alternative<WebAddress>(address)
                               ? std::get<WebAddress>(address)
                               : WebAddress{QStringLiteral("127.0.0.1"), 80},
                           "T0KEN"};
    WebRequestHead head;
    head.method = field[1];
    head.host = field[2];
    head.origin = field[3];
    head.authorization = field[4];
    head.queryToken = field[5];
    head.controlHeader = !field[6].isEmpty();
    const auto fault = accessFault(policy, head);
    const bool token =
        (head.authorization.startsWith("Bearer ") && head.authorization.mid(7).trimmed() == "T0KEN") ||
        head.queryToken == "T0KEN";
    if (fault) {
        check(fault->status >= 400 && fault->status < 500 && !fault->reason.contains('\n'));
    } else {
        check(isLoopback(policy.address) || token);
        check(head.method != "POST" || token || head.controlHeader);
    }
    const auto route = routeOf(head.method, field[7]);
    if (!std::holds_alternative<WebRoute>(route) || std::get<WebRoute>(route) != WebRoute::Control) return 0;
    const auto command = controlCommand(field[7].mid(5), field[8], field.value(9), RemoteState());
    if (const auto* refusal = std::get_if<WebRefusal>(&command)) {
        check(refusal->status == 400 || refusal->status == 404);
        return 0;
    }
    const RemoteCommand& given = std::get<RemoteCommand>(command);
    if (given.verb == RemoteVerb::Reset) check(!resetArgumentFault(given.route, given.section));
    return 0;
}
