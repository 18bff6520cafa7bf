/*
 * Keeps one key text per action and answers lookups both ways, with a fixed table supplying the
 * ids, labels and default keys. A new object starts from the table's defaults, and bind() asks
 * actionFor() who holds a key before it stores anything, which is what keeps keys unique.
 */
#include "settings/core/KeyBindings.h"

namespace q58 {
namespace {

using A = HotkeyAction;

// Listed in enum order: specOf() indexes by the action.
const std::array<HotkeyActionSpec, kHotkeyActionCount> kActions{{
    {A::DataForward, "dataForward", u"データ送り", "PgDown"},
    {A::DataBack, "dataBack", u"データ戻し", "PgUp"},
    {A::TapeNext, "tapeNext", u"放送送り", "Space"},
    {A::TapeBack, "tapeBack", u"放送戻し", "Backspace"},
    {A::TapeStop, "tapeStop", u"放送停止", "Esc"},
    {A::Reset, "reset", u"リセット", "F5"},
    {A::BacklightOff, "backlightOff", u"バックライト OFF", "1"},
    {A::BacklightOn1, "backlightOn1", u"バックライト ON1", "2"},
    {A::BacklightOn2, "backlightOn2", u"バックライト ON2", "3"},
    {A::DisplayClear, "displayClear", u"表示消去", "Del"},
    {A::LateNight, "lateNight", u"深夜料金", ""},
}};

// Ignoring case stops "f5" and "F5" from going to two actions.
bool sameKey(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

const std::array<HotkeyActionSpec, kHotkeyActionCount>& hotkeyActions()
{
    return kActions;
}

const HotkeyActionSpec& specOf(HotkeyAction action)
{
    // No range check: Reset has the value 5 and reads kActions[5].
    return kActions[static_cast<std::size_t>(action)];
}

// Ids match with exact case, unlike keys; an unknown id gives nullopt.
std::optional<HotkeyAction> actionById(const QString& id)
{
    for (const HotkeyActionSpec& item : kActions)
        if (id == QLatin1String(item.id)) return item.action;
    return std::nullopt;
}

QString keyTakenMessage(HotkeyAction holder)
{
    return QStringLiteral("このキーは「%1」に割り当て済みです。")
        .arg(QString::fromUtf16(specOf(holder).label));
}

KeyBindings::KeyBindings()
{
    for (const HotkeyActionSpec& item : kActions)
        m_keys[index(item.action)] = QLatin1String(item.defaultKey);
}

KeyBindings KeyBindings::none()
{
    // The constructor has filled in the defaults, so they must be cleared.
    KeyBindings bindings;
    for (QString& key : bindings.m_keys)
        key.clear();
    return bindings;
}

BindResult KeyBindings::bind(HotkeyAction action, const QString& key)
{
    if (!key.isEmpty()) {
        const std::optional<HotkeyAction> holder = actionFor(key);
        // An action may be given its own key again.
        if (holder && *holder != action) return {false, keyTakenMessage(*holder)};
    }
    m_keys[index(action)] = key;
    return {};
}

std::optional<HotkeyAction> KeyBindings::actionFor(const QString& key) const
{
    // Without this, an empty key would match an action that has none, such as LateNight by
    // default.
    if (key.isEmpty()) return std::nullopt;
    for (const HotkeyActionSpec& item : kActions)
        if (sameKey(m_keys[index(item.action)], key)) return item.action;
    return std::nullopt;
}

} // namespace q58
