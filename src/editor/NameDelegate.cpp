#include "editor/NameDelegate.h"

#include "editor/core/RouteChecks.h"

#include <QLineEdit>
#include <limits>
#include <memory>

namespace q58::editor {

QValidator::State NameValidator::validate(QString& input, int&) const
{
    const auto refused = nameRefusal(input, m_row);
    if (!refused) return Acceptable;
    Q_EMIT refusedText(*refused + QStringLiteral("。入力できません"));
    return Invalid;
}

QWidget* NameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    // Past its own limit a line edit cuts typed and pasted text without a
    // word; the validator refuses, and says so, long before.
    edit->setMaxLength(std::numeric_limits<int>::max());
    auto* validator = new NameValidator(index.isValid() ? index.row() : 0, edit);
    connect(validator, &NameValidator::refusedText, this, &NameDelegate::hinted);
    edit->setValidator(validator);
    const QPalette plain = edit->palette();
    // Only a change of hint is told, so a refusal stays in view while the
    // typing goes on.
    const auto mark = [this, edit, plain, last = std::make_shared<QString>()](const QString& text) {
        const QString hint = nameFitText(nameFit(text));
        if (hint == *last) return;
        *last = hint;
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
