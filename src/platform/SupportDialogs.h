#pragma once
// The real dialogs behind the modal seam. Call them only through modal().
#include "platform/Modal.h"

#include <QList>

namespace q58 {

// The digit's zero mode, shift and fill zero; 1 and the values on OK, 0 and
// the values untouched on cancel.
int32_t runDigitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values);
// A box showing text, closed with OK.
void runTextBox(QWidget* owner, const QString& text);
// A calendar; 1 with year, month, day and day of week (0 = Sunday) filled on OK.
int32_t runDateDialog(QWidget* owner, SystemTime& date);
// Qt's colour dialog seeded with colour and the custom colours; on OK the
// colour and the table come back (the table's 17th entry has no place in the
// dialog and is kept).
int32_t runColourDialog(QWidget* owner, int32_t& colour, CustomColours& custom);
QString runOpenFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title);
QString runChooseFolder(QWidget* owner, const QString& prompt);

// Japanese texts for Qt's own dialogs and buttons. Idempotent; the dialogs
// above call it, start-up may call it earlier so that every box agrees.
void installQtTranslations();

// "Wave (*.wav)" style filters for the file dialog: the pattern in brackets
// last, once, with Windows' ";" separators as spaces.
QStringList nameFilters(const QList<FileFilter>& filters);

} // namespace q58
