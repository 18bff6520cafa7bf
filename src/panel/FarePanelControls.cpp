// The parts of the fare panel's picture, placed by the slot grid.
#include "controls/SegmentDisplay.h"
#include "controls/StopNameDisplay.h"
#include "panel/FarePanelImage.h"
#include "panel/core/SlotGrid.h"
#include "platform/Colour.h"
#include "platform/Fonts.h"

#include <QLabel>

namespace q58 {
namespace {

// The stop-name display's colours as the panel stores them.
constexpr int32_t kNameBack = 0x404040;
constexpr int32_t kNameDots = 0x80C0FF;

SegmentDisplay* makeSlot(QWidget* parent, const QRect& place, int index,
                         const std::shared_ptr<DigitSurfaces>& surfaces)
{
    auto* d = new SegmentDisplay(parent);
    d->shareSurfaces(surfaces);
    d->setObjectName(QStringLiteral("Degit(%1)").arg(index));
    d->setPlaces(slotgrid::kSlotPlaces);
    d->setDigitSize(2);
    d->setDigitStyle(1);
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

void FarePanelImage::createParts()
{
    QWidget* const holder = m_holder.get();
    // The slots show few distinct fares between them: each is drawn once.
    const auto surfaces = std::make_shared<DigitSurfaces>();
    for (int s = 1; s <= slotgrid::kSlotCount; ++s) {
        m_slots[size_t(s)] = makeSlot(holder, slotgrid::slotRect(s), s, surfaces);
        m_labels[size_t(s)] = makeLabel(holder, slotgrid::labelRect(s), s);
    }
    m_slots[0] = makeSlot(holder, QRect(140, 2, 52, 20), 0, surfaces);
    m_slots[0]->hide();
    m_labels[0] = makeLabel(holder, QRect(79, 3, 52, 16), 0);
    m_labels[0]->hide();

    m_name = new StopNameDisplay(holder);
    m_name->setObjectName(QStringLiteral("ChimeiCtl"));
    // The display sits half a pixel below row 18 in the unit's drawing; it
    // goes to row 18 (half to even), where the face draws its window.
    m_name->move(slotgrid::kNameWindow.topLeft());
    m_name->setBackColour(kNameBack);
    m_name->setDotColour(kNameDots);

    for (int i = 0; i < 2; ++i) {
        auto* t = new SegmentDisplay(holder);
        t->shareSurfaces(surfaces);
        t->setObjectName(QStringLiteral("TimeDegit(%1)").arg(i));
        t->setPlaces(2);
        t->move(i == 0 ? 363 : 390, 2);
        t->hide();
        m_clock[size_t(i)] = t;
    }
}

} // namespace q58
