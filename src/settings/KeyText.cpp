/*
 * Turns one key press into the portable text that the hotkey file stores: presses that name no key
 * give an empty string, the modifiers are trimmed, and QKeySequence spells what remains.
 */
#include "settings/KeyText.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace q58 {
namespace {

bool isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_NumLock ||
           key == Qt::Key_ScrollLock || key == Qt::Key_Super_L || key == Qt::Key_Super_R ||
           key == Qt::Key_Hyper_L || key == Qt::Key_Hyper_R;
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
    // Letters and digits keep Shift, so Shift with A gives "Shift+A", while "!" arrives as its own
    // key code and becomes plain "!".
    if (text.size() == 1 && text.at(0).isPrint() && !text.at(0).isLetterOrNumber() && !text.at(0).isSpace())
        mods &= ~Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(mods, Qt::Key(code))).toString(QKeySequence::PortableText);
}

} // namespace q58
