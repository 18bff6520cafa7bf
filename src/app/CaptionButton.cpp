/*
 * Paints a push button in two passes: the style draws the bevel, then the caption goes on top with
 * word wrapping.
 */
#include "app/CaptionButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace q58 {

CaptionButton::CaptionButton(QWidget* parent) : QPushButton(parent)
{
    // Enter and Space act on the focused button only; no button is a default.
    setAutoDefault(false);
}

void CaptionButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    opt.text.clear();
    p.drawControl(QStyle::CE_PushButtonBevel, opt);
    QRect text = rect().adjusted(1, 1, -1, -1);
    // A pressed or checked button moves its caption by the style's own offsets, so it follows the
    // sunken bevel.
    if (isDown() || isChecked())
        text.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The qualified call is needed because the local rectangle hides the member text().
    p.drawText(text, Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic, QPushButton::text());
}

} // namespace q58
