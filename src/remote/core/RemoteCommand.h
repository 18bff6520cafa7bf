#pragma once
// The commands a remote can give, each one of the control panel's, with the
// checks of their arguments, and the reading of q58ctl's command line.
#include "remote/core/RemoteState.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace q58 {

enum class RemoteVerb {
    Reset,
    Forward,
    Back,
    DisplayClear,
    Backlight,
    LateNight,
    TapeNext,
    TapeBack,
    TapeStop,
    Preview,
    Follow,
};

struct RemoteCommand
{
    RemoteVerb verb = RemoteVerb::Forward;
    int route = 0;   // Reset
    int section = 0; // Reset
    bool on = false; // DisplayClear, LateNight, Preview
    RemoteBacklight backlight = RemoteBacklight::Off;
    // Follow: "off", "timetable", "gpsd" or "gpsd://HOST:PORT", and the
    // timetable's pace.
    QString follow;
    double speed = 1;
    friend bool operator==(const RemoteCommand&, const RemoteCommand&) = default;
};

// The range the route entry takes: five digits, and sections 1..300.
constexpr int kRemoteRouteMax = 99999;
constexpr int kRemoteSectionMin = 1;
constexpr int kRemoteSectionMax = 300;

// An argument quoted back in an error text: at most 32 characters of it,
// with "..." when cut, so a huge argument does not come back whole.
QString echoed(const QString& argument);

// Why a reset's arguments cannot be taken, or nothing when they can.
std::optional<QString> resetArgumentFault(int route, int section);
// Why a switch of following cannot be taken, or nothing when it can.
std::optional<QString> followArgumentFault(const QString& how, double speed);

// A reset to the route and section as given in text, or why not.
std::variant<RemoteCommand, QString> resetCommand(const QString& route, const QString& section);

// What q58ctl was asked: a command for the emulator, its state once, its
// states as they change, or the usage text.
enum class CtlQuery { Status, Watch, Help };
using CtlRequest = std::variant<RemoteCommand, CtlQuery>;

struct CtlUsageError
{
    QString message;
};

// The arguments after the program's name, its options taken out first.
std::variant<CtlRequest, CtlUsageError> parseCtlArguments(const QStringList& arguments);

// How long q58ctl waits for the emulator's answer unless told otherwise.
constexpr int kCtlDefaultTimeoutMs = 5000;
// Takes "--timeout SECONDS" or "--timeout=SECONDS" (a decimal number above
// 0, at most a day) out of the arguments; the wait in milliseconds.
std::variant<int, CtlUsageError> takeCtlTimeout(QStringList& arguments);

// q58ctl --help.
QString ctlUsage();

} // namespace q58
