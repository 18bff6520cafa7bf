#include "app/HotkeyWiring.h"

#include "app/HotkeyStore.h"
#include "app/Windows.h"
#include "app/frmCtl.h"
#include "panel/Form1.h"
#include "settings/HotkeyPage.h"
#include "settings/frmOption.h"

namespace q58 {

std::unique_ptr<Hotkeys> startHotkeys()
{
    frmCtl& controlPanel = win::frmCtl();
    auto keys = std::make_unique<Hotkeys>(&controlPanel, &win::Form1(), controlPanel.hotkeyCommands());
    keys->setBindings(loadHotkeys());
    Hotkeys* const dispatcher = keys.get();
    QObject::connect(win::frmOption().hotkeyPage, &HotkeyPage::applied, dispatcher,
                     [dispatcher](const KeyBindings& bindings) { dispatcher->setBindings(bindings); });
    return keys;
}

} // namespace q58
