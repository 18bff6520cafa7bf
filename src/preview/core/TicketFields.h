#pragma once
// The values of one drawing call and what a design makes of them: the text
// of a template and the digits its barcodes carry.
#include "preview/core/PluginDesign.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace q58 {

struct TicketValues
{
    QString stopName;
    QString date; // MM-DD-YYYY or yyyy/mm/dd
    QString time; // hh:mm:ss
    int32_t route = 0;
    int16_t ticketNumber = 0;
    int16_t rowIndex = 0;
    int16_t companyIndex = -1; // -1: none chosen
};

// The digits every barcode of the design carries; empty when the design has
// no barcodes or the values lie outside what it can encode.
//   scheme 1 (serial numbering): the ticket number in three digits;
//   scheme 2 (route plus direction flag): the route in as many digits as
//   RouteMax has, the flag (1 for an even route, the return run; 0 for an odd
//   one), then the ticket number in three digits.
QString barcodeDigits(const DesignProperties& properties, const TicketValues& values);

// The bytes handed to the encoder for those digits: NW-7 gets its start and
// stop letters A and B, ITF a leading 0 when the count is odd.
QByteArray symbolData(Symbology symbology, const QString& digits);

QString expandTemplate(const TextTemplate& text, const PluginDesign& design, const TicketValues& values);

} // namespace q58
