// The controls of the fare panel window, created from the slot grid.
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanel.h"
#include "panel/core/SlotGrid.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"

#include <QLabel>
#include <QTimer>

namespace q58 {
namespace {

// The stop-name display's colours as the panel stores them.
constexpr int32_t kNameBack = 0x404040;
constexpr int32_t kNameDots = 0x80C0FF;

SegmentDisplay* makeSlot(QWidget* parent, const QRect& place, int index)
{
    auto* d = new SegmentDisplay(parent);
    d->setObjectName(QStringLiteral("Degit(%1)").arg(index));
    d->setKeta(3);
    d->setDegitSize(2);
    d->setDegitStyle(1);
    d->move(place.topLeft());
    return d;
}

QLabel* makeLabel(QWidget* parent, const QRect& place, int index)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QStringLiteral("lblSeiriNum(%1)").arg(index));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(sharpFont(kPGothic, 14.25, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, toQColor(0xFFFFFF));
    l->setPalette(pal);
    l->setAutoFillBackground(false);
    return l;
}

} // namespace

void FarePanel::createControls()
{
    for (int s = 1; s <= slotgrid::kSlotCount; ++s) {
        Degit[size_t(s)] = makeSlot(this, slotgrid::slotRect(s), s);
        lblSeiriNum[size_t(s)] = makeLabel(this, slotgrid::labelRect(s), s);
    }
    Degit[0] = makeSlot(this, QRect(140, 2, 52, 20), 0);
    Degit[0]->hide();
    lblSeiriNum[0] = makeLabel(this, QRect(79, 3, 52, 16), 0);
    lblSeiriNum[0]->hide();

    ChimeiCtl = new StopNameDisplay(this);
    ChimeiCtl->setObjectName(QStringLiteral("ChimeiCtl"));
    // The display sits half a pixel below row 18 in the unit's drawing; it
    // goes to row 18 (half to even), where the face draws its window.
    ChimeiCtl->move(slotgrid::kNameWindow.topLeft());
    ChimeiCtl->setBackColor(kNameBack);
    ChimeiCtl->setForeColor(kNameDots);

    for (int i = 0; i < 2; ++i) {
        auto* t = new SegmentDisplay(this);
        t->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        t->setKeta(2);
        t->move(i == 0 ? 363 : 390, 2);
        t->hide();
        TimeDegit[size_t(i)] = t;
    }
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
}

} // namespace q58
