#include "settings/IniPath.h"

#include "platform/AppPaths.h"

namespace q58 {

QString iniFilePath()
{
    return findNoCase(exeDir(), exeBaseName() + QStringLiteral(".in4"));
}

} // namespace q58
