#pragma once
// The hotkeys live in a file of their own beside the settings file (same
// base name, ".ini"), as the settings file's layout has no room for them.
// Group [Hotkeys], one entry per action id, the key as portable text.
#include "settings/core/KeyBindings.h"

#include <QString>
#include <optional>

namespace q58 {

// Q58.ini, the file of the hotkeys, the panel's zoom, the voice and the web
// view's choice: beside the executable when that folder takes new files,
// otherwise in the user's configuration folder (created then).
QString preferencesFilePath();

// The portable form of one key ("pgdown" -> "PgDown"); "" stays "" (no
// key). Nothing for text that is not exactly one known key.
std::optional<QString> normalizeKeyText(const QString& text);

// Missing entries take their defaults. An entry that is not one key, or
// that takes a key an earlier entry already holds, falls back to its
// default, or to no key when the default is held too. A missing or
// unreadable file gives the defaults.
KeyBindings loadHotkeys(const QString& path = preferencesFilePath());

// Writes every action, unbound ones as empty entries so that they stay
// unbound. False when the file could not be written.
bool saveHotkeys(const KeyBindings& bindings, const QString& path = preferencesFilePath());

} // namespace q58
