#pragma once
// The web server as the command line and Q58.ini ask for it: --web
// [ADDR:]PORT, --web-token TOKEN, --web-text FILE. The command line wins
// over the file; neither asking leaves it off.
#include "web/core/WebAddress.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace q58 {

struct WebLaunch
{
    std::optional<WebAddress> address; // nothing: no server
    QByteArray token;                  // empty: one is made at start
    QString textFile;                  // empty: none written
    friend bool operator==(const WebLaunch&, const WebLaunch&) = default;
};

// What Q58.ini holds ([Web] Listen=, Token=) under what the program's
// arguments say; other arguments are left to whoever reads them.
std::variant<WebLaunch, WebAddressError> webLaunch(const QStringList& arguments, const QString& storedListen,
                                                   const QByteArray& storedToken);

} // namespace q58
