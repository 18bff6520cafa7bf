/*
 * Maps a WebChoice to three keys of an INI file through QSettings and back.
 */
#include "settings/WebChoiceStore.h"

#include <QSettings>

namespace q58 {

WebChoice loadWebChoice(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    WebChoice choice;
    // Only the exact text true switches it on; a missing key, 1 or True reads as off.
    choice.enabled = file.value(QStringLiteral("Web/Enabled")).toString() == QLatin1String("true");
    choice.listen = file.value(QStringLiteral("Web/Listen"), choice.listen).toString();
    choice.token = file.value(QStringLiteral("Web/Token")).toString().toUtf8();
    return choice;
}

bool saveWebChoice(const WebChoice& choice, const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("Web/Enabled"), choice.enabled);
    file.setValue(QStringLiteral("Web/Listen"), choice.listen);
    file.setValue(QStringLiteral("Web/Token"), QString::fromUtf8(choice.token));
    // Forces the write now, so that status() reports its failure; otherwise it could happen after
    // the result was returned.
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace q58
