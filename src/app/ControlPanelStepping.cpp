// Stepping through the stops and the ticket preview of the row shown.
#include "app/ControlPanel.h"
#include "platform/Colour.h"
#include "platform/WidgetColours.h"
#include "preview/PluginCalls.h"
#include "trip/TripSession.h"

#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace q58 {

void ControlPanel::connectSteppingHandlers()
{
    connect(dataBackButton, &QPushButton::clicked, this, [this] { stepClicked(0); });
    connect(dataForwardButton, &QPushButton::clicked, this, [this] { stepClicked(1); });
    // Both step buttons and the clear button follow this one signal, so they are switched
    // together.
    connect(&m_session, &TripSession::steppableChanged, this, [this](bool steppable) {
        dataBackButton->setEnabled(steppable);
        dataForwardButton->setEnabled(steppable);
        displayClearButton->setEnabled(steppable);
    });
    connect(&m_session, &TripSession::previewChanged, this,
            [this](const TicketPreviewValues& values) { drawPreview(values); });
}

// Index 0 steps back and 1 forward; another index does nothing.
void ControlPanel::stepClicked(int index)
{
    if (index == 1) m_session.forward();
    if (index == 0) m_session.back();
}

void ControlPanel::drawPreview(const TicketPreviewValues& values)
{
    // Drawn at the label's present size, on an image that starts out uninitialised, so the fill
    // must come before any painting.
    QImage ticket(ticketPreview->size(), QImage::Format_RGB32);
    ticket.fill(toQColor(backColour(ticketPreview)));
    // With nothing to show, the plain background still replaces the ticket drawn before.
    if (values.shown) {
        // This scope ends the painter before the image is turned into a pixmap below.
        QPainter dc(&ticket);
        // The company is read from the operator state at drawing time; the other values come with
        // the signal.
        drawTicket(values.plugin, dc,
                   TicketValues{values.stopName, values.date, values.time, values.route, values.ticketNumber,
                                values.row, m_session.operatorState().company});
    }
    ticketPreview->setPixmap(QPixmap::fromImage(ticket));
}

} // namespace q58
