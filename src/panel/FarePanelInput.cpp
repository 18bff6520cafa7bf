// The fare panel's own handlers: slot style editing and the clock.
#include "controls/SegmentDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"

#include <QTimer>

namespace q58 {

void FarePanel::connectHandlers()
{
    connect(clockTimer, &QTimer::timeout, this, &FarePanel::tickClock);
}

void FarePanel::editSlotStyle(int Index)
{
    // Slot 0 is refused along with numbers past the last slot, so the array is never read out of
    // bounds.
    if (Index < 1 || Index > slotgrid::kSlotCount) return;
    SegmentDisplay* const chosen = fareDigits[size_t(Index)];
    if (!chosen->UserSet()) return;

    // The true and false signals always come as a pair around the dialog, also when it is not
    // confirmed.
    Q_EMIT slotStyleEditing(true);
    if (chosen->editStyle(this) == 1) {
        // One slot's style is given to all slots, so its three settings are read before the loop
        // starts writing.
        const int16_t zeroMode = chosen->ZeroMode();
        const int16_t shift = chosen->Shift();
        const int16_t fillZero = chosen->FillZero();
        for (int s = 1; s <= slotgrid::kSlotCount; ++s) {
            SegmentDisplay* const d = fareDigits[size_t(s)];
            // Fetched before the style setters run, so what is assigned afterwards is the slot's
            // value from before the change.
            const QVariant value = d->Value();
            d->setShift(shift);
            d->setFillZero(fillZero);
            d->setZeroMode(zeroMode);
            // Assigning the value again draws it in the new style.
            d->setValue(value);
        }
    }
    Q_EMIT slotStyleEditing(false);
}

void FarePanel::tickClock()
{
    // Without a time source, or with an empty one, the system time is used.
    const QTime now = m_timeSource ? m_timeSource() : QTime::currentTime();
    const QString text = now.toString(QStringLiteral("hh:mm:ss"));
    // At 09:05:30 the first digit group gets 9 and the second 5: as integers they carry no leading
    // zero. The seconds are not shown.
    clockDigits[0]->setValue(text.left(2).toInt());
    clockDigits[1]->setValue(text.mid(3, 2).toInt());
}

void FarePanel::setTimeSource(TimeSource source)
{
    m_timeSource = std::move(source);
}

} // namespace q58
