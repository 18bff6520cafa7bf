#pragma once
// The portable text of a key press, as the hotkey page records it and the
// hotkey file stores it.
#include <QString>

class QKeyEvent;

namespace q58 {

// The keypad flag dropped, Shift kept only where it does not just pick the
// character; "" for a modifier alone or an unknown key.
QString keyTextOf(const QKeyEvent& key);

} // namespace q58
