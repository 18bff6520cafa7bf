/*
 * Paints the options dialog's controls by hand, with the style's primitives for indicators, bevels
 * and focus frames. The controls with wrapped captions work out their text in captionPieces(),
 * which passes the free area to caption::layOut, and their paint handlers draw exactly those
 * pieces. CaptionGaps supplies the places of sibling controls that the text has to leave free. The
 * layout is worked out anew at each paint, so it follows changes of size, font and text without
 * being told. The push buttons share bevelOption and draw their faces over the bevel.
 */
#include "settings/OptionsDialogWidgets.h"

#include "platform/Colour.h"
#include "settings/OptionsDialogCaptionLayout.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace q58 {
namespace {

constexpr int kTextGap = 4; // between an indicator and its caption

// Picks the group by the enabled state alone, so the text keeps its Active colour when the window
// loses the focus.
QColor textColour(const QWidget& w, QPalette::ColorRole role)
{
    return w.palette().color(w.isEnabled() ? QPalette::Active : QPalette::Disabled, role);
}

// The caption's place beside an indicator of the given size metric.
QRect captionArea(const QAbstractButton& b, QStyle::PixelMetric wMetric)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    const int iw = b.style()->pixelMetric(wMetric, &opt, &b);
    // With an indicator 13 wide in a box 100 wide, the caption starts at x = 17 and has 83 pixels.
    return QRect(iw + kTextGap, 0, b.width() - iw - kTextGap, b.height());
}

// Indicator at the left, centred vertically; the caption beside it.
void paintIndicatorAndCaption(QAbstractButton& b, QStyle::PrimitiveElement indicator,
                              QStyle::PixelMetric wMetric, QStyle::PixelMetric hMetric,
                              const std::vector<caption::Piece>& pieces)
{
    QStylePainter p(&b);
    QStyleOptionButton opt;
    opt.initFrom(&b);
    // initFrom copies the general widget state but not checked or pressed, which the indicator
    // primitive reads from these flags.
    opt.state |= b.isChecked() ? QStyle::State_On : QStyle::State_Off;
    if (b.isDown()) opt.state |= QStyle::State_Sunken;
    const int iw = b.style()->pixelMetric(wMetric, &opt, &b);
    const int ih = b.style()->pixelMetric(hMetric, &opt, &b);
    // Half the spare height goes above the indicator: 20 high with an indicator of 13 puts it at y
    // = 3.
    opt.rect = QRect(0, (b.height() - ih) / 2, iw, ih);
    p.drawPrimitive(indicator, opt);

    caption::paint(p, pieces, b.font(), textColour(b, QPalette::WindowText));
    // The focus frame goes round the first piece, so a caption without pieces gets none; front()
    // on an empty vector would be undefined.
    if (b.hasFocus() && !pieces.empty()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(&b);
        const QFontMetrics fm(b.font());
        const caption::Piece& first = pieces.front();
        // One pixel is added left and right so that the frame clears the letters, and the
        // intersection keeps it inside the button.
        focus.rect = QRect(first.topLeft.toPoint(), QSize(fm.horizontalAdvance(first.text), fm.height()))
                         .adjusted(-1, 0, 1, 0) &
                     b.rect();
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// A button that is down gets both Sunken and On, so a checked page button and a held push button
// get the same bevel.
QStyleOptionButton bevelOption(const QPushButton& b, bool down)
{
    QStyleOptionButton opt;
    opt.initFrom(&b);
    opt.features = QStyleOptionButton::None;
    opt.state |= down ? QStyle::State_Sunken | QStyle::State_On : QStyle::State_Raised;
    return opt;
}

} // namespace

// Replaces the former list. The entries are QPointers, so a control deleted later turns null and
// gapRects passes over it.
void CaptionGaps::setGapControls(const QList<QWidget*>& controls)
{
    m_controls.clear();
    for (QWidget* w : controls)
        m_controls << w;
}

QList<QRect> CaptionGaps::gapRects(const QWidget& self) const
{
    QList<QRect> rects;
    // geometry() is in the parent's coordinates, which the siblings share, so taking off self's
    // position converts it: a control at (120, 50) over a caption at (100, 40) gives (20, 10).
    // isHidden() asks about the control itself, so one whose page is merely not showing still
    // counts.
    for (const QPointer<QWidget>& w : m_controls)
        if (w && !w->isHidden()) rects << w->geometry().translated(-self.pos());
    return rects;
}

OptionFrame::OptionFrame(const QString& title, QWidget* parent) : QGroupBox(title, parent)
{
    setFlat(true);
}

void OptionFrame::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFontMetrics fm(font());
    const QRect r = rect().adjusted(0, fm.height() / 2, -1, -1);
    // Etched: a dark line with a light one inside it.
    p.setPen(palette().color(QPalette::Dark));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(palette().color(QPalette::Light));
    p.drawRect(r.adjusted(1, 1, 0, 0));
    if (title().isEmpty()) return;
    // The caption's strip starts 8 pixels in and is cut to the frame: at width 100 a title 120
    // wide gets 90 pixels, not 124.
    const QRect text(8, 0, std::min(fm.horizontalAdvance(title()) + 4, width() - 10), fm.height());
    // This wipes the border behind the caption, so it has to come after the lines and before the
    // text.
    p.fillRect(text, palette().color(backgroundRole()));
    p.setPen(textColour(*this, QPalette::WindowText));
    p.drawText(text, Qt::AlignCenter, title());
}

