#pragma once
// The operator's hotkeys: which key runs which control panel command.
// Keys are kept as portable key texts ("PgDown", "Ctrl+F5"); an empty text
// means the action has no key. No two actions share a key.
#include <QString>
#include <QStringList>
#include <array>
#include <cstddef>
#include <optional>

namespace q58 {

enum class HotkeyAction {
    DataForward,
    DataBack,
    TapeNext,
    TapeBack,
    TapeStop,
    Reset,
    BacklightOff,
    BacklightOn1,
    BacklightOn2,
    DisplayClear,
    LateNight,
};

inline constexpr std::size_t kHotkeyActionCount = 11;

struct HotkeyActionSpec
{
    HotkeyAction action;
    const char* id;         // key in the hotkey file; never changes
    const char16_t* label;  // shown on the settings page
    const char* defaultKey; // portable key text; "" for none
};

// Every action, in the order the settings page lists them.
const std::array<HotkeyActionSpec, kHotkeyActionCount>& hotkeyActions();
const HotkeyActionSpec& specOf(HotkeyAction action);
std::optional<HotkeyAction> actionById(const QString& id);

struct BindResult
{
    bool ok = true;
    QString message; // why it was refused, for the operator
    explicit operator bool() const { return ok; }
};

class KeyBindings
{
public:
    // The default keys.
    KeyBindings();
    static KeyBindings defaults() { return {}; }
    static KeyBindings none();

    QString key(HotkeyAction action) const { return m_keys[index(action)]; }
    // Gives action the key (empty: no key). Refused, with a message naming
    // the holder, when another action already has it; nothing changes then.
    BindResult bind(HotkeyAction action, const QString& key);
    // The action bound to key, if any.
    std::optional<HotkeyAction> actionFor(const QString& key) const;

    bool operator==(const KeyBindings&) const = default;

private:
    static std::size_t index(HotkeyAction action) { return static_cast<std::size_t>(action); }
    std::array<QString, kHotkeyActionCount> m_keys;
};

// The refusal text for a key already held by holder.
QString keyTakenMessage(HotkeyAction holder);

} // namespace q58
