#include "platform/Fonts.h"

#include <cmath>

namespace q58 {
namespace {

// The digit advance of the DSEG7 families per pixel of size.
constexpr double kDsegAdvance = 0.8158;

struct DegitFace
{
    const QString& face;
    const char* family;
};

// The first entry is also the fallback in degitFamily, so the order matters.
const DegitFace kDegitFaces[] = {
    {kDegitA, "DSEG7 Classic"},
    {kDegitB, "DSEG7 Modern"},
    {kDegitC, "DSEG7 Classic Mini"},
};

} // namespace

void installFontSubstitutes()
{
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
    for (const DegitFace& f : kDegitFaces)
        QFont::insertSubstitution(f.face, QString::fromLatin1(f.family));
}

QFont sharpFont(const QString& face, double pointSize, bool bold)
{
    QFont f(face);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return f;
}

QString degitFamily(const QString& face)
{
    for (const DegitFace& f : kDegitFaces) {
        if (face.compare(f.face, Qt::CaseInsensitive) == 0) return QString::fromLatin1(f.family);
    }
    return QString::fromLatin1(kDegitFaces[0].family);
}

QFont degitFont(const QString& face, int placeWidth, int placeHeight, bool bold)
{
    QFont f(degitFamily(face));
    // At least 1, because Qt refuses a pixel size of 0 and the stretch below divides by the same
    // height.
    f.setPixelSize(std::max(1, placeHeight));
    // Stretch is a percentage of the natural advance: for a place 16 wide and 24 high that advance
    // is 0.8158 x 24 = 19.58, so the stretch is 82.
    f.setStretch(int(std::lround(100.0 * placeWidth / (kDsegAdvance * std::max(1, placeHeight)))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return f;
}

} // namespace q58
