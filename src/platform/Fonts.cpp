/*
 * Maps the face names the program asks for to installed families and builds fonts without
 * antialiasing. The Japanese faces rely on Qt's substitution table, so that must be filled before
 * such fonts are used. Digit fonts look their family up directly in the table here, which also
 * feeds the substitutions.
 */
#include "platform/Fonts.h"

#include <cmath>

namespace q58 {
namespace {

// The digit advance of the DSEG7 families per pixel of size.
constexpr double kDsegAdvance = 0.8158;

struct DigitFace
{
    const QString& face;
    const char* family;
};

// The first entry doubles as the fallback of digitFamily(), so the order matters.
const DigitFace kDigitFaces[] = {
    {kDigitFaceA, "DSEG7 Classic"},
    {kDigitFaceB, "DSEG7 Modern"},
    {kDigitFaceC, "DSEG7 Classic Mini"},
};

} // namespace

void installFontSubstitutes()
{
    QFont::insertSubstitution(kGothic, QStringLiteral("IPAGothic"));
    QFont::insertSubstitution(kMincho, QStringLiteral("IPAMincho"));
    QFont::insertSubstitution(kPGothic, QStringLiteral("IPAPGothic"));
    for (const DigitFace& f : kDigitFaces)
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

QString digitFamily(const QString& face)
{
    // Letter case is ignored: "m_degitb" also finds "DSEG7 Modern".
    for (const DigitFace& f : kDigitFaces) {
        if (face.compare(f.face, Qt::CaseInsensitive) == 0) return QString::fromLatin1(f.family);
    }
    return QString::fromLatin1(kDigitFaces[0].family);
}

QFont digitFont(const QString& face, int placeWidth, int placeHeight, bool bold)
{
    QFont f(digitFamily(face));
    f.setPixelSize(std::max(1, placeHeight));
    // Stretch is a percentage of the natural advance. For a place 20 wide and 30 high the advance
    // is 0.8158 * 30 = 24.47, so the stretch is 82. The lower bound of 1 keeps a zero height from
    // dividing by zero.
    f.setStretch(int(std::lround(100.0 * placeWidth / (kDsegAdvance * std::max(1, placeHeight)))));
    f.setBold(bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::PreferMatch));
    return f;
}

} // namespace q58
