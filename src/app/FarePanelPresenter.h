#pragma once
// Writes the trip's frames onto the fare panel's widgets: the slots, the
// stop name when it was set again, and the clock when display clear ends.
#include <cstdint>

namespace q58 {
class FarePanel;
struct FareFrame;
} // namespace q58

namespace q58::presenter {

void showFrame(FarePanel& panel, const FareFrame& before, const FareFrame& now);
// On: every segment of every slot lit. Off: every slot 0.
void showLampTest(FarePanel& panel, bool on);
// The "次は" mode the stop-name display keeps for what it draws next.
void keepPrefixMode(FarePanel& panel, int16_t mode);

} // namespace q58::presenter
