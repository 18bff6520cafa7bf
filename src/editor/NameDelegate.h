#pragma once
// The editor of a stop name: a character with no Shift-JIS form cannot be
// typed at all; a name the panel would scroll is only marked, with the
// reason in its tooltip and in hinted().
#include <QStyledItemDelegate>
#include <QValidator>

namespace q58::editor {

class NameValidator final : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    // A text was refused: it has a character with no Shift-JIS form.
    void refusedText(const QString& why) const;
};

class NameDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

Q_SIGNALS:
    // The hint for the text being typed; empty when it fits.
    void hinted(const QString& hint) const;
};

} // namespace q58::editor
