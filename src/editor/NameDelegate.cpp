/*
 * Checks a stop name while it is typed. The validator refuses text that has no Shift-JIS form, and
 * the handler on textChanged tints a name that nameFitText() has a hint for. Both report through
 * the delegate's hinted() signal.
 */
#include "editor/NameDelegate.h"

#include "editor/core/RouteChecks.h"

#include <QLineEdit>

namespace q58::editor {

QValidator::State NameValidator::validate(QString& input, int&) const
{
    if (nameFit(input) != NameFit::NoShiftJis) return Acceptable;
    Q_EMIT refusedText(nameFitText(NameFit::NoShiftJis) + QStringLiteral(": 入力できません"));
    return Invalid;
}

QWidget* NameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    auto* validator = new NameValidator(edit);
    connect(validator, &NameValidator::refusedText, this, &NameDelegate::hinted);
    edit->setValidator(validator);
    // Kept from before any tint, so a name edited back to one that fits gets its normal colour
    // again.
    const QPalette plain = edit->palette();
    const auto mark = [this, edit, plain](const QString& text) {
        const QString hint = nameFitText(nameFit(text));
        QPalette p = plain;
        if (!hint.isEmpty()) p.setColor(QPalette::Base, QColor(255, 244, 200));
        edit->setPalette(p);
        edit->setToolTip(hint);
        Q_EMIT hinted(hint);
    };
    connect(edit, &QLineEdit::textChanged, edit, mark);
    return edit;
}

} // namespace q58::editor
