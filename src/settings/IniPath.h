#pragma once
// Where the settings file lives: beside the executable, named after its base
// name with ".in4".
#include <QString>

namespace q58 {

// The settings file's path. An existing file whose name differs only in
// letter case is used, as it would be on the systems the files come from.
QString iniFilePath();

} // namespace q58
