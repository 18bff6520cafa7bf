// Stepping through the stops and the ticket preview of the row shown.
#include "app/ControlPanel.h"
#include "platform/Colour.h"
#include "platform/SupportLibrary.h"
#include "platform/WidgetColours.h"
#include "trip/TripSession.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace q58 {

void ControlPanel::connectSteppingHandlers()
{
    for (int i = 0; i < int(Command2.size()); ++i)
        connect(Command2[size_t(i)], &QPushButton::clicked, this, [this, i] { Command2_Click(i); });
    connect(&m_session, &TripSession::steppableChanged, this, [this](bool steppable) {
        Command2[0]->setEnabled(steppable);
        Command2[1]->setEnabled(steppable);
        Check1->setEnabled(steppable);
    });
    connect(&m_session, &TripSession::previewChanged, this,
            [this](const TicketPreviewValues& values) { drawPreview(values); });
}

void ControlPanel::Command2_Click(int Index)
{
    if (Index == 1) m_session.forward();
    if (Index == 0) m_session.back();
}

void ControlPanel::drawPreview(const TicketPreviewValues& values)
{
    QImage ticket(picSeirikenPrev->size(), QImage::Format_RGB32);
    ticket.fill(toQColor(backColor(picSeirikenPrev)));
    if (values.shown) {
        QPainter dc(&ticket);
        Tolva4_DrawSeiriken(values.plugin, dc, values.stopName, values.date, values.time, values.route,
                            values.ticketNumber, values.row, int16_t(Combo1->currentIndex()));
    }
    picSeirikenPrev->setPixmap(QPixmap::fromImage(ticket));
}

} // namespace q58
