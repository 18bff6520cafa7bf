#pragma once
// Who may ask the web server what: the Host a request names, where a
// browser says it comes from, the token, and the header that marks a
// control request as a script's. Decided before anything is read or run.
#include "web/core/WebAddress.h"

#include <QByteArray>
#include <optional>

namespace q58 {

// The header a control request carries on loopback instead of the token.
// A page in a browser cannot add it to a request to another origin without
// asking first, and the server never says yes.
inline constexpr char kWebControlHeader[] = "x-q58-control";

struct WebPolicy
{
    WebAddress address;
    // Needed beyond loopback for every request; on loopback it also lets a
    // control request through.
    QByteArray token;
};

struct WebRequestHead
{
    QByteArray method; // "GET", "POST", ...
    QByteArray host;   // the Host header, empty when there is none
    QByteArray origin; // the Origin header, empty when there is none
    QByteArray authorization;
    QByteArray queryToken; // ?token=
    bool controlHeader = false;
};

struct WebRefusal
{
    int status = 400;
    QByteArray reason; // one line, for the body
    friend bool operator==(const WebRefusal&, const WebRefusal&) = default;
};

// Why the request may not go on, or nothing when it may.
std::optional<WebRefusal> accessFault(const WebPolicy& policy, const WebRequestHead& head);

// A token for a run started without one: 128 random bits in hex.
QByteArray generatedToken();

} // namespace q58
