#pragma once
// The paths the web server answers, and the control requests: each one
// a command of the remote's, with its arguments checked.
#include "remote/core/RemoteCommand.h"
#include "web/core/WebAccess.h"

#include <QByteArray>
#include <QString>
#include <variant>

namespace q58 {

enum class WebRoute {
    Page,     // GET /
    PanelPng, // GET /panel.png
    State,    // GET /state
    Events,   // GET /events
    ObsText,  // GET /obs.txt
    Control,  // POST /api/NAME
};

// Only these paths: nothing is served from files.
std::variant<WebRoute, WebRefusal> routeOf(const QByteArray& method, const QByteArray& path);

// The command of POST /api/NAME (name without "/api/"), its arguments
// given as a query string and/or a form body. Switches without a state
// turn over, as their button does; now is the state they turn from.
std::variant<RemoteCommand, WebRefusal> controlCommand(const QByteArray& name, const QByteArray& query,
                                                       const QByteArray& body, const RemoteState& now);

} // namespace q58
