#pragma once
// Paths the settings file cannot keep (see StorableText.h) would point
// somewhere else after a restart, so the options dialog says so at once, by
// the name of the field, instead of keeping them.
#include <QString>

class QLineEdit;

namespace q58 {

class OptionsDialog;

// The name the dialog gives box, one of its path boxes ("" for another box).
QString pathFieldName(const OptionsDialog& dialog, const QLineEdit* box);

// True when path can be kept; otherwise warns, naming the field, and false.
bool keepablePathOrWarn(OptionsDialog& dialog, const QLineEdit* box, const QString& path);

// True when every path box holds a text that can be kept; otherwise one
// warning lists the fields that cannot, and false.
bool allPathsKeepableOrWarn(OptionsDialog& dialog);

} // namespace q58
