#pragma once
// A ticket design read from its file, and the one-line account of a refusal
// that the options page and the command-line check both show.
#include "preview/core/PluginDesign.h"

#include <QString>

namespace q58 {

// The design in the file at path. A path that is not a readable regular file
// is refused as a whole (line 0); no more than kMaxDesignBytes + 1 bytes are
// read, so a larger file is refused as oversize.
DesignOrError readPluginDesign(const QString& path);

// "FILE:LINE: reason", or "FILE: reason" for a fault of the whole file.
QString describeDesignError(const QString& file, const DesignError& error);

} // namespace q58
