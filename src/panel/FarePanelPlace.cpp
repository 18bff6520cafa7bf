// The fare panel's stored position.
#include "panel/FarePanel.h"
#include "panel/FarePanelZoom.h"
#include "platform/StoredPlace.h"
#include "settings/core/IniRecords.h"

namespace q58 {

void FarePanel::storedPlace(StoredWindowPlace& stored) const
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    // Full screen, the place kept is the one the window goes back to.
    const FarePanelZoom* scaler = FarePanelZoom::of(*this);
    const QPoint at = scaler ? scaler->restingPosition() : pos();
    const StoredPlace place = storedPlaceOf(at);
    stored.left = place.left;
    stored.top = place.top;
}

void FarePanel::restorePlace(const StoredWindowPlace& stored)
{
    moveToStoredPlace(*this, stored.left, stored.top);
}

} // namespace q58
