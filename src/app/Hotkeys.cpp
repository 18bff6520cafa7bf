#include "app/Hotkeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace q58 {
namespace {

// Anything that takes typed text keeps every key.
bool takesText(const QWidget* w)
{
    if (!w) return false;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QKeySequenceEdit*>(w))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
    return false;
}

// The sequences a bound key answers to. A symbol typed with Shift ("!")
// arrives as Shift plus the symbol where the keyboard map does not drop the
// Shift, so it answers to both.
QList<QKeySequence> sequencesOf(const QString& key)
{
    if (key.isEmpty()) return {};
    const QKeySequence sequence = QKeySequence::fromString(key, QKeySequence::PortableText);
    if (sequence.count() != 1) return {};
    QList<QKeySequence> sequences{sequence};
    const QKeyCombination combination = sequence[0];
    const int code = int(combination.key());
    const bool symbol = code > 0x20 && code < 0x7f && !QChar(code).isLetterOrNumber();
    if (symbol && !(combination.keyboardModifiers() & Qt::ShiftModifier))
        sequences << QKeySequence(
            QKeyCombination(combination.keyboardModifiers() | Qt::ShiftModifier, combination.key()));
    return sequences;
}

} // namespace

Hotkeys::Hotkeys(QWidget* controlPanel, QWidget* farePanel, HotkeyCommands commands, QObject* parent)
    : QObject(parent), m_controlPanel(controlPanel), m_farePanel(farePanel), m_commands(std::move(commands))
{
    for (const HotkeyActionSpec& item : hotkeyActions()) {
        auto* action = new QAction(QString::fromUtf16(item.label), this);
        action->setObjectName(QLatin1String(item.id));
        action->setShortcutContext(Qt::WindowShortcut);
        // A held key presses once: its repeats are eaten by the shortcut.
        action->setAutoRepeat(false);
        connect(action, &QAction::triggered, this, [this, id = item.action] { trigger(id); });
        for (QWidget* window : {controlPanel, farePanel})
            if (window) window->addAction(action);
        m_actions[index(item.action)] = action;
    }
    for (QWidget* window : {controlPanel, farePanel})
        if (window) window->installEventFilter(this);
    setBindings(m_bindings);
}

Hotkeys::~Hotkeys()
{
    for (QWidget* window : {m_controlPanel.data(), m_farePanel.data()})
        if (window) window->removeEventFilter(this);
}

void Hotkeys::setBindings(const KeyBindings& bindings)
{
    m_bindings = bindings;
    for (const HotkeyActionSpec& item : hotkeyActions())
        m_actions[index(item.action)]->setShortcuts(sequencesOf(bindings.key(item.action)));
}

bool Hotkeys::trigger(HotkeyAction action) const
{
    // Qt gives no window shortcut to a window a dialog or pop-up covers; this
    // holds too while the window manager has yet to move the focus to it.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return false;
    const HotkeyCommand& command = m_commands[index(action)];
    QAbstractButton* control = command.control ? command.control() : nullptr;
    // isEnabled() is false inside a disabled frame too, as a mouse finds it.
    if (!control || !control->isVisible() || !control->isEnabled() || !command.run) return false;
    command.run();
    return true;
}

bool Hotkeys::eventFilter(QObject* watched, QEvent* event)
{
    // A text field that did not claim the key itself (a line edit lets
    // PgDown pass) still keeps it from the shortcuts: it is being typed in.
    if (event->type() == QEvent::ShortcutOverride && takesText(QApplication::focusWidget())) {
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace q58
