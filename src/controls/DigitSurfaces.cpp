#include "controls/DigitSurfaces.h"

#include "controls/SegmentGlyphs.h"
#include "platform/Colour.h"

#include <cstring>

namespace q58 {

size_t qHash(const DigitSurfaceLook& k, size_t seed)
{
    return qHashMulti(seed, k.surface.width(), k.surface.height(), k.back, k.unlit, k.style, k.size, k.bold,
                      k.pitch, k.places);
}

size_t qHash(const DrawnDigits& k, size_t seed)
{
    return qHashMulti(seed, k.look, k.lit, k.text);
}

const QImage& DigitSurfaces::unlit(const DigitSurfaceLook& look)
{
    auto it = m_unlit.constFind(look);
    if (it != m_unlit.constEnd()) return *it;
    // Looks tried one after another in the colour pickers are not kept.
    constexpr qsizetype kLooksKept = 32;
    if (m_unlit.size() >= kLooksKept) m_unlit.clear();
    QImage surface(look.surface, QImage::Format_RGB32);
    surface.fill(toQColor(look.back));
    const QRgb unlitRgb = toQColor(look.unlit).rgb();
    for (int i = 0; i < look.places && !surface.isNull(); ++i)
        drawDigitChar(surface, i * look.pitch, look.style, look.size, look.bold, u'8', unlitRgb);
    return *m_unlit.insert(look, surface);
}

// An image of size to draw a new surface in: once enough are kept (about
// 4 KB each at the panel's size), the oldest one's, when no display shows it
// any more, so that a run of new texts allocates nothing.
QImage DigitSurfaces::recycled(QSize size)
{
    constexpr size_t kKept = 512;
    if (m_order.size() >= kKept) {
        QImage oldest = m_drawn.take(m_order.front());
        m_order.pop_front();
        if (oldest.size() == size && oldest.isDetached()) return oldest;
    }
    return QImage(size, QImage::Format_RGB32);
}

QImage DigitSurfaces::surface(const DigitSurfaceLook& look, int32_t lit, const QString& text)
{
    const DrawnDigits key{look, lit, text};
    if (const auto it = m_drawn.constFind(key); it != m_drawn.constEnd()) return *it;
    const QImage& background = unlit(look);
    if (background.isNull()) return QImage(look.surface, QImage::Format_RGB32);
    QImage drawn = recycled(look.surface);
    if (drawn.isNull()) return drawn;
    std::memcpy(drawn.bits(), background.constBits(), size_t(background.sizeInBytes()));
    const QRgb litRgb = toQColor(lit).rgb();
    const int x0 = drawn.width() - int(text.size()) * look.pitch;
    for (qsizetype j = 0; j < text.size(); ++j)
        drawDigitChar(drawn, x0 + int(j) * look.pitch, look.style, look.size, look.bold, text[j].unicode(),
                      litRgb);
    m_order.push_back(key);
    return *m_drawn.insert(key, drawn);
}

} // namespace q58
