#pragma once
// The control panel window "集中操作盤": route entry by digit lists or
// keypad, reset, stepping, backlight, scroll settings, the announcement tape
// and the ticket preview. Its controls are built from a layout table; their
// object names stay those of the arrays they were ("Command2(1)" is
// dataForwardButton), which the settings file and the glossary use. Their
// handlers live beside it and drive the trip session.
#include "app/Hotkeys.h"

#include <QRegion>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace q58 {

class FarePanel;
class FrameBox;
class HScrollBar;
class OptionsDialog;
class OptionsStore;
class TripSession;
struct OperatorState;
struct PluginInfo;
struct StoredPlace;
struct TicketPreviewValues;
namespace backlight {
struct Decision;
}
namespace follow {
class Following;
struct FollowStatus;
} // namespace follow

class ControlPanel : public QWidget
{
    Q_OBJECT
public:
    // What the panel works with, none of it owned: the trip its commands
    // drive, the options in force, the fare panel it captions and greys
    // while a dialog of its own is open, the options dialog (made when first
    // wanted) and the program's quit, run once the operator said yes.
    ControlPanel(TripSession& session, OptionsStore& options, FarePanel& farePanel,
                 std::function<OptionsDialog&()> optionsDialog, std::function<void()> quit);
    ~ControlPanel() override;

    TripSession& session() const { return m_session; }
    // The entry frame last sent behind (the session's entryPanel).
    int16_t entryPanel() const;

    // The control panel load: the key shapes and speech.
    void setUp();

    // The close request: asks the operator; returns true to cancel. On Yes
    // the quit sequence has already run when it returns.
    bool confirmQuit();

    // Route entry by digit lists.
    FrameBox* listEntryFrame = nullptr;
    QLabel* entryTitle = nullptr;
    QLabel* routeCaption = nullptr;
    QLabel* sectionCaption = nullptr;
    std::array<QListWidget*, 5> routeDigitLists{};
    QLabel* listSeparator = nullptr;
    std::array<QListWidget*, 3> sectionDigitLists{};
    QPushButton* listResetButton = nullptr;

    // Route entry by keypad.
    FrameBox* keypadEntryFrame = nullptr;
    QPushButton* keypadResetButton = nullptr;
    QLabel* keypadDisplayBorder = nullptr;
    QLabel* keypadRouteDisplay = nullptr;
    QLabel* keypadSectionDisplay = nullptr;
    std::array<QPushButton*, 12> keypadKeys{};
    std::array<QRegion, 12> keypadKeyShapes;

    // Display clear (a toggle) and stepping.
    QPushButton* displayClearButton = nullptr;
    QPushButton* dataBackButton = nullptr;
    QPushButton* dataForwardButton = nullptr;

    // The announcement tape.
    FrameBox* tapeGroup = nullptr;
    QPushButton* tapeBackButton = nullptr;
    QPushButton* tapeNextButton = nullptr;
    QPushButton* tapeStopButton = nullptr;
    QPushButton* tapeVoiceButton = nullptr;

    // Backlight OFF, ON1, ON2: exclusive checkable buttons.
    FrameBox* backlightFrame = nullptr;
    std::array<QPushButton*, 3> backlightButtons{};

    // Scroll speed and interval, late-night fare.
    FrameBox* scrollFrame = nullptr;
    std::array<QLabel*, 2> scrollCaptions{};
    std::array<QLabel*, 2> scrollValueLabels{};
    std::array<HScrollBar*, 2> scrollBars{};
    QCheckBox* lateNightBox = nullptr;

    QPushButton* optionsButton = nullptr;
    QPushButton* versionButton = nullptr;

