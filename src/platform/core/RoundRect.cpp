#include "platform/core/RoundRect.h"

#include <algorithm>

namespace q58 {
namespace {

// Pixels cut from the start of row `row` (0 = outermost) of a corner whose
// ellipse spans w x h pixels.
int cornerInset(int row, int w, int h)
{
    const double rx = (w - 1) / 2.0;
    const double ry = (h - 1) / 2.0;
    if (rx <= 0.0 || ry <= 0.0 || row >= ry) return 0;
    const double dy = (row - ry) / ry;
    int inset = 0;
    while (inset < rx) {
        const double dx = (inset - rx) / rx;
        if (dx * dx + dy * dy <= 1.0) break;
        ++inset;
    }
    return inset;
}

} // namespace

QVector<QRect> roundRectBands(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH)
{
    QVector<QRect> bands;
    const int width = x2 - x1;
    const int height = y2 - y1;
    if (width <= 0 || height <= 0) return bands;
    // An ellipse larger than the rectangle is clipped to it, as the system does.
    const int w = std::clamp(ellipseW, 0, width);
    const int h = std::clamp(ellipseH, 0, height);
    for (int y = 0; y < height; ++y) {
        const int fromEdge = std::min(y, height - 1 - y);
        const int inset = cornerInset(fromEdge, w, h);
        const QRect row(x1 + inset, y1 + y, width - 2 * inset, 1);
        if (row.width() <= 0) continue;
        if (!bands.isEmpty() && bands.last().left() == row.left() && bands.last().width() == row.width() &&
            bands.last().bottom() + 1 == row.top())
            bands.last().setBottom(row.top());
        else
            bands.append(row);
    }
    return bands;
}

} // namespace q58
