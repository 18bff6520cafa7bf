#pragma once
// Writes the 40 ticket-number labels of the fare panel for a numbering scheme
// and sets label 1's face and size. Label 0 is never touched.
#include <QString>
#include <array>
#include <cstdint>

class QLabel;
class QWidget;

namespace q58 {

// scheme: position in the numbering list (any value; outside 0..11 changes
// no number). zeroFill: non-zero pads one-digit numbers with 0. A failure
// (a label missing) stops at once with the error box; labels written before
// it keep their new texts.
void setTicketNumberLabels(const std::array<QLabel*, 41>& labels, int16_t scheme, int16_t zeroFill,
                           QWidget* owner = nullptr);

// The text of the error box, CRLF line breaks.
QString numberingErrorText(int number, const QString& description);

} // namespace q58
