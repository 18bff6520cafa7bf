#include "trip/core/OperatorState.h"

#include "controls/core/SegmentRules.h"
#include "panel/core/SlotGrid.h"

namespace q58 {

CtrlInfo storedControls(const OperatorState& state, int32_t left, int32_t top)
{
    CtrlInfo stored;
    stored.EntryPanel = state.entryPanel;
    stored.HScroll1 = {state.scrollSpeed, state.scrollPause};
    stored.Check2 = state.lateNight ? 1 : 0;
    stored.Check4 = state.previewShown ? 1 : 0;
    stored.Left = left;
    stored.Top = top;
    return stored;
}

OperatorState withStoredControls(OperatorState state, const CtrlInfo& stored)
{
    state.entryPanel = stored.EntryPanel;
    state.scrollSpeed = stored.HScroll1[0];
    state.scrollPause = stored.HScroll1[1];
    state.lateNight = stored.Check2 != 0;
    state.previewShown = stored.Check4 != 0;
    return state;
}

SlotFormat takenSlotFormat(const SlotFormat& format)
{
    return {degit::limitShift(format.Shift, slotgrid::kSlotPlaces), degit::limitZeroMode(format.ZeroMode),
            degit::limitFillZero(format.FillZero, slotgrid::kSlotPlaces)};
}

} // namespace q58
