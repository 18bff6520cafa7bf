#pragma once
// Where the running emulator answers on the session bus.
#include <QString>

namespace q58 {

inline const QString kRemoteService = QStringLiteral("org.q58.Emulator");
inline const QString kRemotePath = QStringLiteral("/org/q58/Emulator");
inline const QString kRemoteInterface = QStringLiteral("org.q58.Emulator");
// A command the emulator would not carry out; the message is the panel's.
inline const QString kRemoteRefused = QStringLiteral("org.q58.Emulator.Error.Refused");
inline const QString kRemoteInvalidArgs = QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs");
// Too many calls already wait their turn; nothing runs for this one.
inline const QString kRemoteBusy = QStringLiteral("org.freedesktop.DBus.Error.LimitsExceeded");

} // namespace q58
