/*
 * Converts a RemoteState into a property map and back, and into JSON. toProperties and
 * fromProperties mirror each other and must agree on each key and its type; changedProperties
 * compares two such maps, so a field missing from toProperties is never reported as changed.
 * toJson goes straight from the state, with its own key names and with numbers where the state
 * holds text.
 */
#include "remote/core/RemoteState.h"

#include <QJsonDocument>

#include <QJsonArray>
#include <QStringList>

namespace q58 {
namespace {

// The position is the enumerator's number: backlightName indexes with it and backlightFromName
// casts it back, so the order here must follow RemoteBacklight.
constexpr std::array<const char*, 3> kBacklightNames = {"off", "on1", "on2"};

QStringList slotList(const RemoteState& state)
{
    return QStringList(state.slots.begin(), state.slots.end());
}

QJsonValue slotJson(const QString& shown)
{
    // A blank slot becomes null and a padded number a plain one, " 210" giving 210. Text that is
    // no number is kept as it was, padding included.
    if (shown.trimmed().isEmpty()) return QJsonValue::Null;
    bool ok = false;
    const int number = shown.trimmed().toInt(&ok);
    return ok ? QJsonValue(number) : QJsonValue(shown);
}

QJsonValue routeJson(const QString& digits)
{
    bool ok = false;
    const int number = digits.toInt(&ok);
    // The route is held as digits: "00042" becomes 42, and text that is no number, such as an
    // empty route, becomes null.
    return ok ? QJsonValue(number) : QJsonValue::Null;
}

template <typename T> void take(const QVariantMap& properties, const char* name, T& field)
{
    // A missing key gives an invalid QVariant, and the field then keeps the value it had, as it
    // does for a type that cannot be converted.
    const QVariant value = properties.value(QLatin1String(name));
    if (value.canConvert<T>() && value.isValid()) field = value.value<T>();
}

} // namespace

QString backlightName(RemoteBacklight state)
{
    return QLatin1String(kBacklightNames[std::size_t(state)]);
}

std::optional<RemoteBacklight> backlightFromName(const QString& name)
{
    for (std::size_t i = 0; i < kBacklightNames.size(); ++i)
        if (name == QLatin1String(kBacklightNames[i])) return RemoteBacklight(i);
    return std::nullopt;
}

QVariantMap toProperties(const RemoteState& state)
{
    return {
        {QStringLiteral("Route"), state.route},
        {QStringLiteral("Section"), state.section},
        {QStringLiteral("Row"), state.row},
        {QStringLiteral("StopName"), state.stopName},
        {QStringLiteral("Fares"), slotList(state)},
        {QStringLiteral("Backlight"), backlightName(state.backlight)},
        {QStringLiteral("LateNight"), state.lateNight},
        {QStringLiteral("DisplayCleared"), state.displayCleared},
        {QStringLiteral("PreviewShown"), state.previewShown},
        {QStringLiteral("TapeAvailable"), state.tape.available},
        {QStringLiteral("TapeIndex"), state.tape.index},
        {QStringLiteral("TapeCount"), state.tape.count},
        {QStringLiteral("Follow"), state.follow},
    };
}

// Starts from a default state, so a property that is absent comes out as its default. A map from
// changedProperties alone therefore does not give the current state; it has to be laid over a full
// map first.
RemoteState fromProperties(const QVariantMap& properties)
{
    RemoteState state;
    take(properties, "Route", state.route);
    take(properties, "Section", state.section);
    take(properties, "Row", state.row);
    take(properties, "StopName", state.stopName);
    QStringList slots;
    take(properties, "Fares", slots);
    // A short list leaves the remaining slots at their defaults, and entries beyond kRemoteSlots
    // are ignored.
    for (int i = 0; i < kRemoteSlots && i < slots.size(); ++i)
        state.slots[std::size_t(i)] = slots[i];
    QString backlight;
    take(properties, "Backlight", backlight);
    // A missing or unknown name counts as Off.
    state.backlight = backlightFromName(backlight).value_or(RemoteBacklight::Off);
    take(properties, "LateNight", state.lateNight);
    take(properties, "DisplayCleared", state.displayCleared);
    take(properties, "PreviewShown", state.previewShown);
    take(properties, "TapeAvailable", state.tape.available);
    take(properties, "TapeIndex", state.tape.index);
    take(properties, "TapeCount", state.tape.count);
    take(properties, "Follow", state.follow);
    return state;
}

QVariantMap changedProperties(const RemoteState& before, const RemoteState& after)
{
    const QVariantMap was = toProperties(before);
    QVariantMap now = toProperties(after);
    // Both maps have the same keys, so what remains is what differs, with its new value. The
    // iterator comes from erase or std::next, as an erased one may not be advanced. One changed
    // slot leaves the whole Fares list in; equal states leave an empty map, for which
    // RemoteService::frameChanged sends no signal.
    for (auto it = now.begin(); it != now.end();)
        it = was.value(it.key()) == it.value() ? now.erase(it) : std::next(it);
    return now;
}

QJsonObject toJson(const RemoteState& state)
{
    QJsonArray fares;
    // Each slot gives one entry, blank ones included, so a position in the array is the slot's
    // number.
    for (const QString& shown : state.slots)
        fares.append(slotJson(shown));
    QJsonObject out{
        {QStringLiteral("route"), routeJson(state.route)},
        {QStringLiteral("section"), state.section},
        {QStringLiteral("row"), state.row},
        {QStringLiteral("stop_name"), state.stopName},
        {QStringLiteral("fares"), fares},
        {QStringLiteral("backlight"), backlightName(state.backlight)},
        {QStringLiteral("late_night"), state.lateNight},
        {QStringLiteral("display_cleared"), state.displayCleared},
        {QStringLiteral("preview_shown"), state.previewShown},
        {QStringLiteral("tape"), QJsonObject{{QStringLiteral("available"), state.tape.available},
                                             {QStringLiteral("index"), state.tape.index},
                                             {QStringLiteral("count"), state.tape.count}}},
    };
    // Only while following: scripts written before it see the same keys.
    if (!state.follow.isEmpty())
        out[QStringLiteral("follow")] = QJsonDocument::fromJson(state.follow.toUtf8()).object();
    // Follow text that does not parse as a JSON object still leaves the key in place, with an
    // empty object.
    return out;
}

} // namespace q58
