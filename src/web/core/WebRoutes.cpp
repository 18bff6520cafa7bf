/*
 * Sorts a request's method and path into a route, and turns a control's name and arguments into a
 * remote command or a refusal with an HTTP status. A control passes through fixed steps: is the
 * name known, do the arguments parse, does the control take them, are the needed ones there, and
 * last the command is built. Each step relies on the ones before it, and the first refusal ends
 * the work. Nothing is remembered between requests; the present state of the switches is handed
 * in.
 */
#include "web/core/WebRoutes.h"

#include <QUrlQuery>
#include <algorithm>
#include <array>
#include <utility>

namespace q58 {
namespace {

// Compared with the whole path, so /state/ is not /state, and a query must be off the path before
// it comes here.
constexpr std::array<std::pair<const char*, WebRoute>, 5> kReads = {{
    {"/", WebRoute::Page},
    {"/panel.png", WebRoute::PanelPng},
    {"/state", WebRoute::State},
    {"/events", WebRoute::Events},
    {"/obs.txt", WebRoute::ObsText},
}};
constexpr char kApi[] = "/api/";

using Arguments = QList<std::pair<QString, QString>>;

WebRefusal bad(const QString& reason)
{
    return {400, reason.toUtf8()};
}

// Query and body together; "token" is the access rule's, not an argument.
std::variant<Arguments, WebRefusal> argumentsOf(const QByteArray& query, const QByteArray& body)
{
    Arguments arguments;
    for (const QByteArray* part : {&query, &body}) {
        // QUrlQuery leaves '+' alone, so form spaces are put in before decoding; a real plus
        // arrives as %2B and survives: a+b%2Bc becomes "a b+c". The part is const, so a copy is
        // changed.
        const QUrlQuery items(QString::fromUtf8(QByteArray(*part).replace('+', ' ')));
        for (const auto& [key, value] : items.queryItems(QUrl::FullyDecoded)) {
            if (key == QLatin1String("token")) continue;
            // The list spans both parts, so a name in the query and again in the body is refused
            // too.
            for (const auto& [seen, unused] : arguments)
                if (seen == key) return bad(QStringLiteral("%1 is given twice").arg(key));
            arguments.append({key, value});
        }
    }
    return arguments;
}

// The one value of each name the command takes; any other name is a fault.
std::variant<QStringList, WebRefusal> take(const Arguments& arguments, const QStringList& names)
{
    // Values stand in the order of names, whatever order they came in; an absent one stays empty
    // and so looks the same as one given empty.
    QStringList values(names.size());
    for (const auto& [key, value] : arguments) {
        const qsizetype at = names.indexOf(key);
        if (at < 0) return bad(QStringLiteral("unknown argument %1").arg(key));
        values[at] = value;
    }
    return values;
}

RemoteCommand verbOnly(RemoteVerb verb)
{
    RemoteCommand command;
    command.verb = verb;
    return command;
}

// The two values are route and section, in the order namesOf lists them.
std::variant<RemoteCommand, WebRefusal> reset(const QStringList& values)
{
    const auto command = resetCommand(values[0], values[1]);
    if (const auto* fault = std::get_if<QString>(&command)) return bad(*fault);
    return std::get<RemoteCommand>(command);
}

// Without a state the switch turns over: with now true, on becomes false.
std::variant<RemoteCommand, WebRefusal> toggle(RemoteVerb verb, const QString& state, bool now)
{
    RemoteCommand command = verbOnly(verb);
    if (state.isEmpty())
        command.on = !now;
    else if (state == QLatin1String("on") || state == QLatin1String("off"))
        command.on = state == QLatin1String("on");
    else
        return bad(QStringLiteral("state takes on or off"));
    return command;
}

std::variant<RemoteCommand, WebRefusal> backlight(const QString& state)
{
    const auto chosen = backlightFromName(state);
    if (!chosen) return bad(QStringLiteral("state takes off, on1 or on2"));
    RemoteCommand command = verbOnly(RemoteVerb::Backlight);
    command.backlight = *chosen;
    return command;
}

std::variant<RemoteCommand, WebRefusal> tape(const QString& action)
{
    if (action == QLatin1String("next")) return verbOnly(RemoteVerb::TapeNext);
    if (action == QLatin1String("back")) return verbOnly(RemoteVerb::TapeBack);
    if (action == QLatin1String("stop")) return verbOnly(RemoteVerb::TapeStop);
    return bad(QStringLiteral("command takes next, back or stop"));
}

// Relies on known() and take(): the name is one of the eight, and values has one entry for each
// name in namesOf. The last line therefore gets only "tape".
std::variant<RemoteCommand, WebRefusal> commandOf(const QByteArray& name, const QStringList& values,
                                                  const RemoteState& now)
{
    if (name == "reset") return reset(values);
    if (name == "forward") return verbOnly(RemoteVerb::Forward);
    if (name == "back") return verbOnly(RemoteVerb::Back);
    if (name == "backlight") return backlight(values[0]);
    if (name == "clear") return toggle(RemoteVerb::DisplayClear, values[0], now.displayCleared);
    if (name == "late-night") return toggle(RemoteVerb::LateNight, values[0], now.lateNight);
    if (name == "preview") return toggle(RemoteVerb::Preview, values[0], now.previewShown);
    return tape(values[0]);
}

// What each control takes.
QStringList namesOf(const QByteArray& name)
{
    if (name == "reset") return {QStringLiteral("route"), QStringLiteral("section")};
    if (name == "forward" || name == "back") return {};
    if (name == "tape") return {QStringLiteral("command")};
    return {QStringLiteral("state")};
}

// A new control needs its place here, in namesOf and in commandOf; named here alone it would be
// asked for a state and then be read as a tape action.
bool known(const QByteArray& name)
{
    static const QList<QByteArray> kNames = {"reset", "forward",    "back", "backlight",
                                             "clear", "late-night", "tape", "preview"};
    return kNames.contains(name);
}

} // namespace

std::variant<WebRoute, WebRefusal> routeOf(const QByteArray& method, const QByteArray& path)
{
    const bool control = path.startsWith(kApi);
    const bool read =
        std::any_of(kReads.begin(), kReads.end(), [&](const auto& r) { return path == r.first; });
    if (!control && !read) return WebRefusal{404, "no such page"};
    // Refuses when just one side holds: POST /state or GET /api/reset. An unknown path has already
    // had its 404, so a 405 means that the path exists.
    if (control != (method == "POST"))
        return WebRefusal{405, control ? "control requests are POSTs" : "only GET"};
    // The name after /api/ is not looked at here; controlCommand answers an unknown one.
    if (control) return WebRoute::Control;
    for (const auto& [served, route] : kReads)
        if (path == served) return route;
    return WebRefusal{404, "no such page"};
}

std::variant<RemoteCommand, WebRefusal> controlCommand(const QByteArray& name, const QByteArray& query,
                                                       const QByteArray& body, const RemoteState& now)
{
    if (!known(name)) return WebRefusal{404, "no such control"};
    const auto arguments = argumentsOf(query, body);
    if (const auto* refusal = std::get_if<WebRefusal>(&arguments)) return *refusal;
    const QStringList names = namesOf(name);
    const auto values = take(std::get<Arguments>(arguments), names);
    if (const auto* refusal = std::get_if<WebRefusal>(&values)) return *refusal;
    const QStringList& given = std::get<QStringList>(values);
    // Each argument but a switch's state must be there.
    const bool optional = names == QStringList{QStringLiteral("state")} && name != "backlight";
    // Empty counts as absent: backlight with state= is refused, while preview with state= turns
    // over.
    for (qsizetype i = 0; i < names.size(); ++i)
        if (given[i].isEmpty() && !optional) return bad(QStringLiteral("%1 is needed").arg(names[i]));
    return commandOf(name, given, now);
}

} // namespace q58
