#include "app/AppWindows.h"

#include "app/ControlPanel.h"
#include "app/ControlPanelReturn.h"
#include "app/ModelDefaults.h"
#include "app/OptionsApplier.h"
#include "app/SettingsTransfer.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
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
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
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

QRect screenArea(const QWidget& window)
{
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

AppWindows::AppWindows()
    : m_options(std::make_unique<OptionsStore>(Options::firstStart(QDate::currentDate()))),
      m_trip(std::make_unique<TripSession>(m_options->options())), m_farePanel(std::make_unique<FarePanel>())
{
    QObject::connect(m_options.get(), &OptionsStore::changed, m_trip.get(), &TripSession::setOptions);
    FarePanel& panel = *m_farePanel;
    // The one path from the trip to the panel.
    QObject::connect(m_trip.get(), &TripSession::frameChanged, &panel,
                     [&panel](const FareFrame&, const FareFrame& now) { panel.showFrame(now); });
    QObject::connect(m_trip.get(), &TripSession::lampTest, &panel, &FarePanel::showLampTest);

    m_controlPanel = std::make_unique<ControlPanel>(
        *m_trip, *m_options, panel, [this]() -> OptionsDialog& { return optionsDialog(); },
        [this] { quit(); });
    ControlPanel& ctl = *m_controlPanel;
    ctl.setUp();
    new ControlPanelReturn(panel, ctl);
    TripSession& trip = *m_trip;
    // The panel shows the operator's state: the slots' digit options, the
    // name's scroll and the backlight.
    const auto showOperator = [&panel](const OperatorState& state) {
        panel.setSlotFormats(state.slotFormats);
        panel.setScroll(state.scrollSpeed, state.scrollPause);
    };
    QObject::connect(&trip, &TripSession::operatorChanged, &panel, showOperator);
    showOperator(trip.operatorState());
    QObject::connect(
        &trip, &TripSession::backlightChanged, &panel,
        [&panel, &ctl](const backlight::Decision& decision) { panel.showBacklight(decision, &ctl); });
    // The style chosen on one slot goes to all of them.
    QObject::connect(&panel, &FarePanel::slotStyleChosen, &trip, [&trip](const SlotFormat& format) {
        SlotFormatTable formats;
        formats.fill(format);
        trip.setSlotFormats(formats);
    });
    // No reset or step may write the slots while their style is edited.
    QObject::connect(&panel, &FarePanel::slotStyleEditing, &ctl,
                     [&ctl](bool editing) { ctl.setEnabled(!editing); });

    m_applier = std::make_unique<OptionsApplier>(panel, trip);
    QObject::connect(m_options.get(), &OptionsStore::applied, &ctl,
                     [applier = m_applier.get()](const Options& now) { applier->apply(now); });
    m_transfer = std::make_unique<SettingsTransfer>(m_settingsRecord, panel, ctl, trip, *m_options,
                                                    [this] { return m_optionsDialog.get(); });
}

AppWindows::~AppWindows() = default;

OptionsDialog& AppWindows::optionsDialog()
{
    if (m_optionsDialog) return *m_optionsDialog;
    m_optionsDialog = std::make_unique<OptionsDialog>(*m_options, m_settingsRecord.customColours);
    OptionsDialog& dialog = *m_optionsDialog;
    // Made when first needed, it starts from the options in force, and then
    // follows the store.
    dialog.loadWidgets(m_options->options());
    ControlPanel& ctl = *m_controlPanel;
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
    ControlPanel& ctl = *m_controlPanel;
    panel.showFrame(m_trip->frame());
    applyModelDefaults(panel, *m_options);
    panel.move(0, 0);
    panel.applyRoundShape();

    // The control panel's corner by its own size until its frame is known;
    // a stored place moves it from there.
    const QRect area = screenArea(ctl);
    const QPoint corner(area.right() + 1 - ctl.width(), area.bottom() + 1 - ctl.height());
    ctl.move(corner);
    // Stored window places, control panel values and options override the
    // defaults just applied, before either window shows: nothing moves once
    // it is on the screen.
    loadSettings();
    m_controlPanelInCorner = ctl.pos() == corner;

    panel.show();
}

void AppWindows::showControlPanel()
{
    ControlPanel& ctl = *m_controlPanel;
    ctl.show();
    ctl.raise();
    // The window manager reports the frame only once it has mapped the
    // window; a place on the screen is a place of the whole frame.
    waitForFrame(ctl);
    if (!m_controlPanelInCorner) {
        // The stored place was taken without the frame: taken again with it,
        // so that the whole frame is kept on the screens.
        moveToStoredPlace(ctl, m_settingsRecord.controlPanel.left, m_settingsRecord.controlPanel.top);
        return;
    }
    // Outer bottom-right corner on the screen's bottom-right corner; move()
    // of a window places its frame.
    const QRect area = screenArea(ctl);
    const QSize outer = ctl.frameGeometry().size();
    ctl.move(area.right() + 1 - outer.width(), area.bottom() + 1 - outer.height());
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
