#include "app/SettingsTransfer.h"

#include "app/LateControlPanel.h"
#include "panel/FarePanel.h"
#include "platform/StoredPlace.h"
#include "preview/PluginCalls.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "settings/SettingsFile.h"
#include "settings/core/OptionsLoad.h"
#include "trip/TripSession.h"

#include <initializer_list>

namespace q58 {
namespace {

// The first item of numbers whose stored value its control refuses.
std::optional<IniError> refusal(const AppSettings& s, std::initializer_list<int> numbers)
{
    for (const int n : numbers)
        if (std::optional<IniError> e = checkItem(s, n)) return e;
    return std::nullopt;
}

} // namespace

SettingsTransfer::SettingsTransfer(AppSettings& record, FarePanel& panel, LateControlPanel& controlPanel,
                                   TripSession& trip, OptionsStore& options,
                                   std::function<OptionsDialog*()> madeOptionsDialog)
    : m_record(record), m_panel(panel), m_controlPanel(controlPanel), m_trip(trip), m_options(options),
      m_madeOptionsDialog(std::move(madeOptionsDialog))
{
}

// Fills the records from the state as it is now. Read before a load, these
// are what an item the file does not reach keeps.
void SettingsTransfer::collect(AppSettings& s) const
{
    const OperatorState& state = m_trip.operatorState();
    s.slotFormats = state.slotFormats;
    s.options = m_options.options();
    const StoredPlace place = m_controlPanel.storedPlace();
    s.controlPanel = storedControls(state, place.left, place.top);
    m_panel.storedPlace(s.farePanel);
}

// The applying steps of a load, in their order; stops at the first value a
// control refuses.
std::optional<IniError> SettingsTransfer::apply(const AppSettings& s)
{
    // Every fare slot takes its digit options and the digit colours and
    // shows nothing until the next reset.
    if (auto e = refusal(s, {20, 21, 22})) return e;
    m_trip.setSlotFormats(s.slotFormats);
    FarePanelImage& image = m_panel.panelImage();
    image.setDigitColours(s.options.digitColours);
    image.blankSlots();

    if (auto e = refusal(s, {33, 34, 37, 38, 39, 40})) return e;
    image.setNameLook(s.options.stopName, false);

    // The options taken before a refusal stay in force for every reader,
    // though the display does not take them.
    OptionsStore& store = m_options;
    const OptionsLoad options = loadOptions(store.options(), s);
    store.set(options.options);
    // The panel picture choice just taken takes effect through the control
    // panel's backlight button that is down.
    if (options.panelPicturesTaken) m_trip.setBacklight(m_trip.operatorState().backlight);
    if (options.refusal) return options.refusal;
    // The plug-in shapes the control panel now; a dialog made later
    // describes it then (the first frame needs no dialog).
    const QString& plugin = store.options().preview.plugin;
    if (OptionsDialog* dialog = m_madeOptionsDialog())
        dialog->loadPlugin(plugin);
    else if (const std::optional<PluginInfo> info = pluginInfo(plugin))
        m_controlPanel.takePlugin(plugin, *info);

    if (auto e = refusal(s, {66, 67, 68, 69, 70, 71, 72})) return e;
    m_trip.setOperatorState(withStoredControls(m_trip.operatorState(), s.controlPanel));
    m_controlPanel.restorePlace(s.controlPanel.left, s.controlPanel.top);
    m_controlPanel.arrangeEntry(s.controlPanel.entryPanel);

    m_panel.restorePlace(s.farePanel);
    store.apply();
    return std::nullopt;
}

void SettingsTransfer::load()
{
    AppSettings& s = m_record;
    // Read over the present states, so that a file cut short leaves what it
    // does not reach as it is; the slots start from no options at all.
    collect(s);
    s.slotFormats = {};

    const IniLoad load = readSettingsFile(s);
    switch (load.status) {
    case IniLoad::Status::Missing:
        return;
    case IniLoad::Status::Failed:
        reportLoadError(load.error);
        return;
    case IniLoad::Status::Read:
        break;
    }
    s = load.read.settings;
    if (std::optional<IniError> e = apply(s)) reportLoadError(*e);
}

void SettingsTransfer::save()
{
    AppSettings& s = m_record;
    collect(s);
    s.slotCount = kSlotCount;
    writeSettingsFile(s);
}

} // namespace q58
