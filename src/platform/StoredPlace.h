#pragma once
// Top-level windows to and from the places the settings file keeps.
#include <QPoint>
#include <cstdint>

class QScreen;
class QWidget;

namespace q58 {

// Moves the window (its frame's corner, as pos() reads) to a stored place
// in file units; a place that would show none of it on any screen brings
// it onto the nearest screen instead.
void moveToStoredPlace(QWidget& window, int32_t leftUnits, int32_t topUnits);

// After a window has grown: moves it back wholly onto `screen`, the screen
// it was on before (its top-left corner on it where the window is the
// larger). A window that still fits where it is stays there.
void keepOnScreen(QWidget& window, const QScreen* screen);

struct StoredPlace
{
    int32_t left = 0;
    int32_t top = 0;
};

// A frame corner in file units.
StoredPlace storedPlaceOf(QPoint framePosition);

} // namespace q58
