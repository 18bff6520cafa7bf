#pragma once
// The operator's switches and choices on the control panel, as one record:
// what the trip runs with beside its route, and what the settings file keeps
// of the panel. The session owns it; windows, hotkeys and the remote change
// it through the session and show what it announces.
#include "settings/core/IniRecords.h"

#include <QString>
#include <cstdint>

namespace q58 {

// The route and section digits the entry holds: what the keypad shows, and
// what the operator's reset asks for. A reset that goes through, from
// wherever it came, leaves its own digits here.
struct RouteEntry
{
    QString route;   // at most 5 digits
    QString section; // at most 3 digits
    friend bool operator==(const RouteEntry&, const RouteEntry&) = default;
};

struct OperatorState
{
    bool lateNight = false;     // fares doubled from the next row shown
    int16_t backlight = 0;      // OFF, ON1, ON2
    bool previewShown = false;  // the ticket preview pane open
    int32_t scrollSpeed = 5;    // 1..2000
    int32_t scrollPause = 1500; // ms before the name scrolls, 0..3000
    // The entry frame last sent behind: 0 means the keypad is in front, 1
    // the digit lists.
    int16_t entryPanel = 0;
    // The digit options of slots 1..40 at 0..39.
    SlotFormatTable slotFormats = {};
    int16_t company = -1; // the ticket preview's company; -1 while there is none
    RouteEntry entry;
    friend bool operator==(const OperatorState&, const OperatorState&) = default;
};

// The settings file's record of the control panel from the state and the
// panel's stored place, and back.
StoredControls storedControls(const OperatorState& state, int32_t left, int32_t top);
OperatorState withStoredControls(OperatorState state, const StoredControls& stored);
// A slot's digit options as its three-place digits take them.
SlotFormat takenSlotFormat(const SlotFormat& format);

} // namespace q58
