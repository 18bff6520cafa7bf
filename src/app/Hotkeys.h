#pragma once
// The operator's hotkeys: one QAction per action, on the fare panel and on
// the control panel, whose shortcut is the bound key. Triggering one runs
// the control panel command its control runs, unless a mouse could not
// press that control now (disabled, inside a disabled frame, or hidden).
//
// Keys are left to a text field that has the focus; Qt gives no window
// shortcut to an inactive window, so a modal dialog or a pop-up keeps its
// keys; a held key presses once.
#include "settings/core/KeyBindings.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>

class QAbstractButton;
class QAction;
class QWidget;

namespace q58 {

// What a hotkey runs: the control a mouse would press for it (it decides
// whether the key does anything now) and the command that control runs.
struct HotkeyCommand
{
    std::function<QAbstractButton*()> control;
    std::function<void()> run;
};
using HotkeyCommands = std::array<HotkeyCommand, kHotkeyActionCount>;

class Hotkeys final : public QObject
{
public:
    // Adds every action to both windows (either may be null). Starts with
    // the default keys.
    Hotkeys(QWidget* controlPanel, QWidget* farePanel, HotkeyCommands commands, QObject* parent = nullptr);
    ~Hotkeys() override;

    // Moves the shortcuts at once.
    void setBindings(const KeyBindings& bindings);
    const KeyBindings& bindings() const { return m_bindings; }

    QAction* action(HotkeyAction action) const { return m_actions[index(action)]; }

    // Runs the action's command as its control's click would. False when
    // there was nothing to press (no control, disabled or hidden).
    bool trigger(HotkeyAction action) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::size_t index(HotkeyAction action) { return static_cast<std::size_t>(action); }

    QPointer<QWidget> m_controlPanel;
    QPointer<QWidget> m_farePanel;
    HotkeyCommands m_commands;
    std::array<QAction*, kHotkeyActionCount> m_actions{};
    KeyBindings m_bindings;
};

} // namespace q58
