/*
 * Copies the panel's switches between the running state and the settings record, and limits a
 * slot's digit options to its number of places.
 */
#include "trip/core/OperatorState.h"

#include "controls/core/SegmentRules.h"
#include "panel/core/SlotGrid.h"

namespace q58 {

StoredControls storedControls(const OperatorState& state, int32_t left, int32_t top)
{
    StoredControls stored;
    stored.entryPanel = state.entryPanel;
    // Speed first, then pause: withStoredControls reads the pair back by the same positions.
    stored.scrollSpeedAndPause = {state.scrollSpeed, state.scrollPause};
    stored.lateNight = state.lateNight ? 1 : 0;
    stored.previewShown = state.previewShown ? 1 : 0;
    stored.left = left;
    stored.top = top;
    return stored;
}

// Overwrites only the stored fields of its own copy, so backlight, slot formats, company and entry
// pass through. The stored left and top have no place in the state.
OperatorState withStoredControls(OperatorState state, const StoredControls& stored)
{
    state.entryPanel = stored.entryPanel;
    state.scrollSpeed = stored.scrollSpeedAndPause[0];
    state.scrollPause = stored.scrollSpeedAndPause[1];
    state.lateNight = stored.lateNight != 0;
    state.previewShown = stored.previewShown != 0;
    return state;
}

SlotFormat takenSlotFormat(const SlotFormat& format)
{
    return {digits::limitShift(format.shift, slotgrid::kSlotPlaces), digits::limitZeroMode(format.zeroMode),
            digits::limitFillZero(format.fillZero, slotgrid::kSlotPlaces)};
}

} // namespace q58
