#include "app/Hotkeys.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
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

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_ScrollLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
           key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
}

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

// The chain from w up to (not including) its window's parent.
QList<const QWidget*> ancestry(const QWidget* w)
{
    QList<const QWidget*> chain;
    for (; w; w = w->parentWidget())
        chain.prepend(w);
    return chain;
}

// Whether a is stacked above b: the first widgets where their ancestries part
// are siblings, and a raised sibling comes later in its parent's children.
bool stackedAbove(const QWidget* a, const QWidget* b)
{
    const QList<const QWidget*> up = ancestry(a);
    const QList<const QWidget*> other = ancestry(b);
    qsizetype i = 0;
    while (i < up.size() && i < other.size() && up[i] == other[i])
        ++i;
    if (i == 0 || i == up.size() || i == other.size()) return false;
    const QObjectList& siblings = up[i - 1]->children();
    return siblings.indexOf(up[i]) > siblings.indexOf(other[i]);
}

} // namespace

QString keyTextOf(const QKeyEvent& key)
{
    const int code = key.key();
    if (code == 0 || code == Qt::Key_unknown || isModifierKey(code)) return {};
    Qt::KeyboardModifiers mods =
        key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Shift that only chose the character ("!" over "1") is part of the key.
    const QString text = key.text();
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace())
        mods &= ~Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(code))).toString(QKeySequence::PortableText);
}

Hotkeys::Hotkeys(QWidget* controlPanel, QWidget* farePanel, QObject* parent)
    : QObject(parent), m_controlPanel(controlPanel), m_farePanel(farePanel)
{
    qApp->installEventFilter(this);
}

Hotkeys::~Hotkeys()
{
    if (qApp) qApp->removeEventFilter(this);
}

QAbstractButton* Hotkeys::controlFor(HotkeyAction action) const
{
    if (!m_controlPanel) return nullptr;
    QAbstractButton* front = nullptr;
    for (const QString& name : controlsOf(action)) {
        QAbstractButton* b = m_controlPanel->findChild<QAbstractButton*>(name);
        if (!b || !b->isVisible()) continue;
        if (!front || stackedAbove(b, front)) front = b;
    }
    return front;
}

bool Hotkeys::trigger(HotkeyAction action) const
{
    QAbstractButton* control = controlFor(action);
    // isEnabled() is false inside a disabled frame too, as a mouse finds it.
    if (!control || !control->isEnabled()) return false;
    control->click();
    return true;
}

std::optional<HotkeyAction> Hotkeys::actionToTake(QObject* receiver, const QKeyEvent& key) const
{
    // Window-system objects see the key before the widget it goes to.
    const auto* target = qobject_cast<const QWidget*>(receiver);
    if (!target) return std::nullopt;
    const QWidget* window = target->window();
    if (!window || (window != m_controlPanel && window != m_farePanel)) return std::nullopt;
    if (QApplication::activeWindow() != window) return std::nullopt;
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) return std::nullopt;

    const QWidget* focus = QApplication::focusWidget();
    if (takesText(focus) || takesText(target)) return std::nullopt;

    return m_bindings.actionFor(keyTextOf(key));
}

bool Hotkeys::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    const std::optional<HotkeyAction> action = actionToTake(watched, key);
    if (!action) return false;

    // Claimed before any shortcut of the window can take it.
    event->accept();
    if (type == QEvent::ShortcutOverride) return true;
    // A held key presses once; its repeats are swallowed, not passed on.
    if (!key.isAutoRepeat()) trigger(*action);
    return true;
}

} // namespace q58
