#include "app/FarePanelPresenter.h"

#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/FareFrame.h"

#include <QTimer>

namespace q58::presenter {
namespace {

// The name in its own prefix mode; the display keeps the mode it had for
// what it draws later.
void showName(StopNameDisplay& name, const StopNameShow& shown)
{
    const int16_t kept = name.prefixMode();
    name.setPrefixMode(shown.prefixMode);
    name.setStopName(shown.text);
    name.setPrefixMode(kept);
}

} // namespace

void showFrame(FarePanel& panel, const FareFrame& before, const FareFrame& now)
{
    const bool renamed = now.name.generation != before.name.generation;
    if (now.cleared) {
        if (renamed) showName(*panel.stopName, now.name);
        if (before.cleared) return;
        for (int s = 1; s <= kFrameSlots; ++s)
            panel.fareDigits[size_t(s)]->blankAll();
        panel.clockTimer->stop();
        for (SegmentDisplay* d : panel.clockDigits)
            d->setValue(QString());
        return;
    }
    // The clock runs only on panels that show it.
    if (before.cleared && panel.showsClock()) panel.clockTimer->start();
    // Only what changed is written: a slot the trip left alone keeps what
    // the panel shows. Leaving display clear writes every slot again.
    for (int s = 1; s <= kFrameSlots; ++s) {
        const QVariant& value = now.slots[size_t(s)];
        if (!value.isValid()) continue;
        if (before.cleared || value != before.slots[size_t(s)]) panel.fareDigits[size_t(s)]->setValue(value);
    }
    if (renamed) showName(*panel.stopName, now.name);
}

void showLampTest(FarePanel& panel, bool on)
{
    for (int s = 1; s <= kFrameSlots; ++s) {
        if (on)
            panel.fareDigits[size_t(s)]->lightAll();
        else
            panel.fareDigits[size_t(s)]->setValue(0);
    }
}

void keepPrefixMode(FarePanel& panel, int16_t mode)
{
    panel.stopName->setPrefixMode(mode);
}

} // namespace q58::presenter
