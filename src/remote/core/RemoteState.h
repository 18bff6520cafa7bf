#pragma once
// What a remote sees of the emulator at one moment: the trip's place, the
// forty slots as shown and the panel's switches. One value per frame, so a
// watcher never sees half of a change.
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <array>
#include <optional>

namespace q58 {

constexpr int kRemoteSlots = 40;

enum class RemoteBacklight { Off, On1, On2 };

// "off", "on1", "on2": the names the remote uses on the bus and in JSON.
QString backlightName(RemoteBacklight state);
std::optional<RemoteBacklight> backlightFromName(const QString& name);

struct RemoteTape
{
    bool available = false; // the tape buttons can be used
    int index = 0;          // the announcement last spoken, 0 before the first
    int count = 0;          // announcements of the route
    friend bool operator==(const RemoteTape&, const RemoteTape&) = default;
};

struct RemoteState
{
    QString route;   // the route digits of the last reset, empty before any
    int section = 0; // the section of the last reset, 0 before any
    int row = 0;     // the fare table row shown, 0 before any reset
    QString stopName;
    // Slots 1..40 at 0..39: the text each shows, empty where blank.
    std::array<QString, kRemoteSlots> slots;
    RemoteBacklight backlight = RemoteBacklight::Off;
    bool lateNight = false;
    bool displayCleared = false;
    bool previewShown = false;
    RemoteTape tape;
    // Following the bus, as a JSON object's compact text (mode, state,
    // reason, fix, next_stop_m); empty while following is off.
    QString follow;
    friend bool operator==(const RemoteState&, const RemoteState&) = default;
};

// The bus properties, by name, in the types the interface declares.
QVariantMap toProperties(const RemoteState& state);
// Back from properties as a client reads them; a missing one keeps its
// start value.
RemoteState fromProperties(const QVariantMap& properties);
// Only the properties whose values differ between the two states.
QVariantMap changedProperties(const RemoteState& before, const RemoteState& after);

// The JSON object q58ctl prints: fares as numbers, null where blank (a slot
// showing something else than a number gives its text).
QJsonObject toJson(const RemoteState& state);

} // namespace q58
