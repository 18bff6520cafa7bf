#include "app/AppWindows.h"

#include "app/ControlPanel.h"
#include "app/ControlPanelReturn.h"
#include "app/ModelDefaults.h"
#include "app/OptionsApplier.h"
#include "app/SettingsTransfer.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "platform/AppPaths.h"
#include "platform/StoredPlace.h"
#include "platform/SupportLibrary.h"
#include "settings/OptionsDialog.h"
#include "settings/OptionsStore.h"
#include "sound/SoundCues.h"
#include "trip/TripSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QWindow>

namespace q58 {
namespace {

// The window manager reports a new window's frame only once it has mapped
// it; placing by the outer corner needs that frame. Bounded, so a missing
// window manager costs at most a moment.
void waitForFrame(QWidget& window)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 1000) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        const QWindow* handle = window.windowHandle();
        if (handle && handle->isExposed()) return;
    }
}

} // namespace

AppWindows::AppWindows()
    : m_options(std::make_unique<OptionsStore>(Options::firstStart(QDate::currentDate()))),
      m_trip(std::make_unique<TripSession>(m_options->options())), m_farePanel(std::make_unique<FarePanel>()),
      m_controlPanel([this] { return makeControlPanel(); })
{
    QObject::connect(m_options.get(), &OptionsStore::changed, m_trip.get(), &TripSession::setOptions);
    FarePanel& panel = *m_farePanel;
    // The panel has no title bar: this caption shows on its taskbar button.
    panel.setWindowTitle(QStringLiteral("カルノアプログラム - 型番:") + exeBaseName());
    // The one path from the trip to the panel.
    QObject::connect(m_trip.get(), &TripSession::frameChanged, &panel,
                     [&panel](const FareFrame&, const FareFrame& now) { panel.showFrame(now); });
    QObject::connect(m_trip.get(), &TripSession::lampTest, &panel, &FarePanel::showLampTest);

    TripSession& trip = *m_trip;
    // The panel shows the operator's state: the slots' digit options, the
    // name's scroll and the backlight.
    const auto showOperator = [&panel](const OperatorState& state) {
        panel.setSlotFormats(state.slotFormats);
        panel.setScroll(state.scrollSpeed, state.scrollPause);
    };
    QObject::connect(&trip, &TripSession::operatorChanged, &panel, showOperator);
    showOperator(trip.operatorState());
    // A picture that cannot be shown is told over the control panel once it
    // is there.
    QObject::connect(&trip, &TripSession::backlightChanged, &panel,
                     [&panel, this](const backlight::Decision& decision) {
                         QWidget* ctl = m_controlPanel.made();
                         panel.showBacklight(decision, ctl ? ctl : &panel);
                     });
    // The style chosen on one slot goes to all of them.
    QObject::connect(&panel, &FarePanel::slotStyleChosen, &trip, [&trip](const SlotFormat& format) {
        SlotFormatTable formats;
        formats.fill(format);
        trip.setSlotFormats(formats);
    });
    // No reset or step may write the slots while their style is edited.
    QObject::connect(&panel, &FarePanel::slotStyleEditing, &panel, [this](bool editing) {
        m_controlPanel.setEnabled(!editing);
        editing ? m_trip->operatorDialogOpened() : m_trip->operatorDialogClosed();
    });

    m_applier = std::make_unique<OptionsApplier>(panel, trip);
    QObject::connect(m_options.get(), &OptionsStore::applied, &panel,
                     [applier = m_applier.get()](const Options& now) { applier->apply(now); });
    m_transfer = std::make_unique<SettingsTransfer>(m_settingsRecord, panel, m_controlPanel, trip, *m_options,
                                                    [this] { return m_optionsDialog.get(); });
}

AppWindows::~AppWindows() = default;

std::unique_ptr<ControlPanel> AppWindows::makeControlPanel()
{
    FarePanel& panel = *m_farePanel;
    auto made = std::make_unique<ControlPanel>(
        *m_trip, *m_options, panel, [this]() -> OptionsDialog& { return optionsDialog(); },
        [this] { quit(); });
    made->setUp();
    new ControlPanelReturn(panel, *made);
    return made;
}

ControlPanel& AppWindows::controlPanel()
{
    return m_controlPanel.get();
}

OptionsDialog& AppWindows::optionsDialog()
{
    if (m_optionsDialog) return *m_optionsDialog;
    m_optionsDialog = std::make_unique<OptionsDialog>(*m_options, m_settingsRecord.customColours);
    OptionsDialog& dialog = *m_optionsDialog;
    // Made when first needed, it starts from the options in force, and then
    // follows the store.
    dialog.loadWidgets(m_options->options());
    ControlPanel& ctl = controlPanel();
    // The plug-in the settings load gave the control panel is described.
    dialog.showPlugin(ctl.pluginInUse());
    // The plug-in chosen in the dialog shapes the control panel's ticket
    // preview.
    QObject::connect(&dialog, &OptionsDialog::pluginLoaded, &ctl,
                     [&ctl](const QString& path, const PluginInfo& info) { ctl.takePlugin(path, info); });
    QObject::connect(&dialog, &OptionsDialog::companyListCleared, &ctl, [&ctl] { ctl.companyList->clear(); });
    for (const auto& made : m_whenDialogMade)
        made(dialog);
    return dialog;
}

void AppWindows::whenOptionsDialogMade(std::function<void(OptionsDialog&)> made)
{
    if (m_optionsDialog) made(*m_optionsDialog);
    m_whenDialogMade.push_back(std::move(made));
}

void AppWindows::start()
{
    showFarePanel();
    showControlPanel();
}

void AppWindows::showFarePanel()
{
    FarePanel& panel = *m_farePanel;
    panel.showFrame(m_trip->frame());
    applyModelDefaults(panel, *m_options);
    panel.move(0, 0);
    panel.applyRoundShape();
    // Stored window places, control panel values and options override the
    // defaults just applied, before either window shows: nothing moves once
    // it is on the screen.
    loadSettings();
    panel.show();
}

void AppWindows::showControlPanel()
{
    ControlPanel& ctl = controlPanel();
    ctl.show();
    ctl.raise();
    // The window manager reports the frame only once it has mapped the
    // window; a place on the screen is a place of the whole frame.
    waitForFrame(ctl);
    if (!m_controlPanel.inCorner()) {
        // The stored place was taken without the frame: taken again with it,
        // so that the whole frame is kept on the screens.
        moveToStoredPlace(ctl, m_settingsRecord.controlPanel.left, m_settingsRecord.controlPanel.top);
        return;
    }
    // Outer bottom-right corner on the screen's bottom-right corner; move()
    // of a window places its frame.
    ctl.move(LateControlPanel::cornerFor(ctl.frameGeometry().size()));
}

void AppWindows::quit()
{
    m_farePanel->showFrame(withName(m_trip->frame(), QString(), m_trip->frame().name.prefixMode));
    closeAllSounds();
    m_trip->tape().releaseSpeech();
    saveSettings();
    if (m_endProcess)
        m_endProcess();
    else
        QCoreApplication::exit(0);
}

void AppWindows::loadSettings()
{
    m_transfer->load();
}

void AppWindows::saveSettings()
{
    m_transfer->save();
}

} // namespace q58
