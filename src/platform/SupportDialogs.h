#pragma once
// The real dialogs behind the modal seam. Call them only through modal().
#include "platform/Modal.h"

#include <QList>

namespace q58 {

int32_t runDigitDialog(QWidget* owner, int16_t digitCount, DigitDialogValues& values);
void runTextBox(QWidget* owner, const QString& text);
int32_t runDateDialog(QWidget* owner, SystemTime& date);
int32_t runColourDialog(QWidget* owner, int32_t& colour, CustomColours& custom);
QString runOpenFile(QWidget* owner, const QList<FileFilter>& filters, const QString& title);
QString runChooseFolder(QWidget* owner, const QString& prompt);

} // namespace q58
