/*
 * Settles what the web server starts with from the arguments and two stored values. webLaunch
 * looks up each option in its own pass through valueOf, and a value found there replaces the
 * stored one. A missing value is reported before the address is parsed, and the result is either a
 * whole WebLaunch or the first error.
 */
#include "web/core/WebLaunch.h"

namespace q58 {
namespace {

// "--name VALUE" or "--name=VALUE".
std::optional<QString> valueOf(const QStringList& arguments, const QString& name, bool& missing)
{
    // The last one given wins: --web 80 --web=81 yields 81.
    std::optional<QString> found;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == name) {
            if (i + 1 >= arguments.size())
                missing = true;
            else
                found = arguments[++i];
        } else if (arguments[i].startsWith(name + u'=')) {
            found = arguments[i].mid(name.size() + 1);
        }
    }
    return found;
}

} // namespace

std::variant<WebLaunch, WebAddressError> webLaunch(const QStringList& arguments, const QString& storedListen,
                                                   const QByteArray& storedToken)
{
    bool missing = false;
    const auto listen = valueOf(arguments, QStringLiteral("--web"), missing);
    const auto token = valueOf(arguments, QStringLiteral("--web-token"), missing);
    const auto text = valueOf(arguments, QStringLiteral("--web-text"), missing);
    if (missing)
        return WebAddressError{QStringLiteral("--web, --web-token and --web-text each take a value")};
    WebLaunch launch;
    // An option given empty still overrides: --web= leaves the server off whatever is stored.
    const QString asked = listen.value_or(storedListen).trimmed();
    if (!asked.isEmpty()) {
        const auto address = parseWebAddress(asked);
        if (const auto* fault = std::get_if<WebAddressError>(&address)) return *fault;
        launch.address = std::get<WebAddress>(address);
    }
    launch.token = token ? token->toUtf8() : storedToken;
    launch.textFile = text.value_or(QString());
    return launch;
}

} // namespace q58
