// The fare panel's stored position.
#include "panel/Form1.h"
#include "panel/PanelScaler.h"
#include "platform/StoredPlace.h"
#include "settings/mdlIniIoEx.h"

namespace q58 {

void Form1::GetFormInfo()
{
    // A top-level widget's pos() is its frame's corner, as the window is moved.
    // Full screen, the place kept is the one the window goes back to.
    const PanelScaler* scaler = PanelScaler::of(*this);
    const QPoint at = scaler ? scaler->restingPosition() : pos();
    FormPos& stored = AppSettingsRecord().Form;
    const StoredPlace place = storedPlaceOf(at);
    stored.Left = place.left;
    stored.Top = place.top;
}

void Form1::SetFormInfo()
{
    const FormPos& stored = AppSettingsRecord().Form;
    moveToStoredPlace(*this, stored.Left, stored.Top);
}

} // namespace q58
