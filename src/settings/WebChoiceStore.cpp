#include "settings/WebChoiceStore.h"

#include <QSettings>

namespace q58 {

WebChoice loadWebChoice(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    return {file.value(QStringLiteral("Web/Listen")).toString(),
            file.value(QStringLiteral("Web/Token")).toString().toUtf8()};
}

bool saveWebChoice(const WebChoice& choice, const QString& path)
{
    QSettings file(path, QSettings::IniFormat);
    file.setValue(QStringLiteral("Web/Listen"), choice.listen);
    file.setValue(QStringLiteral("Web/Token"), QString::fromUtf8(choice.token));
    file.sync();
    return file.status() == QSettings::NoError;
}

} // namespace q58
