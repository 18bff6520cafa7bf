#pragma once
// The editor of a stop name: a character with no Shift-JIS form, or a name
// longer than a file holds, cannot be typed or pasted at all, and hinted()
// says which character (or how long) and in which row; a name the panel
// would scroll is only marked, with the reason in its tooltip and in
// hinted().
#include <QStyledItemDelegate>
#include <QValidator>

namespace q58::editor {

class NameValidator final : public QValidator
{
    Q_OBJECT
public:
    // row: the 0-based row whose name is edited, for the message.
    explicit NameValidator(int row, QObject* parent = nullptr) : QValidator(parent), m_row(row) {}
    State validate(QString& input, int& pos) const override;

Q_SIGNALS:
    // A text was refused, and why.
    void refusedText(const QString& why) const;

private:
    int m_row;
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
