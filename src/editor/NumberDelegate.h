#pragma once
// Draws a number cell straight with the painter: a fare table on a large
// screen shows hundreds of cells, and the style's full item drawing (icons,
// check boxes, text layout) costs most of a frame when it scrolls.
#include <QStyledItemDelegate>

namespace q58::editor {

class NumberDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace q58::editor
