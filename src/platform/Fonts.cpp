#include "platform/Fonts.h"

namespace q58 {

void installFontSubstitutes()
{
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
}

QFont sharpFont(const QString& face, double pointSize, bool bold)
{
    QFont f(face);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return f;
}

} // namespace q58
