#pragma once
// The control panel window "集中操作盤": route entry by digit lists or
// keypad, reset, stepping, backlight, scroll settings, the announcement tape
// and the ticket preview. Its controls are built from a layout table and
// named as their arrays ("Command2(1)"); their handlers live beside it.
#include "app/CommandGate.h"
#include "app/Hotkeys.h"
#include "sound/TapeHost.h"

#include <QRegion>
#include <QWidget>
#include <array>
#include <cstdint>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;

namespace q58 {

class FrameBox;
class HScrollBar;

class ControlPanel : public QWidget, public TapeHost
{
    Q_OBJECT
public:
    ControlPanel();
    ~ControlPanel() override;

    // The control panel load: the fare panel's taskbar caption, the key
    // shapes and speech.
    void Form_Load();

    // The close request: asks the operator; returns true to cancel. On Yes
    // the quit sequence has already run when it returns.
    bool Form_QueryUnload();

    // Route entry by digit lists.
    std::array<FrameBox*, 2> Frame1{};
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    std::array<QListWidget*, 5> List2{};
    QLabel* Picture1 = nullptr;
    std::array<QListWidget*, 3> List3{};
    std::array<QPushButton*, 2> Command1{};

    // Route entry by keypad.
    QLabel* Label9 = nullptr;
    std::array<QLabel*, 3> Label2{};
    std::array<QPushButton*, 12> CommandButton1{};
    std::array<QRegion, 12> KeyRegions;

    // Display clear (a toggle) and stepping.
    QPushButton* Check1 = nullptr;
    std::array<QPushButton*, 2> Command2{};

    // The announcement tape.
    FrameBox* grpM_Tape = nullptr;
    QPushButton* cmdTapeBack = nullptr;
    QPushButton* cmdTapeNext = nullptr;
    QPushButton* cmdTapeStop = nullptr;
    QPushButton* cmdTapeSet = nullptr;

    // Backlight OFF, ON1, ON2: exclusive checkable buttons.
    FrameBox* Frame2 = nullptr;
    std::array<QPushButton*, 3> Option4{};

    // Scroll speed and interval, late-night fare.
    FrameBox* Frame6 = nullptr;
    std::array<QLabel*, 2> Label3{};
    std::array<QLabel*, 2> Label1{};
    std::array<HScrollBar*, 2> HScroll1{};
    QCheckBox* Check2 = nullptr;

    QPushButton* Command4 = nullptr;
    QPushButton* Command8 = nullptr;

    // Ticket preview (a toggle widening the window) and what it shows.
    QPushButton* Check4 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* picSeirikenPrev = nullptr;
    QComboBox* Combo1 = nullptr;
    QMenu* MnuHide = nullptr;
    QAction* MnuHideCopy = nullptr;

    // Client width while the preview is hidden.
    static constexpr int kClientWidth = 353;
    static constexpr int kClientHeight = 173;

    // Route entry and reset (ControlPanelRouteEntry.cpp).
    void Command1_Click(int Index);
    void CommandButton1_Click(int Index);
    void List2_Click(int Index);
    void List3_Click(int Index);
    void Frame1_DblClick(int Index);
    void GetCtrlDataInfo();
    void SetCtrlDataInfo();

    // Stepping and the display update (ControlPanelStepping.cpp).
    void Command2_Click(int Index);
    void DispData(int16_t n);

    // Backlight (ControlPanelBacklight.cpp).
    void Option4_Click(int16_t Index);

    // Auxiliary commands (ControlPanelCommands.cpp).
    void Check1_Click();
    void Check4_Click();
    void Command4_Click();
    void Command8_Click();
    void HScroll1_Change(int Index);
    void picSeirikenPrev_MouseDown(Qt::MouseButton button, const QPoint& at);
    void MnuHideCopy_Click();

    // The announcement tape (ControlPanelTape.cpp).
    void cmdTapeNext_Click();
    void cmdTapeBack_Click();
    void cmdTapeStop_Click();
    void cmdTapeSet_Click();

    // What the hotkeys run, each command as its control's click runs it
    // (ControlPanelHotkeys.cpp).
    HotkeyCommands hotkeyCommands();
    void resetFromFrontEntry();
    void selectBacklight(int16_t Index);
    void toggleDisplayClear();
    void toggleLateNight();

    // TapeHost (ControlPanelTape.cpp).
    void setTapeGroupEnabled(bool enabled) override;
    void setTapeGroupCaption(const QString& caption) override;
    void setTapeButtonsEnabled(bool enabled) override;
    QString soundFile(int index) override;
    bool alwaysPreAnnouncementSound() override;
    bool syncPreAnnouncementSound() override;
    QString announcementFolder() override;
    void stepDataBack() override;
    void stepDataForward() override;
    QWidget* ownerWindow() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // ControlPanelLayout.cpp
    void buildLayout();
    // One step of the data, inside a command already running.
    void stepData(int Index);
    // The route entry frame in front, whose reset button a click reaches.
    int m_frontEntry = 0;
    // Steps, resets, display clear and the tape: one at a time.
    CommandGate m_commands;
    // Each handler file connects its own controls.
    void connectRouteHandlers();
    void connectSteppingHandlers();
    void connectBacklightHandlers();
    void connectCommandHandlers();
    void connectTapeHandlers();
};

} // namespace q58