    // Ticket preview (a toggle widening the window) and what it shows.
    QPushButton* previewToggle = nullptr;
    QLabel* previewCaption = nullptr;
    QLabel* ticketPreview = nullptr;
    QComboBox* companyList = nullptr;
    QMenu* previewMenu = nullptr;
    QAction* previewCopyAction = nullptr;
    // A ticket plug-in read: the preview takes its size, and the company
    // list its company names when it has any. pluginInUse names it.
    void takePlugin(const QString& path, const PluginInfo& info);
    const QString& pluginInUse() const { return m_pluginInUse; }

    // Following the bus, in the right part beside the preview: the switch
    // "位置連動" and its read-out (ControlPanelFollow.cpp).
    QPushButton* followToggle = nullptr;
    QLabel* followReadout = nullptr;
    // The run's following: the switch turns on its preferred mode, or off;
    // the switch and the read-out show its status.
    void attachFollowing(follow::Following& following);
    void showFollow(const follow::FollowStatus& status);

    // Client width while the preview is hidden.
    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 173;

    // Route entry and reset (ControlPanelRouteEntry.cpp).
    void resetClicked(int index);
    void keypadKeyClicked(int index);
    void routeDigitChosen(int index);
    void sectionDigitChosen(int index);
    void bringEntryToFront(int index);
    // The frame of panel sent behind, the other to the front (a stored
    // value that is neither changes nothing).
    void arrangeEntry(int16_t panel);
    // The window's place as the settings file keeps it, and back.
    StoredPlace storedPlace() const;
    void restorePlace(int32_t left, int32_t top);
    // The controls showing the operator's state.
    void showOperator(const OperatorState& state);

    // Stepping and the ticket preview (ControlPanelStepping.cpp).
    void stepClicked(int index);
    void drawPreview(const TicketPreviewValues& values);

    // Backlight (ControlPanelBacklight.cpp).
    void backlightClicked(int16_t index);

    // Auxiliary commands (ControlPanelCommands.cpp).
    void displayClearToggled();
    // The controls display clear disables (the tape group follows showTape).
    void showDisplayCleared(bool cleared);
    void previewToggled();
    void openOptions();
    void showVersion();
    void scrollBarMoved(int index);
    void previewMousePressed(Qt::MouseButton button, const QPoint& at);
    void copyPreview();

    // The announcement tape (ControlPanelTape.cpp).
    void tapeNextClicked();
    void tapeBackClicked();
    void tapeStopClicked();
    void tapeVoiceClicked();
    // The tape group's caption and enabled state, and its buttons', from the
    // tape's state and display clear.
    void showTape();

    // What the hotkeys run, each command as its control's click runs it
    // (ControlPanelHotkeys.cpp).
    HotkeyCommands hotkeyCommands();
    void resetFromFrontEntry();
    void selectBacklight(int16_t index);
    void toggleDisplayClear();
    void toggleLateNight();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // ControlPanelLayout.cpp
    void buildLayout();
    // The keypad's digits and the entry frame in front; the digit lists'
    // selection after a reset.
    void showEntry(const OperatorState& state);
    void showResetDigits();
    void showScroll(const OperatorState& state);
    void showPreviewPane(bool shown);
    TripSession& m_session;
    OptionsStore& m_options;
    FarePanel& m_farePanel;
    const std::function<OptionsDialog&()> m_optionsDialog;
    const std::function<void()> m_quit;
    // The route entry frame in front, whose reset button a click reaches.
    int m_frontEntry = 0;
    int16_t m_arrangedEntry = 0;
    QString m_pluginInUse;
    // True: keypad digits go to the route display; false (at start): to the
    // section display.
    bool m_keypadTarget = false;
    // Entry 0 is by digit lists, 1 by keypad.
    FrameBox* entryFrame(int index) const { return index == 0 ? listEntryFrame : keypadEntryFrame; }
    QPushButton* resetButton(int index) const { return index == 0 ? listResetButton : keypadResetButton; }
    // Each handler file connects its own controls.
    void connectRouteHandlers();
    void connectSteppingHandlers();
    void connectBacklightHandlers();
    void connectCommandHandlers();
    void connectTapeHandlers();
};

} // namespace q58
