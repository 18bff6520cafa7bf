#pragma once
// The operator's hotkeys at work for the run: the dispatcher for the fare
// panel and the control panel, with the keys from the hotkey file, taking
// the keys the options dialog's hotkey page applies on OK.
#include "app/Hotkeys.h"

#include <memory>

namespace q58 {

class AppWindows;

// The windows outlive the dispatcher.
std::unique_ptr<Hotkeys> startHotkeys(AppWindows& windows);

} // namespace q58
