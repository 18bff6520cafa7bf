#pragma once
// The pixel rows of a rounded-rectangle window shape. The rectangle covers
// x1..x2-1 and y1..y2-1 (right and bottom edges excluded, as window regions
// are); each corner is cut along a quarter of an ellipse of the given size,
// sampled at pixel centres, so a 3 x 3 or 2 x 2 ellipse takes off exactly the
// corner pixel.
#include <QRect>
#include <QVector>

namespace q58 {

// One band of identical rows, merged so that a shape has few rectangles.
QVector<QRect> roundRectBands(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH);

} // namespace q58
