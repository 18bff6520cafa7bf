#pragma once
// Presses a control panel control when its hotkey is struck while the fare
// panel or the control panel is the active window: the same click() a
// mouse gives, so the control's own handler runs, and nothing happens when
// the control is disabled (or inside a disabled frame) or hidden.
//
// Keys are left alone while a modal dialog or a pop-up is open, while a
// text field has the focus, and when they repeat from being held down.
#include "app/core/KeyBindings.h"

#include <QObject>
#include <QPointer>
#include <optional>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace q58 {

class Hotkeys final : public QObject
{
public:
    // controlPanel holds the controls (found by object name); keys are taken
    // while it or farePanel is active. Installs itself on the application
    // for its lifetime. Starts with the default keys.
    Hotkeys(QWidget* controlPanel, QWidget* farePanel, QObject* parent = nullptr);
    ~Hotkeys() override;

    void setBindings(const KeyBindings& bindings) { m_bindings = bindings; }
    const KeyBindings& bindings() const { return m_bindings; }

    // Presses the action's control as a click would. False when there was
    // nothing to press (no such control, disabled or hidden).
    bool trigger(HotkeyAction action) const;

    // The control the action would press now: of several, the one in front.
    QAbstractButton* controlFor(HotkeyAction action) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<HotkeyAction> actionToTake(QObject* receiver, const QKeyEvent& key) const;

    QPointer<QWidget> m_controlPanel;
    QPointer<QWidget> m_farePanel;
    KeyBindings m_bindings;
};

// The portable text of a key press as a key editor records it: the keypad
// flag dropped, Shift kept only where it does not just pick the character.
QString keyTextOf(const QKeyEvent& key);

} // namespace q58
