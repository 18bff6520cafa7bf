// The fare panel's stored position.
#include "panel/FarePanel.h"
#include "panel/FarePanelZoom.h"
#include "platform/StoredPlace.h"
#include "settings/core/IniRecords.h"

namespace q58 {

void FarePanel::storedPlace(FormPos& stored) const
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    // Full screen, the place kept is the one the window goes back to.
    const FarePanelZoom* scaler = FarePanelZoom::of(*this);
    const QPoint at = scaler ? scaler->restingPosition() : pos();
    const StoredPlace place = storedPlaceOf(at);
    stored.Left = place.left;
    stored.Top = place.top;
}

void FarePanel::restorePlace(const FormPos& stored)
{
    moveToStoredPlace(*this, stored.Left, stored.Top);
}

} // namespace q58
