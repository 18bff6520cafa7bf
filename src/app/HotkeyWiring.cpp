/*
 * Binds the stored keys before the caller gets the dispatcher, and hooks the options dialog when
 * it is made, so later key changes reach the same object.
 */
#include "app/HotkeyWiring.h"

#include "app/AppWindows.h"
#include "app/ControlPanel.h"
#include "panel/FarePanel.h"
#include "settings/HotkeyPage.h"
#include "settings/HotkeyStore.h"
#include "settings/OptionsDialog.h"

namespace q58 {

std::unique_ptr<Hotkeys> startHotkeys(AppWindows& windows)
{
    ControlPanel& controlPanel = windows.controlPanel();
    auto keys = std::make_unique<Hotkeys>(&controlPanel, &windows.farePanel(), controlPanel.hotkeyCommands());
    keys->setBindings(loadHotkeys());
    Hotkeys* const dispatcher = keys.get();
    windows.whenOptionsDialogMade([dispatcher](OptionsDialog& dialog) {
        // The dispatcher is also the connection's context, so Qt drops the connection when the
        // dispatcher is destroyed.
        QObject::connect(dialog.hotkeyPage, &HotkeyPage::applied, dispatcher,
                         [dispatcher](const KeyBindings& bindings) { dispatcher->setBindings(bindings); });
    });
    return keys;
}

} // namespace q58
