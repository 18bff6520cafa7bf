#pragma once
// How large the fare panel is drawn: a whole-number magnification, so that
// every dot and segment stays a sharp block of pixels.
#include <QPoint>
#include <QSize>
#include <algorithm>

namespace q58::panelscale {

inline constexpr int kMinScale = 1;
inline constexpr int kMaxScale = 3;

// A stored or requested scale brought into 1..3; anything unreadable is 1.
constexpr int clampScale(int scale)
{
    return scale < kMinScale || scale > kMaxScale ? kMinScale : scale;
}

// The largest whole magnification at which panel fits on screen in both
// directions; 1 when even that does not fit, so the panel never shrinks.
constexpr int largestScaleThatFits(QSize screen, QSize panel)
{
    if (panel.width() <= 0 || panel.height() <= 0) return 1;
    return std::max(1, std::min(screen.width() / panel.width(), screen.height() / panel.height()));
}

// Where a picture of size shown goes to sit centred on a screen of size
// screen (negative when it is larger: centred all the same).
constexpr QPoint centredOrigin(QSize screen, QSize shown)
{
    return {(screen.width() - shown.width()) / 2, (screen.height() - shown.height()) / 2};
}

// A point of the magnified picture placed at origin, in panel pixels.
// Floors, so that every shown pixel belongs to exactly one panel pixel.
constexpr QPoint toPanel(QPoint shown, QPoint origin, int scale)
{
    const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    return {floorDiv(shown.x() - origin.x(), scale), floorDiv(shown.y() - origin.y(), scale)};
}

} // namespace q58::panelscale
