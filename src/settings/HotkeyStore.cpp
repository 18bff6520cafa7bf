/*
 * Loads and saves the hotkeys as ini entries, one per action. Loading passes each stored text
 * through normalizeKeyText and binds it in action order, then gives the actions left over their
 * defaults where those are still free. Saving writes the bindings' key texts as they stand.
 */
#include "settings/HotkeyStore.h"

#include "platform/AppPaths.h"
#include "platform/core/IniEntries.h"
#include "settings/IniPath.h"

#include <QDir>
#include <QKeySequence>
#include <QSettings>
#include <vector>

namespace q58 {
namespace {

const QString kGroup = QStringLiteral("Hotkeys");

// QSettings reads an unquoted entry holding a comma as a list; a key text
// may well be "," or "Ctrl+,".
QString entryText(const QVariant& value)
{
    // "Ctrl+," arrives as "Ctrl+" and "", and joining them restores the comma.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

} // namespace

QString preferencesFilePath()
{
    return settingsFilePath(QStringLiteral(".ini"));
}

std::optional<QString> normalizeKeyText(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return QString();
    const QKeySequence sequence = QKeySequence::fromString(trimmed, QKeySequence::PortableText);
    // A sequence such as "Ctrl+K, Ctrl+C" counts two keys and is refused.
    if (sequence.count() != 1) return std::nullopt;
    const Qt::Key key = sequence[0].key();
    if (key == Qt::Key_unknown || key == 0) return std::nullopt;
    // The dispatcher reads a keypad key as its main-keyboard twin.
    const QKeySequence main(QKeyCombination(sequence[0].keyboardModifiers() & ~Qt::KeypadModifier, key));
    return main.toString(QKeySequence::PortableText);
}

KeyBindings loadHotkeys(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) return KeyBindings::defaults();

    // Starting from the defaults would let a default still in place refuse a stored key, for
    // instance when two actions have swapped keys.
    KeyBindings bindings = KeyBindings::none();
    std::vector<HotkeyAction> fallBack;
    for (const HotkeyActionSpec& item : hotkeyActions()) {
        const QString entry = kGroup + QLatin1Char('/') + QLatin1String(item.id);
        if (!file.contains(entry)) {
            fallBack.push_back(item.action);
            continue;
        }
        const std::optional<QString> key = normalizeKeyText(entryText(file.value(entry)));
        // An entry present but empty normalizes to "", not to nothing, so the action stays unbound
        // instead of falling back to its default.
        if (!key || !bindings.bind(item.action, *key)) fallBack.push_back(item.action);
    }
    // Defaults last, so that a key the operator chose wins over a default.
    for (const HotkeyAction action : fallBack)
        if (!bindings.bind(action, QLatin1String(specOf(action).defaultKey)))
            bindings.bind(action, QString());
    return bindings;
}

bool saveHotkeys(const KeyBindings& bindings, const QString& path)
{
    IniEntries entries;
    for (const HotkeyActionSpec& item : hotkeyActions())
        entries.append({kGroup + QLatin1Char('/') + QLatin1String(item.id), bindings.key(item.action)});
    return !writeIniEntries(path, entries);
}

} // namespace q58
