#pragma once
// The support library: dialogs, pickers, the operating system's name,
// and byte-wise string functions. Dialogs go through the modal seam
// (platform/Modal.h).
#include "platform/Modal.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class QWidget;

namespace q58 {

// Edits a digit's zero mode, shift and fill-zero. Non-zero (1) when accepted.
int32_t editSlotFormat(QWidget* owner, int16_t digitCount, int16_t& zeroMode, int16_t& shift,
                       int16_t& fillZero);
// Shows text in a box with OK; returns when it is closed.
void showTextBox(QWidget* owner, int32_t kind, const QString& text);
// Date picker; non-zero when the record's year, month and day hold the choice.
int32_t askForDate(QWidget* owner, SystemTime& date);
// Colour picker seeded with colour (0xBBGGRR) and the custom colour table.
int32_t askForColour(QWidget* owner, int32_t& colour, CustomColours& custom);
// File picker. filter is description/pattern pairs each ended by NUL, with a
// final NUL. Returns the chosen path, empty when cancelled.
QString askForFile(QWidget* owner, int32_t flags, const QByteArray& filter, const QString& initial,
                   const QString& title);
QString askForFolder(QWidget* owner, const QString& prompt);

// Splits a NUL-separated filter list into dialog filters.
QList<FileFilter> parseFilterList(const QByteArray& filter);

} // namespace q58
