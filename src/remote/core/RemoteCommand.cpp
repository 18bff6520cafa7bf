/*
 * Turns q58ctl's arguments into a command or a query, or into an error text. takeCtlTimeout has to
 * come first, since it takes its option out of the list; parseCtlArguments then picks a parser by
 * the first word. The parsers set just the RemoteCommand fields their verb uses and leave the
 * others at their defaults. The checks of a reset and of following stand apart from the command
 * line and return plain reasons, to which the parsers add the pointer to the help.
 */
#include "remote/core/RemoteCommand.h"

#include "follow/core/FollowLaunch.h"

#include <algorithm>
#include <array>
#include <utility>

namespace q58 {
namespace {

// Whole numbers in plain digits only: "+1", " 1" or "1e3" are not a route.
std::optional<int> plainNumber(const QString& text)
{
    // Nine digits at most keep the value within an int: 999999999 fits, while a ten-digit number
    // might not, so toInt below cannot overflow.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    // Compared with the range 0 to 9 rather than by QChar::isDigit, which would also accept the
    // digits of other scripts, such as full-width ones.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

// The match is exact and case-sensitive: "On", "true" or "1" give nothing, which the caller
// reports.
std::optional<bool> onOff(const QString& word)
{
    if (word == QLatin1String("on")) return true;
    if (word == QLatin1String("off")) return false;
    return std::nullopt;
}

CtlUsageError usage(const QString& message)
{
    return {message + QStringLiteral(" (see q58ctl --help)")};
}

RemoteCommand verbOnly(RemoteVerb verb)
{
    RemoteCommand command;
    command.verb = verb;
    return command;
}

// Shared by the verbs that differ only in name and take one switch word. The list must not be
// empty, as arguments[0] is read before the count is checked; parseCtlArguments sees to that.
std::variant<CtlRequest, CtlUsageError> parseSwitch(RemoteVerb verb, const QStringList& arguments)
{
    const QString& name = arguments[0];
    if (arguments.size() != 2) return usage(name + QStringLiteral(" takes on or off"));
    const auto on = onOff(arguments[1]);
    if (!on) return usage(name + QStringLiteral(" takes on or off, not \"") + echoed(arguments[1]) + u'"');
    RemoteCommand command = verbOnly(verb);
    command.on = *on;
    return CtlRequest(command);
}

std::variant<CtlRequest, CtlUsageError> parseReset(const QStringList& arguments)
{
    if (arguments.size() != 3) return usage(QStringLiteral("reset takes ROUTE SECTION"));
    // The text goes on unconverted, so the digit and range checks are all made in resetCommand;
    // here its reason only becomes a usage error.
    const auto command = resetCommand(arguments[1], arguments[2]);
    if (const auto* fault = std::get_if<QString>(&command)) return usage(*fault);
    return CtlRequest(std::get<RemoteCommand>(command));
}

std::variant<CtlRequest, CtlUsageError> parseTape(const QStringList& arguments)
{
    static const std::array<std::pair<const char*, RemoteVerb>, 3> kTape = {{
        {"next", RemoteVerb::TapeNext},
        {"back", RemoteVerb::TapeBack},
        {"stop", RemoteVerb::TapeStop},
    }};
    // The count is checked before arguments[1] is read. A wrong count and an unknown word both
    // fall through to the same message.
    if (arguments.size() == 2)
        for (const auto& [word, verb] : kTape)
            if (arguments[1] == QLatin1String(word)) return CtlRequest(verbOnly(verb));
    return usage(QStringLiteral("tape takes next, back or stop"));
}

std::variant<CtlRequest, CtlUsageError> parseBacklight(const QStringList& arguments)
{
    // Nothing stands for a wrong count as well as for an unknown name, and the count is tested
    // first so that arguments[1] exists when it is read.
    const auto state = arguments.size() == 2 ? backlightFromName(arguments[1]) : std::nullopt;
    if (!state) return usage(QStringLiteral("backlight takes off, on1 or on2"));
    RemoteCommand command = verbOnly(RemoteVerb::Backlight);
    command.backlight = *state;
    return CtlRequest(command);
}

// follow MODE [--speed N]
std::variant<CtlRequest, CtlUsageError> parseFollow(QStringList arguments)
{
    // The list is a copy, so the option can be cut out of it wherever it stands after the verb.
    // What remains must be the verb and its mode: "follow --speed 2 timetable" becomes "follow
    // timetable" with speed "2".
    const QString option = QStringLiteral("--speed");
    QString speed = QStringLiteral("1");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        // A "--speed" with no value after it is not taken out, so "follow timetable --speed" still
        // has three words and fails the count below.
        if (arguments[i] == option && i + 1 < arguments.size()) {
            // The value goes first: it lies behind the option, so i still points at "--speed" when
            // that is removed in turn.
            speed = arguments.takeAt(i + 1);
            arguments.remove(i);
            break;
        }
        if (arguments[i].startsWith(option + u'=')) {
            speed = arguments.takeAt(i).mid(option.size() + 1);
            // The search ends at the first option found. A second "--speed" stays in the list and
            // makes the count wrong, rather than overriding the first.
            break;
        }
    }
    if (arguments.size() != 2)
        return usage(QStringLiteral("follow takes gpsd[://HOST:PORT], timetable [--speed N] or off"));
    bool ok = false;
    const double pace = speed.toDouble(&ok);
    // This only settles that the text is a number; the mode and the pace are then judged together
    // by followArgumentFault.
    if (!ok) return usage(QStringLiteral("--speed takes a number, not \"") + echoed(speed) + u'"');
    if (const auto fault = followArgumentFault(arguments[1], pace)) return usage(*fault);
    RemoteCommand command = verbOnly(RemoteVerb::Follow);
    command.follow = arguments[1];
    command.speed = pace;
    return CtlRequest(command);
}

} // namespace

QString echoed(const QString& argument)
{
    constexpr qsizetype kMax = 32;
    // Exactly 32 characters come back untouched; 33 are cut to 32 and gain the dots, 35 in all.
    if (argument.size() <= kMax) return argument;
    return argument.left(kMax) + QStringLiteral("...");
}

// Unlike parseFollow, this works on the caller's own list and goes through the whole of it, so the
// option may stand before or after the command. When it is given twice the last value holds,
// though each one is checked. After an error the list may already have lost some of its options.
std::variant<int, CtlUsageError> takeCtlTimeout(QStringList& arguments)
{
    const QString option = QStringLiteral("--timeout");
    int timeoutMs = kCtlDefaultTimeoutMs;
    // The index moves on only past arguments that stay. A removal brings the next argument to the
    // same index, and a step there would skip it.
    for (qsizetype i = 0; i < arguments.size();) {
        QString value;
        if (arguments[i] == option) {
            if (i + 1 >= arguments.size()) return usage(QStringLiteral("--timeout takes SECONDS"));
            value = arguments[i + 1];
            arguments.remove(i, 2);
        } else if (arguments[i].startsWith(option + u'=')) {
            value = arguments[i].mid(option.size() + 1);
            arguments.remove(i);
        } else {
            ++i;
            continue;
        }
        bool ok = false;
        const double seconds = value.toDouble(&ok);
        constexpr double kDay = 24 * 3600;
        // Written as !(seconds > 0) so that NaN is refused too, since each comparison with it is
        // false. The upper bound also keeps the product below within an int: 86400 seconds make
        // 86400000 ms.
        if (!ok || !(seconds > 0) || seconds > kDay)
            return usage(QStringLiteral("--timeout takes SECONDS above 0, not \"") + echoed(value) + u'"');
        // The cast drops fractions of a millisecond, so 0.0004 seconds would become 0; the wait is
        // raised to 1 ms instead.
        timeoutMs = std::max(1, int(seconds * 1000));
    }
    return timeoutMs;
}

// Both ends of each range are allowed. The route is checked first, so with both out of range only
// the route is named.
std::optional<QString> resetArgumentFault(int route, int section)
{
    if (route < 0 || route > kRemoteRouteMax)
        return QStringLiteral("route %1 is outside 0..%2").arg(route).arg(kRemoteRouteMax);
    if (section < kRemoteSectionMin || section > kRemoteSectionMax)
        return QStringLiteral("section %1 is outside %2..%3")
            .arg(section)
            .arg(kRemoteSectionMin)
            .arg(kRemoteSectionMax);
    return std::nullopt;
}

std::optional<QString> followArgumentFault(const QString& how, double speed)
{
    const auto asked = follow::followRequest(how, speed);
    // Only the fault is used. A request that was understood is dropped, because the command
    // carries the mode as text and the speed beside it.
    if (const auto* fault = std::get_if<QString>(&asked))
        return *fault + QStringLiteral(" (given \"") + echoed(how) + QStringLiteral("\")");
    return std::nullopt;
}

std::variant<RemoteCommand, QString> resetCommand(const QString& route, const QString& section)
{
    // Leading zeros are accepted and lost: "00042" gives route 42. A sign or a blank fails here,
    // before any range is looked at.
    const auto routeNumber = plainNumber(route);
    const auto sectionNumber = plainNumber(section);
    if (!routeNumber || !sectionNumber)
        return QStringLiteral("reset takes the route and the section as whole numbers");
    if (const auto fault = resetArgumentFault(*routeNumber, *sectionNumber)) return *fault;
    RemoteCommand command = verbOnly(RemoteVerb::Reset);
    command.route = *routeNumber;
    command.section = *sectionNumber;
    return command;
}

std::variant<CtlRequest, CtlUsageError> parseCtlArguments(const QStringList& arguments)
{
    // The parsers below read arguments[0] unchecked and rely on this test.
    if (arguments.isEmpty()) return usage(QStringLiteral("no command given"));
    const QString& name = arguments[0];
    // Wraps the words that stand alone: anything after them is an error, so "status now" is
    // refused rather than taken as "status". Queries and commands both convert to CtlRequest on
    // the way in.
    const auto alone = [&](CtlRequest request) -> std::variant<CtlRequest, CtlUsageError> {
        if (arguments.size() != 1) return usage(name + QStringLiteral(" takes no arguments"));
        return request;
    };
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return alone(CtlQuery::Help);
    if (name == QLatin1String("status")) return alone(CtlQuery::Status);
    if (name == QLatin1String("watch")) return alone(CtlQuery::Watch);
    if (name == QLatin1String("forward")) return alone(verbOnly(RemoteVerb::Forward));
    if (name == QLatin1String("back")) return alone(verbOnly(RemoteVerb::Back));
    if (name == QLatin1String("reset")) return parseReset(arguments);
    if (name == QLatin1String("clear")) return parseSwitch(RemoteVerb::DisplayClear, arguments);
    if (name == QLatin1String("late-night")) return parseSwitch(RemoteVerb::LateNight, arguments);
    if (name == QLatin1String("preview")) return parseSwitch(RemoteVerb::Preview, arguments);
    if (name == QLatin1String("backlight")) return parseBacklight(arguments);
    if (name == QLatin1String("tape")) return parseTape(arguments);
    if (name == QLatin1String("follow")) return parseFollow(arguments);
    // An option that was not taken out beforehand also ends here when it comes first, reported as
    // an unknown command.
    return usage(QStringLiteral("unknown command \"") + echoed(name) + u'"');
}

QString ctlUsage()
{
    // The numbers in this text are typed in, not taken from the constants: the route and section
    // ranges and the default of 5 seconds have to be changed along with kRemoteRouteMax,
    // kRemoteSectionMin, kRemoteSectionMax and kCtlDefaultTimeoutMs.
    return QStringLiteral(
        "Usage: q58ctl [--timeout SECONDS] COMMAND\n"
        "Drives the running Q58 emulator of this session over the D-Bus session bus.\n"
        "\n"
        "Commands, each carried out as the control panel's button does it:\n"
        "  reset ROUTE SECTION    set the route (0..99999) and the section (1..300);\n"
        "                         returns after the lamp test\n"
        "  forward | back         step the fare data one stop\n"
        "  clear on|off           display clear\n"
        "  backlight off|on1|on2  the backlight\n"
        "  late-night on|off      the late-night fare\n"
        "  tape next|back|stop    the announcement tape\n"
        "  preview on|off         show or hide the ticket preview\n"
        "  follow gpsd[://HOST:PORT] | timetable [--speed N] | off\n"
        "                         step the trip by gpsd's fixes (127.0.0.1:2947 unless\n"
        "                         given), by the timetable N times its pace (1), or not\n"
        "\n"
        "Queries:\n"
        "  status                 the state as one JSON object\n"
        "  watch                  one JSON object per line at each change, until interrupted;\n"
        "                         while no emulator runs, {\"running\":false} once, and the\n"
        "                         state again when one is back\n"
        "\n"
        "Options:\n"
        "  --timeout SECONDS      how long to wait for the emulator's answer (default 5;\n"
        "                         a reset waits for its lamp test, so give it at least 4)\n"
        "\n"
        "JSON fields: route, section, row, stop_name, fares (40 entries: the number shown\n"
        "in each slot, null where blank), backlight (\"off\", \"on1\", \"on2\"), late_night,\n"
        "display_cleared, preview_shown, tape {available, index, count}, and while\n"
        "following, follow {mode, state, reason, fix, next_stop_m}.\n"
        "\n"
        "Exit status: 0 carried out, 1 refused (the reason on standard error; also a\n"
        "command line q58ctl cannot read), 2 no emulator answers (none runs, the bus\n"
        "does not answer, or no answer came within the timeout).\n");
}

} // namespace q58
