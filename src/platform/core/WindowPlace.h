#pragma once
// Window places as the settings file keeps them (1/1440 inch, signed 32
// bits) and where a window with a stored place may go.
#include <QList>
#include <QPoint>
#include <QRect>
#include <cstdint>

namespace q58 {

inline constexpr int kUnitsPerPixel = 15; // 1/1440 inch at 96 dots per inch

// Pixels in file units, held to what the file can store.
int32_t pixelsToUnits(int pixels);

// File units to the nearest pixel.
int pixelsFromUnits(int32_t units);

// Where a window whose frame would cover `frame` goes, given the screens'
// areas: where it is while a corner large enough to grab (32 × 32 pixels,
// or all of a smaller window) shows on one screen; otherwise moved wholly
// onto the nearest screen (its top-left corner on the screen when the
// window is the larger).
QPoint placeOnScreens(const QRect& frame, const QList<QRect>& screens);

// Where a window whose frame would cover `frame` goes to lie wholly on
// `screen`: moved as little as that takes, its top-left corner on the
// screen along an axis where the window is the larger.
QPoint keptOnScreen(const QRect& frame, const QRect& screen);

} // namespace q58