std::vector<caption::Piece> CaptionLabel::captionPieces() const
{
    return caption::layOut(text(), font(), contentsRect(), false, gapRects(*this));
}

void CaptionLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The override replaces QLabel's own painting, so the label's frame has to be drawn here;
    // contentsRect() keeps the text inside it.
    drawFrame(&p);
    caption::paint(p, captionPieces(), font(), textColour(*this, QPalette::WindowText));
}

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // Opaque, so that a box lying on a frame's edge hides the edge behind it.
    setAutoFillBackground(true);
}

std::vector<caption::Piece> WrapCheckBox::captionPieces() const
{
    // The width metric has to be the one paintEvent passes on, or the caption would not start
    // beside the indicator as drawn.
    return caption::layOut(text(), font(), captionArea(*this, QStyle::PM_IndicatorWidth), true,
                           gapRects(*this));
}

void WrapCheckBox::paintEvent(QPaintEvent*)
{
    paintIndicatorAndCaption(*this, QStyle::PE_IndicatorCheckBox, QStyle::PM_IndicatorWidth,
                             QStyle::PM_IndicatorHeight, captionPieces());
}

WrapOptionButton::WrapOptionButton(const QString& text, QWidget* parent) : QRadioButton(text, parent)
{
    setAutoFillBackground(true);
}

std::vector<caption::Piece> WrapOptionButton::captionPieces() const
{
    // Radio indicators have metrics of their own, used here and in paintEvent alike. This kind has
    // no gap controls, so no rectangles are passed.
    return caption::layOut(text(), font(), captionArea(*this, QStyle::PM_ExclusiveIndicatorWidth), true);
}

void WrapOptionButton::paintEvent(QPaintEvent*)
{
    paintIndicatorAndCaption(*this, QStyle::PE_IndicatorRadioButton, QStyle::PM_ExclusiveIndicatorWidth,
                             QStyle::PM_ExclusiveIndicatorHeight, captionPieces());
}

// Auto-exclusive makes checking one button uncheck its siblings under the same parent. With
// auto-default off, Enter in the dialog does not press a page button merely because it has the
// focus.
PageButton::PageButton(QWidget* parent) : QPushButton(parent)
{
    setCheckable(true);
    setAutoExclusive(true);
    setAutoDefault(false);
}

void PageButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    const bool down = isChecked() || isDown();
    p.drawControl(QStyle::CE_PushButtonBevel, bevelOption(*this, down));
    if (isChecked()) {
        // A selected page's button stays down with a lighter face, so the
        // page in front can be told at a glance.
        const QRect face = rect().adjusted(2, 2, -2, -2);
        // The face is inset by 2 so that the bevel's edge stays visible; the text is drawn
        // afterwards, over the fill.
        p.fillRect(face, palette().color(QPalette::Button).lighter(117));
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(face.topLeft(), face.topRight());
        p.drawLine(face.topLeft(), face.bottomLeft());
    }
    // All four edges move by the same amount, so the text keeps its size and shifts one pixel
    // right and down while the button is down.
    const int shift = down ? 1 : 0;
    p.drawItemText(rect().adjusted(3 + shift, 3 + shift, -3 + shift, -3 + shift),
                   Qt::AlignCenter | Qt::TextWordWrap, palette(), isEnabled(), text(), QPalette::ButtonText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

ColourButton::ColourButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
}

int32_t ColourButton::colour() const
{
    return m_colour;
}

// Only the low 24 bits are kept: 0x010000FF is stored as 0x0000FF, red. The comparison comes after
// the mask, so a value differing only in the top byte causes no repaint.
void ColourButton::setColour(int32_t bgr)
{
    const int32_t colour = bgr & 0xFFFFFF;
    if (colour == m_colour) return;
    m_colour = colour;
    update();
}

void ColourButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.drawControl(QStyle::CE_PushButtonBevel, bevelOption(*this, isDown()));
    // The colour keeps showing while the button is disabled: it is the setting.
    p.fillRect(rect().adjusted(3, 3, -3, -3), toQColor(m_colour));
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        p.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

void CrossButton::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    p.drawControl(QStyle::CE_PushButtonBevel, bevelOption(*this, isDown()));
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.setPen(QPen(palette().color(group, QPalette::ButtonText), 1.5));
    p.setRenderHint(QPainter::Antialiasing);
    // The centre is taken in floating point: a button 21 wide has it at 10.5, where an integer
    // centre would push the cross off the middle.
    const QPointF c = QRectF(rect()).center();
    const double r = 3.5;
    p.drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
    p.drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
}

} // namespace q58
