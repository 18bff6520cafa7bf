#include "app/Windows.h"

#include "app/ControlPanel.h"
#include "app/FarePanelPresenter.h"
#include "app/OptionsApplier.h"
#include "panel/FarePanel.h"
#include "platform/SupportLibrary.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "trip/TripSession.h"

#include <QComboBox>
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
q58::TripSession* g_trip = nullptr;

// The plug-in chosen in the dialog shapes the control panel's ticket
// preview; the control panel is reached only when that happens, so that the
// dialog's creation does not create it.
void connectToControlPanel(q58::OptionsDialog& dialog)
{
    QObject::connect(
        &dialog, &q58::OptionsDialog::pluginLoaded, &dialog,
        [](const QString& path, const q58::PluginInfo& info) { controlPanel().takePlugin(path, info); });
    QObject::connect(&dialog, &q58::OptionsDialog::companyListCleared, &dialog,
                     [] { controlPanel().companyList->clear(); });
}
std::function<void(q58::OptionsDialog&)> g_optionMade;

template <typename T> void destroy(T*& window)
{
    delete window;
    window = nullptr;
}
} // namespace

q58::FarePanel& farePanel()
{
    if (!g_panel) {
        g_panel = new q58::FarePanel();
        // No reset or step may write the slots while their style is edited.
        QObject::connect(g_panel, &q58::FarePanel::slotStyleEditing, g_panel,
                         [](bool editing) { controlPanel().setEnabled(!editing); });
    }
    return *g_panel;
}

namespace {
// The trip the control panel drives and the fare panel shows; it lives as
// long as the control panel.
q58::TripSession& trip()
{
    if (g_trip) return *g_trip;
    g_trip = new q58::TripSession(options().options());
    QObject::connect(&options(), &q58::OptionsStore::changed, g_trip, &q58::TripSession::setOptions);
    QObject::connect(g_trip, &q58::TripSession::frameChanged, g_trip,
                     [](const q58::FareFrame& before, const q58::FareFrame& now) {
                         q58::presenter::showFrame(farePanel(), before, now);
                     });
    QObject::connect(g_trip, &q58::TripSession::lampTest, g_trip,
                     [](bool on) { q58::presenter::showLampTest(farePanel(), on); });
    QObject::connect(g_trip, &q58::TripSession::prefixModeChanged, g_trip,
                     [](int16_t mode) { q58::presenter::keepPrefixMode(farePanel(), mode); });
    return *g_trip;
}
} // namespace

q58::ControlPanel& controlPanel()
{
    // Its load runs on first access, once the window is reachable here (the
    // load may itself reach the control panel again).
    if (!g_ctl) {
        g_ctl = new q58::ControlPanel(trip());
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
        // The plug-in the settings load gave the control panel is described.
        if (g_ctl) g_option->showPlugin(g_ctl->pluginInUse());
        connectToControlPanel(*g_option);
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
    destroy(g_trip);
    destroy(g_panel);
    destroy(g_options);
}

} // namespace q58::win
