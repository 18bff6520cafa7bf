#pragma once
// The web server as the options dialog leaves it, in Q58.ini (group
// [Web]: Enabled; Listen, the [ADDR:]PORT; Token, empty for one made at
// each start).
#include "settings/HotkeyStore.h"

#include <QByteArray>
#include <QString>

namespace q58 {

struct WebChoice
{
    bool enabled = false;
    QString listen = QStringLiteral("127.0.0.1:8058");
    QByteArray token;
};

WebChoice loadWebChoice(const QString& path = preferencesFilePath());
// Leaves the file's other groups alone; false when it could not be written.
bool saveWebChoice(const WebChoice& choice, const QString& path = preferencesFilePath());

} // namespace q58
