// The fare panel's own handlers: slot style editing and the clock.
#include "controls/SegmentDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"
#include "settings/core/IniRecords.h"

#include <QTimer>

namespace q58 {

void FarePanel::connectHandlers()
{
    connect(m_clockTimer, &QTimer::timeout, this, &FarePanel::tickClock);
}

void FarePanel::editSlotStyle(int slot)
{
    // Refused before the first signal, so a true from slotStyleEditing is followed by a false once
    // the dialog returns, confirmed or not.
    if (slot < 1 || slot > slotgrid::kSlotCount) return;
    Q_EMIT slotStyleEditing(true);
    if (m_image.editSlotStyle(slot, this) == 1) {
        const SegmentDisplay& chosen = m_image.slot(slot);
        Q_EMIT slotStyleChosen(SlotFormat{chosen.shift(), chosen.zeroMode(), chosen.fillZero()});
    }
    Q_EMIT slotStyleEditing(false);
}

void FarePanel::tickClock()
{
    // Without a time source of its own the panel reads the system time. At 09:05:30 the text is
    // "09:05:30": left(2) gives 9, mid(3, 2) gives 5, and the seconds are dropped.
    const QTime now = m_timeSource ? m_timeSource() : QTime::currentTime();
    const QString text = now.toString(QStringLiteral("hh:mm:ss"));
    m_image.showClock(text.left(2).toInt(), text.mid(3, 2).toInt());
}

void FarePanel::setTimeSource(TimeSource source)
{
    m_timeSource = std::move(source);
}

} // namespace q58
