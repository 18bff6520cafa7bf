/*
 * Paints a number cell by hand in three layers: the background, the right-aligned text, then the
 * frame of the focused cell. The order matters, as each layer covers the one before.
 */
#include "editor/NumberDelegate.h"

#include <QPainter>

namespace q58::editor {

void NumberDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& palette = option.palette;
    if (selected) {
        // The highlight replaces the model's own background, so a selected cell does not show its
        // tint.
        painter->fillRect(option.rect, palette.brush(QPalette::Highlight));
    } else {
        const QVariant background = index.data(Qt::BackgroundRole);
        if (background.canConvert<QBrush>()) painter->fillRect(option.rect, background.value<QBrush>());
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty()) {
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(option.rect.adjusted(3, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter, text);
    }
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(palette.color(QPalette::Highlight).darker(150));
        // drawRect() reaches one pixel past the width and height given, hence the -1.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

} // namespace q58::editor
