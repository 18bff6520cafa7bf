#pragma once
// Window and control shapes: a rounded rectangle as a region to clip to.
#include <QRegion>

namespace q58 {

// The rectangle x1..x2-1, y1..y2-1 with its corners cut along an ellipse of
// ellipseW x ellipseH pixels.
QRegion roundRectRegion(int x1, int y1, int x2, int y2, int ellipseW, int ellipseH);

} // namespace q58
