/*
 * Holds the one settings record, handed out by reference so callers change it in place.
 */
#include "settings/mdlIniIoEx.h"

namespace q58 {
namespace {
AppSettings g_settings;
} // namespace

AppSettings& AppSettingsRecord()
{
    return g_settings;
}

void LoadIniInfo() {}
void SaveIniInfo() {}

} // namespace q58
