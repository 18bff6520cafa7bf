#include "controls/SegmentDisplay.h"

#include "controls/SegmentGlyphs.h"
#include "controls/core/SegmentRules.h"
#include "platform/SupportLibrary.h"

#include <QHash>
#include <QMouseEvent>
#include <QOperatingSystemVersion>
#include <QPainter>
#include <cstring>
#include <deque>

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

// Everything the surface of unlit places depends on.
struct UnlitKey
{
    QSize surface;
    int32_t back = 0;
    int32_t unlit = 0;
    int16_t style = 0;
    int16_t size = 0;
    bool bold = false;
    int pitch = 0;
    int places = 0;
    bool operator==(const UnlitKey&) const = default;
};

size_t qHash(const UnlitKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.surface.width(), k.surface.height(), k.back, k.unlit, k.style, k.size, k.bold,
                      k.pitch, k.places);
}

// The background with every place an unlit 8, drawn once per look and
// kept: the forty slots share a handful of them, and a redraw then only
// copies it and sets the lit segments.
const QImage& unlitSurface(const UnlitKey& key)
{
    static QHash<UnlitKey, QImage> cache;
    auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    // Looks tried one after another in the colour pickers are not kept.
    constexpr qsizetype kLooksKept = 32;
    if (cache.size() >= kLooksKept) cache.clear();
    QImage surface(key.surface, QImage::Format_RGB32);
    surface.fill(toQColor(key.back));
    const QRgb unlitRgb = toQColor(key.unlit).rgb();
    for (int i = 0; i < key.places && !surface.isNull(); ++i)
        drawDigitChar(surface, i * key.pitch, key.style, key.size, key.bold, u'8', unlitRgb);
    return *cache.insert(key, surface);
}

// A surface as drawn: its look and the text lit on it.
struct SurfaceKey
{
    UnlitKey look;
    int32_t lit = 0;
    QString text;
    bool operator==(const SurfaceKey&) const = default;
};

size_t qHash(const SurfaceKey& k, size_t seed = 0)
{
    return qHashMulti(seed, k.look, k.lit, k.text);
}

// Surfaces drawn once and shared by every display showing the same text in
// the same look: a route has few distinct fares, and a step back shows the
// ones just left, so most redraws find theirs here. About 4 KB each at the
// panel's size; the oldest makes way for a new one.
class DrawnSurfaces
{
public:
    const QImage* find(const SurfaceKey& key) const
    {
        const auto it = m_images.constFind(key);
        return it == m_images.constEnd() ? nullptr : &*it;
    }
    // An image of size to draw a new surface in: once enough are kept, the
    // oldest one's, when no display shows it any more, so that a run of new
    // texts allocates nothing.
    QImage recycled(QSize size)
    {
        constexpr size_t kKept = 512;
        if (m_order.size() >= kKept) {
            QImage oldest = m_images.take(m_order.front());
            m_order.pop_front();
            if (oldest.size() == size && oldest.isDetached()) return oldest;
        }
        return QImage(size, QImage::Format_RGB32);
    }
    const QImage& insert(const SurfaceKey& key, const QImage& surface)
    {
        m_order.push_back(key);
        return *m_images.insert(key, surface);
    }

private:
    QHash<SurfaceKey, QImage> m_images;
    std::deque<SurfaceKey> m_order; // oldest first
};

DrawnSurfaces& drawnSurfaces()
{
    static DrawnSurfaces drawn;
    return drawn;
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
    const SurfaceKey key{UnlitKey{surface, m_backColour, m_unlitColour, m_digitStyle, m_digitSize,
                                  m_digitBold, pitch, m_places},
                         m_litColour, t};
    DrawnSurfaces& drawn = drawnSurfaces();
    if (const QImage* found = drawn.find(key)) {
        m_image = *found;
        return;
    }
    const QImage& unlit = unlitSurface(key.look);
    if (unlit.isNull()) {
        m_image = QImage(surface, QImage::Format_RGB32);
        return;
    }
    QImage lit = drawn.recycled(surface);
    if (lit.isNull()) {
        m_image = lit;
        return;
    }
    std::memcpy(lit.bits(), unlit.constBits(), size_t(unlit.sizeInBytes()));
    // The value is right-aligned on the surface; a space leaves its place unlit.
    const QRgb litRgb = toQColor(m_litColour).rgb();
    const int x0 = lit.width() - int(t.size()) * pitch;
    for (qsizetype j = 0; j < t.size(); ++j)
        drawDigitChar(lit, x0 + int(j) * pitch, m_digitStyle, m_digitSize, m_digitBold, t[j].unicode(),
                      litRgb);
    m_image = drawn.insert(key, lit);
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
