#include "app/SettingsTransfer.h"

#include "app/ControlPanel.h"
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "preview/PluginCalls.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "settings/SettingsFile.h"
#include "settings/core/OptionsLoad.h"

#include <QPushButton>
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

SettingsTransfer::SettingsTransfer(AppSettings& record, FarePanel& panel, ControlPanel& controlPanel,
                                   OptionsStore& options, std::function<OptionsDialog*()> madeOptionsDialog)
    : m_record(record), m_panel(panel), m_controlPanel(controlPanel), m_options(options),
      m_madeOptionsDialog(std::move(madeOptionsDialog))
{
}

// Fills the records from every stored control as it is now. Read before a
// load, these are what an item the file does not reach keeps.
void SettingsTransfer::collect(AppSettings& s) const
{
    FarePanel& panel = m_panel;
    for (int i = 1; i <= kSlotCount; ++i) {
        const SegmentDisplay& d = *panel.fareDigits[std::size_t(i)];
        s.SlotFormats[std::size_t(i - 1)] = SlotFormat{d.Shift(), d.ZeroMode(), d.FillZero()};
    }
    s.options = m_options.options();
    m_controlPanel.GetCtrlDataInfo(s.Ctrl);
    panel.storedPlace(s.Form);
}

// The applying steps of a load, in their order; stops at the first value a
// control refuses.
std::optional<IniError> SettingsTransfer::apply(const AppSettings& s)
{
    FarePanel& panel = m_panel;

    // Every fare slot takes its digit options and the digit colours and
    // shows nothing until the next reset.
    if (auto e = refusal(s, {20, 21, 22})) return e;
    const auto colourDigit = [&s](SegmentDisplay& d) {
        d.setBackColor(s.options.digitColours.back);
        d.setUnlitColour(s.options.digitColours.unlit);
        d.setLitColour(s.options.digitColours.lit);
    };
    for (int i = 1; i <= kSlotCount; ++i) {
        SegmentDisplay& d = *panel.fareDigits[std::size_t(i)];
        const SlotFormat& f = s.SlotFormats[std::size_t(i - 1)];
        d.setZeroMode(f.ZeroMode);
        d.setShift(f.Shift);
        d.setFillZero(f.FillZero);
        colourDigit(d);
        d.setValue(QStringLiteral(" "));
    }
    for (SegmentDisplay* clock : panel.clockDigits)
        colourDigit(*clock);

    if (auto e = refusal(s, {33, 34, 37, 38, 39, 40})) return e;
    StopNameDisplay& name = *panel.stopName;
    const Options::StopNameLook& look = s.options.stopName;
    name.setBackColor(look.back);
    name.setForeColor(look.dots);
    name.setPrefixMode(look.prefixMode);
    name.setPrefixColour(look.prefixColour);
    name.setPrefixBold(look.prefixBold != 0);
    name.setPrefixFontMode(look.prefixFont);

    // The options taken before a refusal stay in force for every reader,
    // though the display does not take them.
    OptionsStore& store = m_options;
    const OptionsLoad options = loadOptions(store.options(), s);
    store.set(options.options);
    // The panel picture choice just taken takes effect through the control
    // panel's backlight button that is down.
    if (options.panelPicturesTaken) {
        ControlPanel& ctl = m_controlPanel;
        ctl.backlightClicked(ctl.backlightButtons[0]->isChecked()   ? 0
                             : ctl.backlightButtons[1]->isChecked() ? 1
                                                                    : 2);
    }
    if (options.refusal) return options.refusal;
    // The plug-in shapes the control panel now; a dialog made later
    // describes it then (the first frame needs no dialog).
    const QString& plugin = store.options().preview.plugin;
    if (OptionsDialog* dialog = m_madeOptionsDialog())
        dialog->loadPlugin(plugin);
    else if (const std::optional<PluginInfo> info = pluginInfo(plugin))
        m_controlPanel.takePlugin(plugin, *info);

    if (auto e = refusal(s, {66, 67, 68, 69, 70, 71, 72})) return e;
    m_controlPanel.SetCtrlDataInfo(s.Ctrl);

    panel.restorePlace(s.Form);
    store.apply();
    return std::nullopt;
}

void SettingsTransfer::load()
{
    AppSettings& s = m_record;
    // Read over the present states, so that a file cut short leaves what it
    // does not reach as it is; the slots start from no options at all.
    collect(s);
    s.SlotFormats = {};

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
    s.SlotCount = kSlotCount;
    writeSettingsFile(s);
}

} // namespace q58
