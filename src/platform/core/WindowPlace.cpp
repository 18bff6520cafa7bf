/*
 * Converts window places between pixels and file units, and moves a window that no screen shows
 * enough of. placeOnScreens tries grabbable on the screens in turn and keeps the old corner at the
 * first hit; failing that, distanceSquared picks the nearest screen and keptOnScreen clamps each
 * axis onto it. No state is kept between calls.
 */
#include "platform/core/WindowPlace.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace q58 {
namespace {

constexpr int kGrip = 32;

// Pixels between a rectangle and a screen along one axis, 0 when they overlap.
int64_t gap(int64_t lo, int64_t hi, int64_t screenLo, int64_t screenHi)
{
    if (hi < screenLo) return screenLo - hi;
    if (lo > screenHi) return lo - screenHi;
    return 0;
}

double distanceSquared(const QRect& frame, const QRect& screen)
{
    // Left plus width is one past the last pixel; adding in 64 bits keeps extreme places from
    // overflowing int.
    const int64_t dx = gap(frame.left(), int64_t(frame.left()) + frame.width(), screen.left(),
                           int64_t(screen.left()) + screen.width());
    const int64_t dy = gap(frame.top(), int64_t(frame.top()) + frame.height(), screen.top(),
                           int64_t(screen.top()) + screen.height());
    return double(dx) * double(dx) + double(dy) * double(dy);
}

bool grabbable(const QRect& frame, const QRect& screen)
{
    const QRect shown = frame.intersected(screen);
    return shown.width() >= std::min(kGrip, frame.width()) &&
           shown.height() >= std::min(kGrip, frame.height());
}

int clampInto(int at, int size, int screenAt, int screenSize)
{
    // Must come first, since std::clamp needs its lower bound no higher than its upper. Otherwise,
    // a size of 400 at 1900 on a screen spanning 0 to 1920 lands at 1520.
    if (size >= screenSize) return screenAt;
    return int(std::clamp<int64_t>(at, screenAt, int64_t(screenAt) + screenSize - size));
}

} // namespace

int32_t pixelsToUnits(int pixels)
{
    // Widened before multiplying: 143165577 pixels make 2147483655 units, which the clamp holds at
    // 2147483647.
    const int64_t units = int64_t(pixels) * kUnitsPerPixel;
    return int32_t(
        std::clamp<int64_t>(units, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int pixelsFromUnits(int32_t units)
{
    return int(std::lround(double(units) / kUnitsPerPixel));
}

QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens)
{
    if (screens.isEmpty()) return frame.topLeft();
    for (const QRect& s : screens)
        if (grabbable(frame, s)) return frame.topLeft();
    // The list is not empty here, so the iterator can be dereferenced; on a tie the screen listed
    // first wins.
    const QRect nearest =
        *std::min_element(screens.begin(), screens.end(), [&](const QRect& a, const QRect& b) {
            return distanceSquared(frame, a) < distanceSquared(frame, b);
        });
    return keptOnScreen(frame, nearest);
}

QPoint keptOnScreen(const QRect& frame, const QRect& screen)
{
    return {clampInto(frame.left(), frame.width(), screen.left(), screen.width()),
            clampInto(frame.top(), frame.height(), screen.top(), screen.height())};
}

} // namespace q58
