#include "controls/SegmentDisplay.h"

#include "controls/SegmentGlyphs.h"
#include "controls/core/SegmentRules.h"
#include "platform/SupportLibrary.h"

#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPainter>

namespace q58 {
namespace {

// The lighter, spaced look was made for the old Windows family; anything
// else, this system included, gets the bold one.
digits::DigitLook systemLook()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() != QOperatingSystemVersion::Windows) return digits::lookForVersion(0, 0);
    constexpr uint32_t kWin32Nt = 2;
    return digits::lookForVersion(kWin32Nt, uint32_t(std::max(0, os.majorVersion())));
}

} // namespace

SegmentDisplay::SegmentDisplay(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    const digits::DigitLook look = systemLook();
    m_digitBold = look.bold;
    m_charExtra = look.charExtra;
    resizeToPlaces();
    clearSurface();
}

void SegmentDisplay::shareSurfaces(std::shared_ptr<DigitSurfaces> surfaces)
{
    if (surfaces) m_surfaces = std::move(surfaces);
}

void SegmentDisplay::setUnlitColour(int32_t colour)
{
    m_unlitColour = colour;
    redraw();
}

void SegmentDisplay::setLitColour(int32_t colour)
{
    m_litColour = colour;
    redraw();
}

void SegmentDisplay::setBackColour(int32_t colour)
{
    m_backColour = colour;
    redraw();
}

void SegmentDisplay::setFillZero(int16_t fillZero)
{
    m_fillZero = digits::limitFillZero(fillZero, m_places);
}

void SegmentDisplay::setZeroMode(int16_t zeroMode)
{
    m_zeroMode = digits::limitZeroMode(zeroMode);
}

void SegmentDisplay::setShift(int16_t shift)
{
    m_shift = digits::limitShift(shift, m_places);
}

void SegmentDisplay::setPlaces(int16_t places)
{
    m_places = digits::limitPlaces(places);
    resizeToPlaces();
    redraw();
}

void SegmentDisplay::setDigitSize(int16_t size)
{
    m_digitSize = digits::limitDigitSize(size);
    resizeToPlaces();
    redraw();
}

void SegmentDisplay::setDigitStyle(int16_t style)
{
    m_digitStyle = style;
    redraw();
}

void SegmentDisplay::setValue(const QVariant& value)
{
    m_value = value;
    redraw();
}

void SegmentDisplay::showIgnoringRules(const QString& text)
{
    const int16_t shift = m_shift;
    const int16_t zeroMode = m_zeroMode;
    const int16_t fillZero = m_fillZero;
    setShift(0);
    setZeroMode(0);
    setFillZero(0);
    setValue(text);
    setShift(shift);
    setZeroMode(zeroMode);
    setFillZero(fillZero);
}

int32_t SegmentDisplay::editStyle()
{
    return editStyle(this);
}

int32_t SegmentDisplay::editStyle(QWidget* owner)
{
    int16_t zeroMode = m_zeroMode;
    int16_t shift = m_shift;
    int16_t fillZero = m_fillZero;
    const int32_t result = editSlotFormat(owner, m_places, zeroMode, shift, fillZero);
    // The dialog keeps its values within the digit's range; they are taken as given.
    m_zeroMode = zeroMode;
    m_shift = shift;
    m_fillZero = fillZero;
    redraw();
    return result;
}

void SegmentDisplay::resizeToPlaces()
{
    const digits::SizeClass size = digits::sizeClass(m_digitSize);
    resize(std::max<int>(0, m_places) * size.placeWidth, size.height);
}

void SegmentDisplay::clearSurface()
{
    m_drawPending = false;
    if (m_image.size() != size()) m_image = QImage(size(), QImage::Format_RGB32);
    m_image.fill(toQColor(m_backColour));
    update();
    Q_EMIT surfaceChanged();
}

void SegmentDisplay::redraw()
{
    // The text is fixed now: the rules may change before it is drawn
    // (showIgnoringRules restores them at once).
    m_pendingText = digits::displayText(m_value, m_zeroMode, m_fillZero, m_shift, m_places);
    m_pendingSize = size();
    m_drawPending = true;
    update();
    Q_EMIT surfaceChanged();
}

const QImage& SegmentDisplay::image() const
{
    if (m_drawPending) drawPending();
    return m_image;
}

void SegmentDisplay::drawPending() const
{
    m_drawPending = false;
    drawDigits(m_pendingText, m_pendingSize);
}

void SegmentDisplay::drawDigits(const QString& t, QSize surface) const
{
    const digits::SizeClass size = digits::sizeClass(m_digitSize);
    // Characters go one per place at a fixed pitch: the faces' space is
    // narrower than a digit, so laying the text out whole would drift.
    const int pitch = size.placeWidth + m_charExtra;
    const DigitSurfaceLook look{surface,     m_backColour, m_unlitColour, m_digitStyle,
                                m_digitSize, m_digitBold,  pitch,         m_places};
    m_image = m_surfaces->surface(look, m_litColour, t);
}

void SegmentDisplay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image());
}

void SegmentDisplay::resizeEvent(QResizeEvent*)
{
    // The surface keeps what is drawn; new area shows the background.
    if (m_drawPending) drawPending();
    if (m_image.size() == size()) return;
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(toQColor(m_backColour));
    if (!m_image.isNull() && !grown.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_image);
    }
    m_image = grown;
    Q_EMIT surfaceChanged();
}

void SegmentDisplay::mousePressEvent(QMouseEvent* event)
{
    // Presses stay with the digit: the panel behind it moves the window when
    // its own background is dragged, never from a digit.
    event->accept();
}

void SegmentDisplay::mouseDoubleClickEvent(QMouseEvent* event)
{
    event->accept();
}

} // namespace q58
