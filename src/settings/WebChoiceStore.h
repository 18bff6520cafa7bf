#pragma once
// The web server as the options dialog leaves it, in Q58.ini (group
// [Web]: Listen, the [ADDR:]PORT or empty for off; Token, empty for one
// made at each start).
#include "settings/HotkeyStore.h"

#include <QByteArray>
#include <QString>

namespace q58 {

struct WebChoice
{
    QString listen;
    QByteArray token;
};

WebChoice loadWebChoice(const QString& path = hotkeyFilePath());
// Leaves the file's other groups alone; false when it could not be written.
bool saveWebChoice(const WebChoice& choice, const QString& path = hotkeyFilePath());

} // namespace q58
