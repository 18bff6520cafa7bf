#pragma once
// Entries of a file in QSettings' INI layout (the hot keys, the voice and the
// panel's zoom share one), written through the safe writer. QSettings itself
// writes with an unchecked final flush, so it only ever sets the entries on a
// scratch copy; the copy is read back and compared before its bytes replace
// the file. Entries of other groups stay as they were.
#include "platform/core/SafeWrite.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace q58 {

using IniEntries = QList<QPair<QString, QVariant>>; // "Group/Key", value

std::optional<WriteFailure> writeIniEntries(const QString& path, const IniEntries& entries);

} // namespace q58
