#pragma once
// Top-level windows to and from the places the settings file keeps.
#include <QPoint>
#include <cstdint>

class QWidget;

namespace q58 {

// Moves the window (its frame's corner, as pos() reads) to a stored place
// in file units; a place that would show none of it on any screen brings
// it onto the nearest screen instead.
void moveToStoredPlace(QWidget& window, int32_t leftUnits, int32_t topUnits);

struct StoredPlace
{
    int32_t left = 0;
    int32_t top = 0;
};

// A frame corner in file units.
StoredPlace storedPlaceOf(QPoint framePosition);

} // namespace q58
