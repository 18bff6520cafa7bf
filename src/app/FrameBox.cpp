/*
 * Paints a group frame as two offset rectangles, grey then white, and sets the caption over the
 * top edge.
 */
#include "app/FrameBox.h"

#include <QPainter>

namespace q58 {

FrameBox::FrameBox(QWidget* parent) : QGroupBox(parent)
{
    setAutoFillBackground(true);
    setFlat(true);
}

void FrameBox::paintEvent(QPaintEvent*)
{
    // Drawn by hand: the style's group box vanishes on a black back colour.
    QPainter p(this);
    const QFontMetrics fm(font());
    // The border starts halfway down the caption: a font height of 16 puts its top at y = 8.
    const int top = title().isEmpty() ? 0 : fm.height() / 2;
    const QRect r = rect().adjusted(0, top, -1, -1);
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(Qt::white);
    p.drawRect(r.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    const QRect text(8, 0, fm.horizontalAdvance(title()) + 2, fm.height());
    // Blanks the border behind the caption, so it has to follow the rectangles.
    p.fillRect(text, palette().color(backgroundRole()));
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, title());
}

} // namespace q58
