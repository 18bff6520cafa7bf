#pragma once
// Draws a ticket design with the values of one drawing call: white paper,
// then the design's items in file order. Barcodes are encoded by zint.
#include "preview/core/PluginDesign.h"
#include "preview/core/TicketFields.h"

#include <QByteArray>
#include <QImage>

class QPainter;

namespace q58 {

// Draws the ticket with its top-left corner at the painter's origin.
void renderTicket(QPainter& painter, const PluginDesign& design, const TicketValues& values);

// The ticket alone, PreviewWidth x PreviewHeight pixels at 96 dpi.
QImage renderTicketImage(const PluginDesign& design, const TicketValues& values);

// The symbol for data at one pixel per module, quiet zones included, turned
// clockwise by rotate degrees; a null image when the encoder refuses the data.
QImage barcodeImage(Symbology symbology, const QByteArray& data, int rotate);

} // namespace q58
