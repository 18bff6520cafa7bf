// The fare panel's own handlers: slot style editing and the clock.
#include "controls/SegmentDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"
#include "settings/core/IniRecords.h"

#include <QTimer>

namespace q58 {

void FarePanel::connectHandlers()
{
    connect(clockTimer, &QTimer::timeout, this, &FarePanel::tickClock);
}

void FarePanel::editSlotStyle(int Index)
{
    if (Index < 1 || Index > slotgrid::kSlotCount) return;
    SegmentDisplay* const chosen = fareDigits[size_t(Index)];
    if (!chosen->UserSet()) return;

    Q_EMIT slotStyleEditing(true);
    if (chosen->editStyle(this) == 1) {
        // The dialog changed the slot itself: its value is drawn in the new style.
        chosen->setValue(chosen->Value());
        Q_EMIT slotStyleChosen(SlotFormat{chosen->Shift(), chosen->ZeroMode(), chosen->FillZero()});
    }
    Q_EMIT slotStyleEditing(false);
}

void FarePanel::tickClock()
{
    const QTime now = m_timeSource ? m_timeSource() : QTime::currentTime();
    const QString text = now.toString(QStringLiteral("hh:mm:ss"));
    clockDigits[0]->setValue(text.left(2).toInt());
    clockDigits[1]->setValue(text.mid(3, 2).toInt());
}

void FarePanel::setTimeSource(TimeSource source)
{
    m_timeSource = std::move(source);
}

} // namespace q58
