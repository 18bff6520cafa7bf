#include "app/Windows.h"

#include "app/ControlPanel.h"
#include "app/OptionsApplier.h"
#include "panel/FarePanel.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"

#include <QDate>

namespace q58::win {
namespace {
// Owned here; created lazily so that the start-up order decides when. Plain
// pointers on purpose: windows must never be destroyed by static destruction
// at exit, when the application object may be gone or the display lost
// (the process ending is their end); destroyAll() deletes them explicitly.
q58::FarePanel* g_panel = nullptr;
q58::ControlPanel* g_ctl = nullptr;
q58::OptionsDialog* g_option = nullptr;
q58::OptionsStore* g_options = nullptr;
std::function<void(q58::OptionsDialog&)> g_optionMade;

template <typename T> void destroy(T*& window)
{
    delete window;
    window = nullptr;
}
} // namespace

q58::FarePanel& farePanel()
{
    if (!g_panel) g_panel = new q58::FarePanel();
    return *g_panel;
}

q58::ControlPanel& controlPanel()
{
    // Its load runs on first access, once the window is reachable here (the
    // load may itself reach the control panel again).
    if (!g_ctl) {
        g_ctl = new q58::ControlPanel();
        g_ctl->Form_Load();
    }
    return *g_ctl;
}

q58::OptionsStore& options()
{
    if (!g_options) {
        g_options = new q58::OptionsStore(q58::Options::firstStart(QDate::currentDate()));
        QObject::connect(g_options, &q58::OptionsStore::applied, g_options,
                         [](const q58::Options& now) { q58::applyOptions(now); });
    }
    return *g_options;
}

q58::OptionsDialog& optionsDialog()
{
    if (!g_option) {
        g_option = new q58::OptionsDialog(options());
        // Made when first needed, it starts from the options in force, and
        // then follows the store.
        g_option->loadWidgets(options().options());
        if (g_optionMade) g_optionMade(*g_option);
    }
    return *g_option;
}

bool hasFarePanel()
{
    return g_panel != nullptr;
}
bool hasControlPanel()
{
    return g_ctl != nullptr;
}
bool hasOptionsDialog()
{
    return g_option != nullptr;
}

void whenOptionsDialogMade(std::function<void(q58::OptionsDialog&)> made)
{
    g_optionMade = std::move(made);
    if (g_option && g_optionMade) g_optionMade(*g_option);
}

void destroyAll()
{
    g_optionMade = {};
    destroy(g_option);
    destroy(g_ctl);
    destroy(g_panel);
    destroy(g_options);
}

} // namespace q58::win
