/*
 * Reads the follow radius from an ini file; an absent entry keeps the default silently, while an
 * unusable one keeps it and fills fault.
 */
#include "settings/FollowChoiceStore.h"

#include <QSettings>
#include <cmath>

namespace q58 {

FollowChoice loadFollowChoice(const QString& path)
{
    const QSettings file(path, QSettings::IniFormat);
    FollowChoice choice;
    const QVariant stored = file.value(QStringLiteral("Follow/Radius"));
    if (!stored.isValid()) return choice;
    bool ok = false;
    const double radius = stored.toString().trimmed().toDouble(&ok);
    if (ok && std::isfinite(radius) && radius > 0 && radius <= 10000)
        choice.radiusM = radius;
    else
        choice.fault = QStringLiteral("Follow/Radius in %1 is not metres above 0, at most 10000: %2")
                           .arg(path, stored.toString().left(32));
    return choice;
}

} // namespace q58
