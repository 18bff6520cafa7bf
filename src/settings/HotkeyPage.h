#pragma once
// The settings page of the operator's hotkeys: one key field per action,
// a key already given to another action refused with a message, a button
// back to the default keys. A plain widget, to be hosted by any dialog.
#include "settings/core/KeyBindings.h"

#include <QWidget>
#include <array>

class QKeySequence;
class QKeySequenceEdit;

namespace q58 {

class HotkeyPage final : public QWidget
{
    Q_OBJECT
public:
    explicit HotkeyPage(const KeyBindings& current = KeyBindings::defaults(), QWidget* parent = nullptr);
    ~HotkeyPage() override;

    // Shows these keys, dropping unapplied edits (a dialog opened again).
    void setBindings(const KeyBindings& bindings);
    // The keys as the page shows them.
    const KeyBindings& pending() const { return m_pending; }
    void restoreDefaults();
    // Writes the shown keys to the hotkey file and hands them on through
    // applied(). False (after telling the operator) when the file could not
    // be written; the keys still apply for this run.
    bool apply();

    QKeySequenceEdit* editFor(HotkeyAction action) const;

Q_SIGNALS:
    void applied(const q58::KeyBindings& bindings);

private:
    void keyChosen(HotkeyAction action, const QKeySequence& sequence);
    void showPending();

    KeyBindings m_pending;
    std::array<QKeySequenceEdit*, kHotkeyActionCount> m_edits{};
    bool m_showing = false;
};

} // namespace q58
