/*
 * Turns a stop name into coloured dots on a canvas that slides inside a frame. setStopName
 * measures the text in bytes, takes a layout for it, resizes the canvas, then prints each
 * character on one sampling surface and copies it over as dots. A name whose layout scrolls is
 * handed to the scroller, which from then on just moves the finished canvas. The sampling surface
 * keeps its face, weight and size from one character to the next, so the order of drawing matters.
 * Changes to the picture go through shownChanged, which makes image() compose the window again at
 * its next read.
 */
#include "controls/StopNameDisplay.h"

#include "platform/Colour.h"
#include "platform/Fonts.h"

#include <QPainter>
#include <chrono>

namespace q58 {

using stopname::Face;

// The clock's epoch is arbitrary, so only the difference between two readings means anything;
// setting the system time does not disturb it.
int64_t StopNameDisplay::steadyNowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

namespace {

// With red in the low byte, 0x80C0FF becomes red FF, green C0, blue 80, an opaque 0xFFFFC080.
QRgb bgrRgb(int32_t bgr)
{
    return toQColor(bgr).rgb();
}

} // namespace

// The canvas is a child of the frame, so its x counts from the frame's edge and the frame clips it
// as it slides. Qt deletes both through their parents.
StopNameDisplay::StopNameDisplay(QWidget* parent)
    : QWidget(parent), m_frame(new stopname::FramePicture(this)),
      m_canvas(new stopname::CanvasPicture(m_frame)), m_clock(steadyNowNs)
{
    setFixedSize(stopname::kWindowWidth, stopname::kWindowHeight);
    m_frame->setObjectName(QStringLiteral("Picture2"));
    m_frame->setGeometry(0, 0, stopname::kWindowWidth, stopname::kFrameHeight);
    m_canvas->setObjectName(QStringLiteral("Picture1"));
    m_canvas->move(0, stopname::kCanvasTop);
    m_canvas->reset(stopname::kWindowWidth, backRgb());
    m_frame->setBack(backRgb());

    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(1);
    connect(&m_timer, &QTimer::timeout, this, &StopNameDisplay::runDuePasses);
}

StopNameDisplay::~StopNameDisplay() = default;

QRgb StopNameDisplay::backRgb() const
{
    return bgrRgb(m_backColour);
}

// The canvas holds the old background between its dots as plain pixels, so it has to be refilled
// whole, dots included.
void StopNameDisplay::setBackColour(int32_t v)
{
    m_backColour = v;
    m_canvas->clear(backRgb());
    m_frame->setBack(backRgb());
    shownChanged();
}

void StopNameDisplay::setDotColour(int32_t v)
{
    m_dotColour = v;
}

// Each scroll pass reads the speed afresh, so a running scroll takes a new one at its next step.
void StopNameDisplay::setSpeed(int16_t v)
{
    m_speed = v;
}

void StopNameDisplay::setScrollPause(int32_t v)
{
    m_scrollPause = v;
}

void StopNameDisplay::setFontMode(int16_t v)
{
    m_fontMode = v;
}

void StopNameDisplay::setFontBold(bool v)
{
    m_fontBold = v;
    m_sampler.setBold(v);
}

void StopNameDisplay::setPrefixMode(int16_t v)
{
    m_prefixMode = (v < 0 || v > 2) ? int16_t(0) : v;
}

void StopNameDisplay::setPrefixColour(int32_t v)
{
    m_prefixColour = v;
}

void StopNameDisplay::setPrefixFontMode(int16_t v)
{
    m_prefixFontMode = v;
}

void StopNameDisplay::setPrefixBold(bool v)
{
    m_prefixBold = v;
}

void StopNameDisplay::setStopName(const QString& text)
{
    m_canvas->clear(backRgb());
    m_frame->setBack(backRgb());
    shownChanged();
    if (text.isEmpty()) return;

    // Only the newest name is shown: a scroll in progress ends here, which
    // puts the canvas back at 0 before the new layout places it.
    if (m_scrolling) endScroll();

    // The layout is by bytes, as two-byte cells; each character is drawn
    // whole, a half-width one in half a cell.
    const bool prefix = m_prefixMode != 0;
    const stopname::NameBytes name = stopname::nameCharacters(text, stopname::shownByteLimit(prefix));
    const stopname::Layout layout = stopname::layoutFor(name.byteCount, prefix);
    m_canvas->move(layout.canvasLeft, stopname::kCanvasTop);
    // This wipes the canvas, so the prefix and the characters can only be drawn after it.
    m_canvas->reset(layout.canvasWidth, backRgb());

    if (prefix) addPrefixDots();
    const std::vector<int> lefts = stopname::charLefts(layout, name.chars, prefix);
    for (size_t i = 0; i < name.chars.size(); ++i) {
        const stopname::NameChar& c = name.chars[i];
        drawNameChar(lefts[i], text.mid(c.index, c.length), c);
    }
    // drawNameChar writes pixels without asking for a repaint; this one request covers the whole
    // name.
    m_canvas->update();
    shownChanged();

    if (layout.scrolls) startNameScroll();
}

void StopNameDisplay::redrawName()
{
    m_canvas->update();
    m_frame->update();
    shownChanged();
}

void StopNameDisplay::shownChanged()
{
    // Set before the signal, so that a slot calling image() at once gets the new picture.
    m_shownStale = true;
    Q_EMIT imageChanged();
}

const QImage& StopNameDisplay::image() const
{
    if (!m_shownStale) return m_shown;
    if (m_shown.isNull())
        m_shown = QImage(stopname::kWindowWidth, stopname::kWindowHeight, QImage::Format_RGB32);
    // The canvas covers rows -1 to 54 of the 56, so row 55 shows this fill, as do columns the
    // canvas has slid away from.
    m_shown.fill(m_frame->back());
    QPainter p(&m_shown);
    p.drawImage(m_canvas->x(), stopname::kCanvasTop, m_canvas->image());
    m_shownStale = false;
    return m_shown;
}

// Face::Unchanged matches neither branch, and the character is printed in the face used before it.
void StopNameDisplay::applyFace(Face face)
{
    if (face == Face::Gothic)
        m_sampler.setFace(kGothic);
    else if (face == Face::Mincho)
        m_sampler.setFace(kMincho);
}

void StopNameDisplay::drawCell(int x, int y, const QString& cell, QRgb rgb)
{
    m_sampler.print(cell);
    m_sampler.sampleInto(m_canvas->image(), x, y, rgb);
    m_canvas->update();
    shownChanged();
}

void StopNameDisplay::addCellDots(int32_t& x, int32_t& y, QString& cell)
{
    m_sampler.clear();
    if (cell.isEmpty()) return;
    cell = stopname::substituteCell(cell);
    // Only the mixed rules look at the character code.
    const bool byCode = m_fontMode >= 2 && m_fontMode <= 4;
    applyFace(stopname::nameFace(m_fontMode, byCode ? stopname::cellCode(cell) : 0));
    // The size is left as the surface holds it: 14.25 points until the
    // prefix is first drawn, 14 afterwards (both 19 pixels).
    m_sampler.setBold(m_fontBold);
    drawCell(x, y, cell, bgrRgb(m_dotColour));
}

void StopNameDisplay::drawNameChar(int x, const QString& text, const stopname::NameChar& c)
{
    m_sampler.clear();
    const bool half = c.bytes == 1;
    const QString drawn = half ? text : stopname::substituteCell(text);
    // The face follows the character really drawn: a substituted one needs its code worked out
    // again, any other keeps the code found when the name was split.
    const uint32_t code = drawn == text ? c.code : stopname::cellCode(drawn);
    applyFace(stopname::nameFace(m_fontMode, code));
    m_sampler.setBold(m_fontBold);
    m_sampler.print(drawn);
    m_sampler.sampleInto(m_canvas->image(), x, 0, bgrRgb(m_dotColour),
                         half ? stopname::kSamplePixels / 2 : stopname::kSamplePixels);
}

// The prefix mode is not tested here beyond 1 for the small second character; every other value
// draws it at full size.
void StopNameDisplay::addPrefixDots()
{
    const QRgb rgb = bgrRgb(m_prefixColour);

    m_sampler.clear();
    m_sampler.setPointSize(14);
    m_sampler.setBold(m_prefixBold);
    applyFace(stopname::prefixFirstFace(m_prefixFontMode));
    drawCell(0, 0, QStringLiteral("次"), rgb);

    m_sampler.clear();
    if (m_prefixMode == 1) {
        // The small "は" is 16 pixels high and sits 4 pixels lower.
        m_sampler.setPointSize(12);
        m_sampler.setPrintPosition(0, 4);
    } else {
        m_sampler.setPointSize(14);
    }
    applyFace(stopname::prefixSecondFace(m_prefixFontMode));
    m_sampler.setBold(m_prefixBold);
    drawCell(stopname::kCellPixels, 0, QStringLiteral("は"), rgb);

    // drawNameChar sets neither size nor print position, so the 12 points and the offset of 4 must
    // not be left behind for the name.
    m_sampler.setPointSize(14);
    m_sampler.setPrintPosition(0, 0);
    m_sampler.setBold(false);
}

} // namespace q58
