/*
 * Turns the bands of a rounded rectangle into a QRegion.
 */
#include "platform/WindowShape.h"

#include "platform/core/RoundRect.h"

namespace q58 {

QRegion roundRectRegion(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH)
{
    QRegion region;
    const QVector<QRect> bands = roundRectBands(x1, y1, x2, y2, ellipseW, ellipseH);
    // setRects needs sorted, non-overlapping rectangles; the bands come top to bottom.
    region.setRects(bands.constData(), int(bands.size()));
    return region;
}

} // namespace q58
